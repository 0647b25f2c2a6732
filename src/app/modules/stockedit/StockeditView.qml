pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vantora

// The stock editor: code entry, the stock's quote card, the plan, the holding record and the
// actions on a stored stock. The page draws the state of its controller and sends every action to
// it; what is typed goes to the controller as it is typed. Each section is a file of its own
// (StockeditXxxSection.qml); the page only lays them out.
Item {
    id: page
    objectName: "stockeditView"

    property RouteEntry route
    required property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)

    focus: true

    VisibilityReporter {
        controller: page.controller
        fraction: page.route ? page.route.visibleFraction : 1
    }

    Connections {
        target: page.controller
        function onRequestCodeFocus(): void { if (searchField.visible) searchField.focusInput() }
        function onRequestClearFocus(): void { page.forceActiveFocus() }
        function onTradeDialogRequested(defaults: var): void { tradesSection.openDialog(defaults, null) }
    }

    Shortcut {
        sequences: [StandardKey.Save] // qmllint disable unqualified
        enabled: page.route ? page.route.visibleFraction === 1 : true
        onActivated: page.controller.save(false)
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.surface
    }

    // A tap outside the inputs takes the focus from them.
    TapHandler {
        onTapped: page.forceActiveFocus()
    }

    StockeditTopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        z: 2
        controller: page.controller
    }

    Flickable {
        id: body
        objectName: "editorBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: bottomBar.top
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 24 * page.unit
        boundsBehavior: Flickable.StopAtBounds
        // Says what it scrolls: the page of the stock in the title.
        T.ScrollBar.vertical: ScrollBar {
            Accessible.name: page.controller ? page.controller.title : ""
        }

        KeepFocusInView { flickable: body }

        Column {
            id: content
            objectName: "shareArea"
            // A readable measure on a wide column.
            width: Math.min(body.width - 32 * page.unit, 720 * page.unit)
            x: (body.width - width) / 2
            y: 8 * page.unit
            spacing: 10 * page.unit

            // The code entry: a new stock only.
            StockSearchField {
                id: searchField
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(280 * page.unit, parent.width)
                visible: !(!!page.controller && page.controller.stored)
                controller: page.controller
            }
            StockeditStockSection {
                width: parent.width
                controller: page.controller
            }
            StockeditPlanSection {
                width: parent.width
                controller: page.controller
            }
            StockeditRecordSection {
                width: parent.width
                controller: page.controller
            }
            // Trades and note: a stored stock's.
            StockeditTradesSection {
                id: tradesSection
                width: parent.width
                trades: page.controller ? page.controller.trades : null
                onAddRequested: page.controller.showAddTradeDialog()
            }
            StockeditNoteSection {
                width: parent.width
                noteText: page.controller ? page.controller.noteText : ""
                webImagesAllowed: page.controller ? page.controller.noteWebImages : false
                onEditRequested: page.controller.clickPushNote()
                onWebImagesRequested: page.controller.allowNoteWebImages()
                onLinkTapped: (target) => page.controller.handleLinkTap(target)
            }
        }
    }

    StockeditBottomBar {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        controller: page.controller
    }
}
