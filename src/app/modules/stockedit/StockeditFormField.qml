import QtQuick
import Vantora

// One input of the form, bound to the form's field `inputKey`. A number the form refuses marks
// the field red; the row under it says why (StockeditProblemLine). A number needs few characters:
// a longer paste, key or stored value is cut to `maxCharacters` and a toast says so (the
// control's own limit, 32,767, stopped input without a word). A cut stored value stays as stored
// until the user edits the field.
TextField {
    id: formField
    property StockeditController controller
    property string inputKey
    property string label
    property int maxCharacters: 32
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
    // One past the limit, so that going past it can be told.
    maximumLength: maxCharacters + 1
    onTextChanged: {
        if (length <= maxCharacters)
            return
        remove(maxCharacters, length)
        LxHud.showToast(Texts.tArgs("wenbenZuiduo", [String(maxCharacters)], Texts.lang), 3)
        if (activeFocus && controller && controller.form[inputKey] !== text)
            controller.form[inputKey] = text
    }
    onTextEdited: controller.form[inputKey] = text
    background: Rectangle {
        radius: 6 * formField.unit
        color: AppStyle.surfaceContainerLow
        border.width: formField.problemKey !== "" ? 2 : (formField.activeFocus ? 1 : 0)
        border.color: formField.problemKey !== "" ? AppStyle.error : AppStyle.primary
    }
    Connections {
        target: formField.controller
        function onRequestInputFocus(name) {
            if (name === formField.inputKey)
                formField.forceActiveFocus(Qt.OtherFocusReason)
        }
    }
}
