import QtQuick
import Vantora

// The tab frame in a window coloured like the application's own root.
Item {
    id: harness
    required property TabsController tabs


    onWidthChanged: AppStyle.setWindowSize(width, height)
    onHeightChanged: AppStyle.setWindowSize(width, height)

    TabsView {
        objectName: "frame"
        anchors.fill: parent
        controller: harness.tabs
    }
}
