import QtQuick
import QtQuick.Templates as T
import Vantora

// A text area in the app's colours, with its placeholder; the user gives the background.
T.TextArea {
    id: control

    // The menu's Paste asks the owner (pasteRequested) instead of pasting.
    property bool pastesItself: false
    signal pasteRequested()

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    padding: 6
    leftPadding: padding + 4
    font.pixelSize: 16
    color: enabled ? AppStyle.onSurface : AppStyle.outline
    selectionColor: AppStyle.primary
    selectedTextColor: AppStyle.onPrimary
    placeholderTextColor: AppStyle.outline
    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    cursorDelegate: Rectangle {
        width: 2
        color: AppStyle.primary
        visible: control.activeFocus && !control.readOnly && control.selectionStart === control.selectionEnd
    }
    // qmllint enable unqualified

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        horizontalAlignment: control.horizontalAlignment
        visible: !control.length && !control.preeditText
                 && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
        elide: Text.ElideRight
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    // The right-click menu (also the Menu key), built the first time it opens.
    Loader {
        id: editMenu
        active: false
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        sourceComponent: Component {
            TextEditMenu {
                edit: control
                pasteElsewhere: control.pastesItself
                onPasteWanted: control.pasteRequested()
            }
        }
        // qmllint enable unqualified
        function openAt(x: real, y: real): void {
            active = true
            const menu = item as TextEditMenu
            menu.openAt(x, y)
        }
    }
    // Over the text, for the right button only: the field keeps the left one, and its selection
    // stays for the menu.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => editMenu.openAt(mouse.x, mouse.y)
    }
    // The Menu key opens this menu, not the page's (a page shortcut would take it first).
    Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Menu
    Keys.onMenuPressed: editMenu.openAt(control.cursorRectangle.x, control.cursorRectangle.bottom)
}
