import QtQuick
import QtQuick.Templates as T
import Vantora

// The ring that shows which control the keys work on. Put one inside any control reached with
// Tab: it follows the control's `visualFocus` (focus that came from the keyboard; a click shows
// no ring) and lies just inside its edges.
Rectangle {
    // The control marked; its parent by default.
    property Item control: parent
    // Rounder for round buttons and chips.
    property real cornerRadius: 6 * AppStyle.u(1, AppStyle.scale)

    anchors.fill: control
    z: 10
    // Only a control has visual focus; a plain item sets `visible` itself.
    readonly property T.Control focusedControl: control as T.Control
    visible: focusedControl !== null && focusedControl.visualFocus
    color: "transparent"
    radius: cornerRadius
    border.width: 2
    border.color: AppStyle.primary
}
