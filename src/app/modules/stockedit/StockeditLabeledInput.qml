import QtQuick
import Vantora

// A short input of the form under its label.
Column {
    id: labeled
    property StockeditController controller
    property string inputKey
    property string label
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    property real fieldWidth: 64 * unit
    spacing: 2 * unit
    PlainText {
        text: labeled.label
        color: AppStyle.onSurfaceVariant
        font.pixelSize: 12 * labeled.unit
    }
    StockeditFormField {
        width: labeled.fieldWidth
        controller: labeled.controller
        inputKey: labeled.inputKey
        label: labeled.label
    }
}
