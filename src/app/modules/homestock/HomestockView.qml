import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Vantora

// The stock list page: top bar, floating header, the rows, the empty view and the drawer. The
// page draws the state of its controller and sends every action to it; the only state it keeps
// is which row was touched last (its swipe buttons are the ones cancelUIoP closes).
Item {
    id: page
    objectName: "homestockView"

    property RouteEntry route
    required property HomestockController controller
    // False while another page of the tab frame is shown.
    property bool shown: true
    // Room to leave under the last row (the tab frame's bottom bar floats over the page).
    property real bottomInset: 0
    // The content of the drawer.
    property url drawerSource: ""
    // The tag manager and the tag assignment of one stock, opened as dialogs over the page; each
    // gets the controller (and the stock id) as properties.
    property url tagManagerSource: ""
    property url tagAssignSource: ""

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property bool active: shown && (route ? route.visibleFraction === 1 : true)
    readonly property bool badgeShown: !!controller && controller.unreadMessageCount >= 1
                                       && GlobalService.msgRedDotEnabled
    property var lastTouched: null

    focus: true

    function runAction(stockId: var, key: string): void {
        controller.runRowAction(stockId, key)
    }

    function rowTouched(cell: Item): void {
        if (lastTouched && lastTouched !== cell)
            lastTouched.closeSwipe(false)
        lastTouched = cell
    }

    function scrollToTop(): void {
        list.userScrolled = false
        const from = list.contentY
        list.positionViewAtBeginning()
        const to = list.contentY
        list.contentY = from
        scrollAnimation.from = from
        scrollAnimation.to = to
        scrollAnimation.restart()
    }

    // Opens, deletes... the current row from the keyboard.
    function runOnCurrent(key: string): void {
        const cell = list.currentItem
        if (!cell || list.currentIndex < 0)
            return
        if (key === "open") {
            page.controller.clickCell(cell.stockId)
        } else if (cell.actions.some(a => a.key === key)) {
            // The row that takes its place becomes the current one.
            keyedIndex = list.currentIndex
            page.runAction(cell.stockId, key)
        }
    }
    property int keyedIndex: -1

    VisibilityReporter {
        controller: page.controller
        fraction: page.shown ? (page.route ? page.route.visibleFraction : 1) : 0
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.surface
    }

    // A tap on the page outside the controls closes the open swipe buttons and leaves the search.
    TapHandler {
        onTapped: page.controller.cancelUIoP()
    }

    // ---- top bar ------------------------------------------------------------------------------
    Rectangle {
        id: topBar
        objectName: "topBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 52 * page.unit
        color: AppStyle.surface
        z: 2

        IconButton {
            id: drawerButton
            objectName: "drawerButton"
            anchors.left: parent.left
            anchors.leftMargin: 4 * page.unit
            anchors.verticalCenter: parent.verticalCenter
            width: 44 * page.unit
            height: 44 * page.unit
            tip: Texts.t("caidan", Texts.lang)
            iconName: "menu"
            onClicked: page.controller.openDrawer()
        }

        Text {
            objectName: "title"
            anchors.centerIn: parent
            text: Texts.t("gupiao", Texts.lang)
            color: AppStyle.onSurface
            font.pixelSize: AppStyle.appBarTitleSize
            font.weight: AppStyle.appBarTitleWeight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 4 * page.unit
            anchors.verticalCenter: parent.verticalCenter

            IconButton {
                objectName: "tradeButton"
                width: 40 * page.unit
                height: 44 * page.unit
                tip: Texts.t("jiaoyi", Texts.lang)
                iconName: "trade"
                onClicked: {
                    page.controller.cancelUIoP()
                    Navigator.toNamed("/tradelist")
                }
            }
            IconButton {
                id: messageButton
                objectName: "messageButton"
                width: 40 * page.unit
                height: 44 * page.unit
                tip: Texts.t("xiaoxi", Texts.lang)
                iconName: "message"
                // The badge is read with the name: "Messages, 4 unread".
                accessibleName: page.badgeShown
                                ? Texts.tArgs("xiaoxiWeidu", [String(page.controller.unreadMessageCount)],
                                              Texts.lang)
                                : tip
                Rectangle {
                    objectName: "messageBadge"
                    readonly property Item icon: messageButton.iconItem
                    visible: page.badgeShown
                    parent: icon.parent
                    x: icon.x + icon.width - width / 2
                    y: icon.y - height / 3
                    height: 15 * page.unit
                    width: Math.max(height, badgeText.implicitWidth + 8 * page.unit)
                    radius: height / 2
                    color: AppStyle.chosenColor
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: page.controller && page.controller.unreadMessageCount > 99
                              ? "99+" : page.controller ? page.controller.unreadMessageCount : ""
                        color: "white"
                        font.pixelSize: 10 * page.unit
                        font.bold: true
                        Accessible.ignored: true
                    }
                }
                onClicked: page.controller.clickMessage()
            }
            IconButton {
                objectName: "refreshButton"
                width: 40 * page.unit
                height: 44 * page.unit
                tip: Texts.t("refresh", Texts.lang)
                shortcut: "F5"
                iconName: "refresh"
                onClicked: page.controller.clickRefresh()
            }
        }
    }

    // ---- list ---------------------------------------------------------------------------------
    ListView {
        id: list
        objectName: "stockList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        clip: true
        reuseItems: true
        cacheBuffer: 400 * page.unit
        bottomMargin: page.bottomInset
        boundsBehavior: Flickable.StopAtBounds
        model: page.controller ? page.controller.items : null

        // The header scrolls away with the rows and comes back as soon as the list moves up.
        headerPositioning: ListView.PullBackHeader
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        header: HomestockHeader {
            z: 2
            width: list.width
            controller: page.controller
            // The header grows when the tag bar appears; a list that sits at its top keeps the
            // whole header in view instead of tucking its first row away.
            onHeightChanged: Qt.callLater(list.keepHeaderInView)
        }
        // qmllint enable unqualified

        property bool userScrolled: false
        onMovementStarted: userScrolled = true
        onCountChanged: {
            Qt.callLater(keepHeaderInView) // qmllint disable type
            if (page.keyedIndex >= 0 && rowKeys.activeFocus) {
                moveCurrent(Math.min(page.keyedIndex, count - 1))
                page.keyedIndex = -1
            }
        }
        // Until the user scrolls, the list shows the whole header and the first row under it,
        // whatever grew or arrived in the meantime (the pulled-back header would cover the row).
        function keepHeaderInView(): void {
            if (userScrolled || scrollAnimation.running || !headerItem)
                return
            if (headerItem.y < contentY - 0.5 || contentY > originY + 0.5
                    || headerItem.y + headerItem.height > 0.5)
                positionViewAtBeginning()
        }

        // Rows that change under the search field make the list give its focus to the current
        // row; typing goes on in the field until the user leaves it.
        // The same for a header control reached with Tab (a chip that filters the rows keeps the
        // focus after Space pressed it).
        property Item headerFocus: null
        function keepSearchFocus(): void {
            const h = headerItem as HomestockHeader
            if (!h)
                return
            if (h.holdSearch) {
                if (!activeFocus)
                    h.holdSearch = false
                else if (!h.searchField.activeFocus)
                    h.searchField.forceActiveFocus()
                return
            }
            const focused = page.Window.activeFocusItem
            if (focused && focused !== h && isWithin(focused, h)) {
                headerFocus = focused
            } else if (headerFocus && activeFocus && !isWithin(focused, h)) {
                const back = headerFocus
                back.forceActiveFocus(Qt.TabFocusReason)
            } else {
                headerFocus = null
            }
        }
        function isWithin(item: Item, ancestor: Item): bool {
            for (let p = item; p; p = p.parent)
                if (p === ancestor)
                    return true
            return false
        }

        // The current row, marked while the keys work on the rows (see rowKeys).
        keyNavigationEnabled: false
        highlightMoveDuration: 0
        highlightFollowsCurrentItem: true
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        highlight: Rectangle {
            objectName: "currentRowMark"
            z: 3
            visible: rowKeys.activeFocus
            color: "transparent"
            border.width: 2
            border.color: AppStyle.primary
        }
        // qmllint enable unqualified
        // Makes the row current and shows it whole: not under the pulled-back header, not under
        // the bar that floats over the bottom.
        function moveCurrent(to: int): void {
            if (count === 0)
                return
            currentIndex = Math.max(0, Math.min(count - 1, to))
            if (currentIndex === 0) {
                positionViewAtBeginning()
                return
            }
            positionViewAtIndex(currentIndex, ListView.Contain)
            const row = currentItem
            if (!row)
                return
            const below = row.y + row.height - (contentY + height - bottomMargin)
            if (below > 0)
                contentY += below
            const h = headerItem
            const covered = h ? h.y + h.height - row.y : 0
            if (h && h.y >= contentY - 0.5 && covered > 0)
                contentY -= covered
        }
        readonly property int rowsPerPage: currentItem && currentItem.height > 0
                                           ? Math.max(1, Math.floor(height / currentItem.height) - 1)
                                           : 1

        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        delegate: HomeStockCell {
            unit: page.unit
            operating: page.controller.isOperate
            deletedList: page.controller.deletedList
            onTouched: (cell) => page.rowTouched(cell)
            onCellClicked: (id) => page.controller.clickCell(id)
            onCellLongPressed: (id) => page.controller.longPressCell(id)
            onCellClickedWith: (id, toggle, range) => page.controller.clickCellWith(id, toggle, range)
            onActionRequested: (id, key) => page.runAction(id, key)
            onContextMenuRequested: (cell, pos) => rowMenuLoader.openFor(cell, pos, false)
            ListView.onPooled: closeSwipe(true)
        }
        // qmllint enable unqualified

        // The empty view takes the room under the header.
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        footer: Item {
            width: list.width
            height: list.count === 0
                    ? Math.max(0, list.height - (list.headerItem ? list.headerItem.height : 0)
                                  - page.bottomInset)
                    : 0
            LxEmptyView {
                objectName: "emptyView"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32 * page.unit)
                visible: list.count === 0
                // A search or filter that matches nothing offers to drop them; an empty journal
                // tells a newcomer how to add the first stock.
                readonly property bool filtered: !!page.controller
                                                 && (page.controller.searchKeyword !== ""
                                                     || page.controller.selCondition !== ""
                                                     || page.controller.selTags.length > 0)
                readonly property bool firstRun: !!page.controller && !filtered
                                                 && page.controller.selectedOrderIndex === 0
                text: Texts.t(filtered ? "emptyNoMatch" : firstRun ? "emptyNoStocks" : "noData",
                              Texts.lang)
                hint: firstRun ? Texts.t("emptyAddFirst", Texts.lang) : ""
                actionText: filtered ? Texts.t("clearFilters", Texts.lang) : ""
                onActionClicked: {
                    if (page.controller.selCondition !== "" || page.controller.selTags.length > 0)
                        page.controller.clickFilterClose()
                    if (page.controller.searchKeyword !== "")
                        page.controller.clickSearchClose()
                }
            }
        }
        // qmllint enable unqualified

        T.ScrollBar.vertical: ScrollBar {
            policy: T.ScrollBar.AsNeeded
            Accessible.name: Texts.t("stockListScroll", Texts.lang)
        }

        TapHandler {
            onTapped: page.controller.cancelUIoP()
        }

        NumberAnimation {
            id: scrollAnimation
            target: list
            property: "contentY"
            duration: 500
            easing.type: Easing.InOutQuad
            // Rows or the header may have changed on the way up.
            onFinished: list.keepHeaderInView()
        }
    }

    // The keys of the rows. Tab comes here after the header's controls: it sits outside the list,
    // whose own focus follows its current row whenever the rows change.
    Item {
        id: rowKeys
        objectName: "rowKeys"
        // Over the rows (it takes no clicks), so a screen reader finds the focus where the marked
        // row is; it reads the current row, and again on every move.
        anchors.fill: list
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: list.currentItem ? (list.currentItem as HomeStockCell).spokenText : ""
        // In operation mode the reader also says whether the current row is chosen.
        Accessible.selectable: page.controller ? page.controller.isOperate : false
        Accessible.selected: Accessible.selectable && !!list.currentItem
                             && (list.currentItem as HomeStockCell).selected === true
        onActiveFocusChanged: if (activeFocus) list.moveCurrent(Math.max(0, list.currentIndex))
        Keys.onPressed: (event) => {
            switch (event.key) {
            case Qt.Key_Down: list.moveCurrent(list.currentIndex + 1); break
            case Qt.Key_Up: list.moveCurrent(list.currentIndex - 1); break
            case Qt.Key_PageDown: list.moveCurrent(list.currentIndex + list.rowsPerPage); break
            case Qt.Key_PageUp: list.moveCurrent(list.currentIndex - list.rowsPerPage); break
            case Qt.Key_Home: list.moveCurrent(0); break
            case Qt.Key_End: list.moveCurrent(list.count - 1); break
            case Qt.Key_Return:
            case Qt.Key_Enter: page.runOnCurrent("open"); break
            case Qt.Key_Delete: page.runOnCurrent("delete"); break
            case Qt.Key_Space:
                if (list.currentItem)
                    page.controller.clickCellWith(list.currentItem.stockId, true, false)
                break
            default: return
            }
            event.accepted = true
        }
    }

    // ---- row menu (HomestockRowMenu), built the first time it opens and kept afterwards ---------
    Loader {
        id: rowMenuLoader
        active: false
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        sourceComponent: Component {
            HomestockRowMenu {
                host: page
                rows: list
                fallbackFocus: rowKeys
                unit: page.unit
                operating: page.controller.isOperate
                onActionChosen: (stockId, key) => page.runAction(stockId, key)
            }
        }
        // qmllint enable unqualified

        function openFor(cell: Item, pos: point, byKey: bool): void {
            if (!cell || page.controller.isOperate)
                return
            active = true
            item.openFor(cell, pos, byKey) // qmllint disable type
        }
        function openForCurrentRow(): void {
            active = true
            item.openForCurrentRow() // qmllint disable type
        }
    }

    // ---- drawer -------------------------------------------------------------------------------
    // Built the first time it opens (by the menu button or a swipe from the left edge) and kept
    // afterwards; from then on the drawer follows the swipes itself.
    Loader {
        id: drawerLoader
        active: false
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        sourceComponent: Component {
            Drawer {
                id: drawer
                objectName: "drawer"
                parent: page
                edge: Qt.LeftEdge
                width: Math.min(page.width * 0.8, 320 * page.unit)
                height: page.height
                interactive: page.active
                Loader {
                    anchors.fill: parent
                    active: drawer.visible && String(page.drawerSource) !== ""
                    source: page.drawerSource
                }
                onOpened: page.controller.drawerOpen = true
                onClosed: page.controller.drawerOpen = false
            }
        }
        // qmllint enable unqualified
        function open(): void {
            active = true
            const built = item as Drawer
            built.open()
        }
        function close(): void {
            if (item)
                (item as Drawer).close()
        }
    }
    // The left edge takes the first swipe while the drawer is not built yet.
    Item {
        objectName: "drawerEdge"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Application.styleHints.startDragDistance
        enabled: !drawerLoader.active && page.active
        z: 3
        DragHandler {
            id: edgeSwipe
            target: null
            yAxis.enabled: false
            onTranslationChanged: {
                if (active && translation.x > Application.styleHints.startDragDistance)
                    page.controller.openDrawer()
            }
        }
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged(): void { list.keepSearchFocus() }
    }

    // Escape stops waiting for a refresh; the list then ignores its result.
    Connections {
        target: LxHud
        function onLoadingCancelled(): void {
            if (page.controller)
                page.controller.cancelRefresh()
        }
    }

    Connections {
        target: page.controller
        function onRequestScrollToTop(): void { page.scrollToTop() }
        function onRequestCloseSwipe(): void {
            if (page.lastTouched)
                page.lastTouched.closeSwipe(true)
        }
        function onRequestOpenDrawer(): void { drawerLoader.open() }
        function onRequestOpenTagManager(): void {
            if (String(page.tagManagerSource) !== "")
                LxHud.showDialogJs(page.tagManagerSource, { controller: page.controller },
                                   { alignment: Qt.AlignBottom })
        }
        function onRequestOpenTagAssign(stockId: var): void {
            if (String(page.tagAssignSource) !== "")
                LxHud.showDialogJs(page.tagAssignSource,
                                   { controller: page.controller, stockId: stockId },
                                   { alignment: Qt.AlignBottom })
        }
        function onRequestCloseDrawer(): void { drawerLoader.close() }
    }

    // ---- desktop keys -------------------------------------------------------------------------
    Shortcut {
        sequence: "F5"
        enabled: page.active
        onActivated: page.controller.clickRefresh()
    }
    Shortcut {
        sequences: ["Menu", "Shift+F10"]
        enabled: page.active && !!page.controller && !page.controller.isOperate
        onActivated: rowMenuLoader.openForCurrentRow()
    }
    Shortcut {
        sequence: StandardKey.Find // qmllint disable unqualified
        enabled: page.active
        onActivated: {
            list.positionViewAtBeginning()
            if (list.headerItem)
                (list.headerItem as HomestockHeader).focusSearch()
        }
    }
}
