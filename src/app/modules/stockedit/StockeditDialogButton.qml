import QtQuick
import Vantora

// A flat button of the editor's own dialog, reached with Tab and pressed with Return.
Button {
    flat: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
