import QtQuick
import QtQuick.Templates as T
import Vantora

// A one-line text field in the app's colours: its placeholder, and a line under it (primary while
// it has the focus) unless the user gives a background.
T.TextField {
    id: control

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    topPadding: 8
    bottomPadding: 16
    font.pixelSize: 16
    color: enabled ? AppStyle.onSurface : AppStyle.outline
    selectionColor: AppStyle.primary
    selectedTextColor: AppStyle.onPrimary
    placeholderTextColor: AppStyle.outline
    verticalAlignment: TextInput.AlignVCenter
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
                input: control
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

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 48
        y: control.height - height - control.bottomPadding + 8
        height: control.activeFocus ? 2 : 1
        color: control.activeFocus ? AppStyle.primary : AppStyle.outline
    }
}
