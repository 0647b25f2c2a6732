import QtQuick
import Vantora

// One input of the form, bound to the form's field `inputKey`. A number the form refuses marks
// the field red; the row under it says why (StockeditProblemLine).
TextField {
    id: formField
    property StockeditController controller
    property string inputKey
    property string label
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property string problemKey: controller ? (controller.form.problems[inputKey] ?? "") : ""
    objectName: "input_" + inputKey
    text: controller ? controller.form[inputKey] : ""
    selectByMouse: true
    font.pixelSize: 14 * unit
    color: AppStyle.onSurface
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    height: 34 * unit
    topPadding: 0
    bottomPadding: 0
    leftPadding: 8 * unit
    rightPadding: 8 * unit
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: label
    Accessible.description: problemKey !== "" ? Texts.t(problemKey, Texts.lang) : ""
    onTextEdited: controller.form[inputKey] = text
    background: Rectangle {
        radius: 6 * formField.unit
        color: AppStyle.surfaceContainerLow
        border.width: formField.problemKey !== "" ? 2 : (formField.activeFocus ? 1 : 0)
        border.color: formField.problemKey !== "" ? AppStyle.error : AppStyle.primary
    }
    Connections {
        target: formField.controller
        function onRequestInputFocus(name: string): void {
            if (name === formField.inputKey)
                formField.forceActiveFocus(Qt.OtherFocusReason)
        }
    }
}
