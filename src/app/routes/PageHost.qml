import QtQuick
import QtQuick.Controls

// Hosts the view of one route entry on the StackView: loads the view with the entry as its
// `route`, tells the entry how much of it is shown, and releases the entry once the page is gone.
Item {
    id: host
    property QtObject entry

    readonly property real fraction: StackView.status === StackView.Active ? 1
                                   : StackView.status === StackView.Inactive ? 0 : 0.5
    onFractionChanged: if (entry) entry.visibleFraction = fraction
    StackView.onRemoved: navigator.releaseEntry(entry)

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
