import QtQuick
import Vantora

// One segment of a group of which one is chosen; a screen reader reads it as a radio button.
// Built like ChoiceChip: its text is its name and `chosen` its state, decided by the owner.
RadioButton {
    id: choice

    property bool chosen: false

    checked: chosen
    autoExclusive: false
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
