import QtQuick
import Vantora

// The tip of its parent control, shown after the pointer rests on it for `delay` ms; the tip is
// built only then, so a screen of many buttons carries none until one is needed.
Loader {
    id: tip

    property string text
    // True while the tip may show (the parent hovered, say).
    property bool wanted: false
    property int delay: 600

    active: false
    onWantedChanged: if (!wanted) active = false

    Timer {
        interval: tip.delay
        running: tip.wanted && tip.text !== "" && !tip.active
        onTriggered: tip.active = true
    }

    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    sourceComponent: Component {
        ToolTip {
            parent: tip.parent
            text: tip.text
            visible: true
        }
    }
    // qmllint enable unqualified
}
