import QtQuick
import Vantora

// A tab of a bar of which one is chosen; a screen reader reads it as a page tab, selected or not.
// Built like ChoiceChip: its text is its name and `chosen` its state, decided by the owner.
TabButton {
    id: choice

    property bool chosen: false

    checked: chosen
    autoExclusive: false
    padding: 0
    spacing: 0
    focusPolicy: Qt.TabFocus

    Keys.onReturnPressed: choice.clicked()
    Keys.onEnterPressed: choice.clicked()

    Accessible.name: text
    Accessible.onPressAction: choice.clicked()
    Accessible.onToggleAction: choice.clicked()
    AccessibleState {
        control: choice
        checked: choice.chosen
        selectable: true
    }

}
