import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Hosts the view of one route entry on a StackView: loads the view with the entry as its
// `route`, tells the entry how much of it is shown, and releases the entry once the page is gone.
// A focus scope: the focus the stack gives the page goes on to the page's own view, so its keys
// (Escape leaving operation mode, ...) work before anything in it was clicked.
FocusScope {
    id: host
    property QtObject entry

    // The frame under a page on a narrow window is out of sight though its stack still shows it.
    readonly property bool covered: entry !== null && entry === navigator.frame
                                    && !navigator.twoColumn && navigator.columnDepth > 0
    readonly property real fraction: covered ? 0
                                   : StackView.status === StackView.Active ? 1
                                   : StackView.status === StackView.Inactive ? 0 : 0.5
    onFractionChanged: if (entry) entry.visibleFraction = fraction
    StackView.onRemoved: navigator.releaseEntry(entry)

    // Pages above the frame lie over it on a narrow window: they are never see-through.
    Rectangle {
        anchors.fill: parent
        visible: host.entry !== navigator.frame
        color: appStyle ? appStyle.surface : host.Material.backgroundColor
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: {
            const props = Object.assign({ route: host.entry }, host.entry.properties)
            setSource(host.entry.view, props)
        }
    }
}
