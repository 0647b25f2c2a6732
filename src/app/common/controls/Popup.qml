import QtQuick
import QtQuick.Templates as T
import Vantora

// A pop-up on the surface colour; a modal one dims what lies under it.
T.Popup {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: 12
    font.pixelSize: 14

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; easing.type: Easing.OutCubic; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; easing.type: Easing.OutCubic; duration: 150 }
    }

    background: Rectangle {
        radius: 4
        color: AppStyle.surfaceContainer
        border.width: 1
        border.color: AppStyle.outlineVariant
    }

    T.Overlay.modal: Rectangle {
        color: AppStyle.backdropColor
    }
    T.Overlay.modeless: Item {}
}
