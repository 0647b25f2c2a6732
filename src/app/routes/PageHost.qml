import QtQuick
import QtQuick.Templates as T
import Vantora

// Hosts the view of one route entry on a StackView: loads the view with the entry as its
// `route`, tells the entry how much of it is shown, and releases the entry once the page is gone.
// A focus scope: the focus the stack gives the page goes on to the page's own view, so its keys
// (Escape leaving operation mode, ...) work before anything in it was clicked.
FocusScope {
    id: host
    property RouteEntry entry

    // The frame under a page on a narrow window is out of sight though its stack still shows it.
    readonly property bool covered: entry !== null && entry === Navigator.frame
                                    && !Navigator.twoColumn && Navigator.columnDepth > 0
    readonly property real fraction: covered ? 0
                                   : T.StackView.status === T.StackView.Active ? 1
                                   : T.StackView.status === T.StackView.Inactive ? 0 : 0.5
    onFractionChanged: if (entry) entry.visibleFraction = fraction

    // On a wide window the frame stays in view while pages open and close beside it. Closing
    // the last of them is coming back to the frame, as on a narrow window: the frame's page
    // resumes (the stock list reads again what the closed page may have changed).
    property int columnDepthSeen: 0
    Connections {
        target: host.entry !== null && host.entry === Navigator.frame ? Navigator : null
        function onStackChanged(): void {
            const depth = Navigator.columnDepth
            if (Navigator.twoColumn && depth === 0 && host.columnDepthSeen > 0
                    && !Navigator.isClearingColumn() && host.fraction === 1) {
                host.entry.visibleFraction = 0.5
                host.entry.visibleFraction = host.fraction
            }
            host.columnDepthSeen = depth
        }
    }
    T.StackView.onRemoved: Navigator.releaseEntry(entry)

    // Pages above the frame lie over it on a narrow window: they are never see-through.
    Rectangle {
        anchors.fill: parent
        visible: host.entry !== Navigator.frame
        color: AppStyle.surface
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: {
            setSource(host.entry.view, host.entry.viewProperties())
        }
    }
}
