import QtQuick
import QtQuick.Templates as T
import Vantora

// A panel that slides in from an edge of the window over a dimmed page.
T.Drawer {
    id: control

    parent: T.Overlay.overlay

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    font.pixelSize: 14

    enter: Transition { SmoothedAnimation { velocity: 5 } }
    exit: Transition { SmoothedAnimation { velocity: 5 } }

    background: Rectangle {
        color: AppStyle.surfaceContainerLow
    }

    T.Overlay.modal: Rectangle {
        color: AppStyle.backdropColor
    }
    T.Overlay.modeless: Item {}
}
