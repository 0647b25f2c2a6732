import QtQuick
import Vantora

// The editor's notes section alone in a window, in the theme's colours.
Rectangle {
    color: AppStyle.surface

    onWidthChanged: AppStyle.setWindowSize(width, height)
    onHeightChanged: AppStyle.setWindowSize(width, height)

    StockeditNoteSection {
        objectName: "section"
        // The owner remembers the choice; here it holds for the window's life.
        onWebImagesRequested: webImagesAllowed = true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
    }
}
