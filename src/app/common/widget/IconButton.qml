import QtQuick
import Vantora

// A button of one icon with a tip: what every icon-only control of the app carries, in one place.
// The tip is shown on hover and is also the name a screen reader reads; Tab reaches the button
// (a click does not take the focus from a text field) and a ring marks it; Space, Enter and the
// accessibility "press" action press it.
ToolButton {
    id: button

    // The words of the tip; `shortcut` is shown after them in brackets.
    property string tip
    property string shortcut
    // What a screen reader reads; the tip unless set (the tip with a count, say).
    property string accessibleName: tip
    property string iconName
    property color iconColor: AppStyle.onSurface
    property bool iconFilled: false
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    property real iconSize: 22 * unit

    padding: 0
    focusPolicy: Qt.TabFocus

    // A click puts the tip away until the pointer comes back.
    property bool tipDone: false
    onPressed: tipDone = true
    onHoveredChanged: if (!hovered) tipDone = false
    HoverTip {
        text: button.shortcut !== "" ? button.tip + " (" + button.shortcut + ")" : button.tip
        wanted: button.hovered && !button.tipDone
    }

    contentItem: Item {}
    // Over the content item (a child of the button, so no id sits in a deferred property).
    AppIcon {
        id: icon
        objectName: "icon"
        anchors.centerIn: button.contentItem
        name: button.iconName
        filled: button.iconFilled
        color: button.iconColor
        size: button.iconSize
    }
    // Where marks over the icon (a badge) place themselves.
    readonly property Item iconItem: icon

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.clicked()

}
