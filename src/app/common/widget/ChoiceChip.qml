import QtQuick
import Vantora

// A chip that turns one choice on or off (a condition, a tag); a screen reader reads it as a
// check box, checked or not. Its text is its name and `chosen` its state: the owner decides what
// is chosen, a click only reports. Tab reaches it and a ring marks it; Space, Enter and the
// accessibility actions press it. The look (background, content) is the user's.
CheckBox {
    id: choice

    property bool chosen: false

    // Checkable, so that it is read as a check box with its state; the state stays the owner's.
    checked: chosen
    nextCheckState: function() { return choice.checkState }
    indicator: null
    padding: 0
    spacing: 0
    focusPolicy: Qt.TabFocus

    Keys.onReturnPressed: choice.clicked()
    Keys.onEnterPressed: choice.clicked()

    Accessible.name: text
    Accessible.onPressAction: choice.clicked()
    Accessible.onToggleAction: choice.clicked()

}
