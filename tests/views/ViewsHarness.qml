import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../src/app/modules/tabs"

// The tab frame in a window coloured like the application's own root.
Item {
    Material.theme: appStyle.dark ? Material.Dark : Material.Light
    Material.accent: Material.Red

    onWidthChanged: appStyle.setWindowSize(width, height)
    onHeightChanged: appStyle.setWindowSize(width, height)

    TabsView {
        objectName: "frame"
        anchors.fill: parent
    }
}
