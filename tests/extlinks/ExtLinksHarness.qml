import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../src/app/modules/stockedit"
import "../../src/app/utils/hud"

// The editor's link buttons on a stand-in stock header, under the overlay host, as the window
// stacks them.
Rectangle {
    id: root
    color: appStyle.background
    Material.theme: appStyle.dark ? Material.Dark : Material.Light
    Material.accent: Material.Red

    onWidthChanged: appStyle.setWindowSize(width, height)
    onHeightChanged: appStyle.setWindowSize(width, height)

    Rectangle {
        id: header
        width: parent.width
        height: appStyle.u(56, appStyle.scale)
        color: appStyle.surfaceContainerLow
        Text {
            anchors.left: parent.left
            anchors.leftMargin: appStyle.u(16, appStyle.scale)
            anchors.verticalCenter: parent.verticalCenter
            text: extLinks.code
            color: appStyle.onSurface
            font.pixelSize: appStyle.u(16, appStyle.scale)
        }
        StockeditLinkButtons {
            objectName: "buttons"
            anchors.right: parent.right
            anchors.rightMargin: appStyle.u(8, appStyle.scale)
            anchors.verticalCenter: parent.verticalCenter
            links: extLinks
        }
    }

    OverlayHost {
        objectName: "overlay"
        anchors.fill: parent
    }
}
