import QtQuick

// States a screen reader reads that a control does not report by itself (a tab's "selected").
// A Qt 6.4 Quick control writes its own "checkable" and "checked" into `Accessible` when a screen
// reader connects, over what bindings set; this writes ours back each time. (The role cannot be
// set this way: a control reports the role of its type, so pick the type for the role.)
QtObject {
    id: state

    required property Item control
    property bool checked: false
    property bool selectable: false

    function apply(): void {
        if (!control)
            return
        const a = control.Accessible
        if (!a.checkable)
            a.checkable = true
        if (a.checked !== checked)
            a.checked = checked
        if (a.selectable !== selectable)
            a.selectable = selectable
        if (a.selected !== (selectable && checked))
            a.selected = selectable && checked
    }

    onCheckedChanged: apply()
    onSelectableChanged: apply()
    Component.onCompleted: apply()

    property Connections watch: Connections {
        target: state.control ? state.control.Accessible : null
        function onCheckableChanged(): void { state.apply() }
        function onCheckedChanged(): void { state.apply() }
        function onSelectedChanged(): void { state.apply() }
    }
}
