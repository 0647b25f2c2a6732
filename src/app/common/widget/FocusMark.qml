import QtQuick
import Vantora

// The focus ring of a plain item that takes the focus from Tab itself (a card, a grid of days, a
// drop-down): shown while it has the focus. Controls need none: the window's one FocusRing marks
// a control whose focus came from the keyboard.
Rectangle {
    // The item marked; its parent by default.
    property Item control: parent
    // Rounder for round items.
    property real cornerRadius: 6 * AppStyle.u(1, AppStyle.scale)

    anchors.fill: control
    z: 10
    visible: control !== null && control.activeFocus
    color: "transparent"
    radius: cornerRadius
    border.width: 2
    border.color: AppStyle.primary
}
