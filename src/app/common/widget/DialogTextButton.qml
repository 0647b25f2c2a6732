import QtQuick
import QtQuick.Templates as T
import Vantora

// A text button in the primary colour, as the hud's dialogs draw theirs: a pill that tints on
// hover and press. Tab reaches it and a ring marks it; Space, Enter and the accessibility action
// press it (Enter on the focused button is the button's, not the dialog's shortcut for Enter).
T.AbstractButton {
    id: button

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    property bool strong: false

    implicitWidth: contentItem.implicitWidth + 24 * unit
    implicitHeight: 40 * unit
    focusPolicy: Qt.TabFocus
    hoverEnabled: true

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: button.enabled ? AppStyle.primary : AppStyle.outline
        font.pixelSize: 15 * button.unit
        font.weight: button.strong ? Font.Bold : Font.Medium
    }
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(AppStyle.primary.r, AppStyle.primary.g, AppStyle.primary.b,
                       button.down ? 0.16 : button.hovered ? 0.08 : 0)
    }

    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Return
                                                     || event.key === Qt.Key_Enter
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()

}
