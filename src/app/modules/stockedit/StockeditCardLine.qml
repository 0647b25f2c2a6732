import QtQuick
import Vantora

// "Label：value" on the quote card.
Row {
    id: line
    property string label
    property string value
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    // Read as one line, label and value together.
    readonly property string spokenText: label + "：" + value
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: spokenText
    Text {
        text: line.label + "："
        color: AppStyle.onSurfaceVariant
        font.pixelSize: 13 * line.unit
    }
    PlainText {
        text: line.value
        color: AppStyle.onSurface
        font.pixelSize: 13 * line.unit
    }
}
