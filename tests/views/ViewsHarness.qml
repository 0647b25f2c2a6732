import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vantora
import "../../src/app/modules/tabs"

// The tab frame in a window coloured like the application's own root.
Item {
    id: harness
    required property TabsController tabs

    Material.theme: AppStyle.dark ? Material.Dark : Material.Light
    Material.accent: Material.Red

    onWidthChanged: AppStyle.setWindowSize(width, height)
    onHeightChanged: AppStyle.setWindowSize(width, height)

    TabsView {
        objectName: "frame"
        anchors.fill: parent
        controller: harness.tabs
    }
}
