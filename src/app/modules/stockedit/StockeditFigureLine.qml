import QtQuick
import Vantora

// "Label: value" of a holding figure, the value in the tint the controller gives it.
Row {
    id: line
    property string label
    property string value
    property color tint
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    PlainText {
        text: line.label + ": "
        color: AppStyle.greyColor
        font.pixelSize: 13 * line.unit
    }
    PlainText {
        objectName: "value"
        text: line.value
        color: line.tint
        font.pixelSize: 13 * line.unit
    }
}
