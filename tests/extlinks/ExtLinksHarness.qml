import QtQuick
import Vantora

// The editor's link buttons on a stand-in stock header, under the overlay host, as the window
// stacks them.
Rectangle {
    id: root
    color: AppStyle.background

    onWidthChanged: AppStyle.setWindowSize(width, height)
    onHeightChanged: AppStyle.setWindowSize(width, height)

    Rectangle {
        id: header
        width: parent.width
        height: AppStyle.u(56, AppStyle.scale)
        color: AppStyle.surfaceContainerLow
        Text {
            anchors.left: parent.left
            anchors.leftMargin: AppStyle.u(16, AppStyle.scale)
            anchors.verticalCenter: parent.verticalCenter
            text: extLinks.code
            color: AppStyle.onSurface
            font.pixelSize: AppStyle.u(16, AppStyle.scale)
        }
        StockeditLinkButtons {
            objectName: "buttons"
            anchors.right: parent.right
            anchors.rightMargin: AppStyle.u(8, AppStyle.scale)
            anchors.verticalCenter: parent.verticalCenter
            links: extLinks
        }
    }

    OverlayHost {
        objectName: "overlay"
        anchors.fill: parent
    }
}
