import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantora
import "../../common/widget"

// A compact drop-down of the stock list header: the chosen title and a small arrow, the choices
// in the toolkit's own pop-up.
ComboBox {
    id: box

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    // Never wider than this (no limit by default); longer titles are elided.
    property real maxWidth: Number.POSITIVE_INFINITY // qmllint disable type
    // Sized to the chosen title only (leaves more room to its neighbours) or to the longest.
    property bool fitCurrent: false
    // Widest title in `font`, measured again whenever the font or the titles change (a new
    // language gives new titles).
    function widestOf(fm, titles) {
        let w = 0
        for (let i = 0; i < titles.length; ++i)
            w = Math.max(w, fm.advanceWidth(String(titles[i])))
        return Math.ceil(w) + 1
    }
    readonly property real widestText: {
        const font = metrics.font // re-measured when the font changes
        return widestOf(metrics, fitCurrent ? [displayText] : model || [])
    }
    // The pop-up lists every title, the chosen one in bold.
    readonly property real widestEntry: {
        const font = boldMetrics.font
        return widestOf(boldMetrics, model || [])
    }
    readonly property real entryPadding: 16 * unit

    FontMetrics {
        id: metrics
        font: box.font
    }
    FontMetrics {
        id: boldMetrics
        font.pixelSize: box.font.pixelSize
        font.weight: Font.DemiBold
    }

    implicitWidth: Math.min(maxWidth, leftPadding + widestText + rightPadding)

    implicitHeight: 34 * unit
    leftPadding: 8 * unit
    rightPadding: 22 * unit
    // Reached with Tab (Space opens it, Up and Down choose); a click leaves the focus where it is.
    focusPolicy: Qt.TabFocus
    font.pixelSize: 14 * unit
    hoverEnabled: true

    contentItem: PlainText {
        text: box.displayText
        font: box.font
        color: AppStyle.onSurface
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: AppIcon {
        x: box.width - width - 4 * box.unit
        anchors.verticalCenter: parent.verticalCenter
        name: "dropDown"
        color: AppStyle.onSurfaceVariant
        size: 18 * box.unit
    }
    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    delegate: MenuItem {
        id: entry
        required property var modelData
        required property int index
        objectName: "entry_" + index
        width: ListView.view ? ListView.view.width : implicitWidth
        leftPadding: box.entryPadding
        rightPadding: box.entryPadding
        text: modelData
        font.pixelSize: box.font.pixelSize
        font.weight: box.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: box.highlightedIndex === index
        hoverEnabled: box.hoverEnabled
        contentItem: PlainText {
            text: entry.text
            font: entry.font
            color: AppStyle.onSurface
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    // qmllint enable unqualified
    // The open list takes the keys, also after a click: arrows move, Enter picks, Escape
    // closes; then the keys go back to where they were.
    property Item keysBefore: null
    Connections {
        target: box.popup
        function onAboutToShow() {
            box.keysBefore = box.Window.activeFocusItem
            box.forceActiveFocus()
        }
        function onClosed() {
            const back = box.keysBefore
            box.keysBefore = null
            if (back && back !== box && back.visible)
                back.forceActiveFocus()
        }
    }
    popup.width: Math.max(box.width, box.widestEntry + 2 * box.entryPadding
                                     + box.popup.leftPadding + box.popup.rightPadding)

    FocusMark {
        cornerRadius: 8 * box.unit
    }

    background: Rectangle {
        radius: 8 * box.unit
        color: box.pressed ? AppStyle.surfaceContainerHighest
             : box.hovered ? AppStyle.surfaceContainerHigh : AppStyle.surfaceContainer
    }
}
