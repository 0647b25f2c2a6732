import QtQuick
import "../../src/app/modules/stockedit"

// The editor's notes section alone in a window, in the theme's colours.
Rectangle {
    color: appStyle.surface

    onWidthChanged: appStyle.setWindowSize(width, height)
    onHeightChanged: appStyle.setWindowSize(width, height)

    StockeditNoteSection {
        objectName: "section"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
    }
}
