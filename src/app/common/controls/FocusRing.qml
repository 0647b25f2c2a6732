import QtQuick
import QtQuick.Templates as T
import Vantora

// The one ring of the window that shows which control the keys work on. It follows the window's
// focused item and lies just inside the edges of a control whose focus came from the keyboard
// (`visualFocus`: a click shows no ring), rounded like the control's background; otherwise it
// waits hidden in `home`. Being a child of the control while shown, it is drawn with it, in
// pop-ups too.
Rectangle {
    id: ring

    // Where the ring waits while no control shows it.
    required property Item home

    readonly property Item focusedItem: Window.activeFocusItem
    readonly property T.Control control: focusedItem as T.Control
    readonly property bool shown: control !== null && control.visualFocus
    readonly property Rectangle controlBackground: shown ? control.background as Rectangle : null

    parent: shown ? focusedItem : home
    visible: shown
    anchors.fill: parent
    z: 10
    color: "transparent"
    radius: controlBackground && controlBackground.radius > 0
            ? controlBackground.radius : 6 * AppStyle.u(1, AppStyle.scale)
    border.width: 2
    border.color: AppStyle.primary
}
