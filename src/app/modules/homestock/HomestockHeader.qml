pragma ComponentBehavior: Bound
import QtQuick
import Vantora

// The floating header of the stock list: list chooser, search and sort; condition chips,
// direction segments and the filter buttons; the tag bar. Every control calls the controller and
// every value comes from it.
Rectangle {
    id: header

    required property HomestockController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property var selTags: controller ? controller.selTags : []
    readonly property var tags: controller ? controller.tags : []
    readonly property bool conditionChosen: controller ? controller.selCondition !== "" : false
    readonly property bool filtered: conditionChosen || selTags.length > 0
    property alias searchField: search
    // The search field keeps the focus it was given while the rows change under it; leaving it
    // (Tab, Escape, a click elsewhere) lets go.
    property bool holdSearch: false

    implicitHeight: column.implicitHeight + 8 * unit
    color: AppStyle.surface

    function focusSearch(): void {
        search.forceActiveFocus()
        search.selectAll()
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 10 * header.unit
        anchors.rightMargin: 10 * header.unit
        anchors.topMargin: 4 * header.unit
        spacing: 6 * header.unit

        // Row 1: list chooser, search, sort field and direction.
        Item {
            width: parent.width
            height: 36 * header.unit

            HeaderDropDown {
                id: orderBox
                objectName: "orderChooser"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                model: header.controller ? header.controller.orderTitles : []
                currentIndex: header.controller ? header.controller.selectedOrderIndex : 0
                enabled: header.controller ? !header.controller.isOperate : true
                opacity: enabled ? 1 : 0.38
                onActivated: (i) => header.controller.changeSelectedOrderIndex(i)
                // Read after the chosen title: what the drop-down chooses.
                Accessible.description: Texts.t("liebiao", Texts.lang)
            }

            TextField {
                id: search
                objectName: "searchField"
                anchors.left: orderBox.right
                anchors.right: sortBox.left
                anchors.leftMargin: 6 * header.unit
                anchors.rightMargin: 6 * header.unit
                anchors.verticalCenter: parent.verticalCenter
                height: 34 * header.unit
                topPadding: 0
                bottomPadding: 0
                leftPadding: 30 * header.unit
                rightPadding: clearButton.visible ? 30 * header.unit : 10 * header.unit
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 14 * header.unit
                color: AppStyle.onSurface
                placeholderText: Texts.t("search", Texts.lang) + " ..."
                Accessible.name: Texts.t("search", Texts.lang)
                Accessible.searchEdit: true
                placeholderTextColor: AppStyle.outline
                selectByMouse: true
                background: Rectangle {
                    radius: height / 2
                    color: AppStyle.surfaceContainerHigh
                    border.width: search.activeFocus ? 1 : 0
                    border.color: AppStyle.primary
                }
                onTextEdited: header.controller.filterItems(text)
                onActiveFocusChanged: if (activeFocus) header.holdSearch = true
                Keys.onEscapePressed: (event) => {
                    // Escape clears the field and the keys stay in it; on an empty one it lets
                    // go and goes on to the page.
                    if (search.text !== "") {
                        header.clearSearch()
                        return
                    }
                    event.accepted = false
                    header.holdSearch = false
                    header.forceActiveFocus()
                }
                Keys.onTabPressed: (event) => {
                    header.holdSearch = false
                    event.accepted = false
                }
                Keys.onBacktabPressed: (event) => {
                    header.holdSearch = false
                    event.accepted = false
                }

                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 9 * header.unit
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    color: AppStyle.onSurfaceVariant
                    size: 16 * header.unit
                }
                IconButton {
                    id: clearButton
                    objectName: "searchClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30 * header.unit
                    height: 30 * header.unit
                    tip: Texts.t("qingkong", Texts.lang)
                    visible: header.controller ? header.controller.searchKeyword !== "" : false
                    iconName: "close"
                    iconColor: AppStyle.onSurfaceVariant
                    iconSize: 16 * header.unit
                    onClicked: header.clearSearch()
                }
            }

            HeaderDropDown {
                id: sortBox
                objectName: "sortChooser"
                fitCurrent: true
                anchors.right: directionButton.left
                anchors.verticalCenter: parent.verticalCenter
                model: header.controller ? header.controller.sortTitles : []
                currentIndex: header.controller ? header.controller.selectedSortIndex : 0
                onActivated: (i) => header.controller.onSortChanged(i)
                Accessible.description: Texts.t("paixu", Texts.lang)
            }

            IconButton {
                id: directionButton
                objectName: "sortDirection"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 30 * header.unit
                height: 34 * header.unit
                tip: Texts.t("paixuFangxiang", Texts.lang)
                readonly property bool ascending: header.controller ? header.controller.sortAscending
                                                                    : false
                iconName: ascending ? "arrowUp" : "arrowDown"
                iconSize: 20 * header.unit
                // The arrow's meaning, for those who do not see it.
                Accessible.description: Texts.t(ascending ? "shengxu" : "jiangxu", Texts.lang)
                onClicked: header.controller.toggleSortDirection()
            }
        }

        // Row 2: condition chips, direction segments, filter buttons.
        Item {
            width: parent.width
            height: 32 * header.unit

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6 * header.unit

                Repeater {
                    model: header.controller ? header.controller.conditionTitles : []
                    delegate: ChoiceChip {
                        id: chip
                        required property string modelData
                        required property int index
                        chosen: header.controller.selCondition === modelData
                        objectName: "conditionChip" + index
                        text: modelData
                        implicitWidth: chip.implicitContentWidth + 20 * header.unit
                        implicitHeight: 28 * header.unit
                        opacity: header.conditionChosen && !chosen ? 0.45 : 1
                        background: Rectangle {
                            radius: 6 * header.unit
                            color: AppStyle.surfaceContainerHighest
                        }
                        contentItem: Text {
                            text: chip.text
                            font.pixelSize: 13 * header.unit
                            font.bold: true
                            color: chip.chosen ? AppStyle.chosenColor : AppStyle.onSurface
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: header.controller.onTapSelCondition(modelData)
                    }
                }

                // Direction within the chosen condition: all, buy, sale.
                Rectangle {
                    objectName: "conditionSegments"
                    visible: header.conditionChosen
                    width: segments.implicitWidth + 4 * header.unit
                    height: 28 * header.unit
                    radius: 6 * header.unit
                    color: AppStyle.surfaceContainerHighest
                    Row {
                        id: segments
                        anchors.centerIn: parent
                        Repeater {
                            model: header.conditionChosen ? header.controller.conditionSegments : []
                            delegate: ChoiceSegment {
                                id: segment
                                required property var modelData
                                chosen: header.controller.selConditionSegment === modelData.key
                                objectName: "segment_" + modelData.key
                                text: modelData.title
                                implicitWidth: segment.implicitContentWidth + 16 * header.unit
                                implicitHeight: 24 * header.unit
                                background: Rectangle {
                                    radius: 5 * header.unit
                                    color: segment.chosen ? AppStyle.chosenColor : "transparent"
                                }
                                contentItem: Text {
                                    text: segment.text
                                    font.pixelSize: 12 * header.unit
                                    color: segment.chosen ? "white" : AppStyle.onSurfaceVariant
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                }
                                onClicked: header.controller.onTapSelConditionSegment(modelData.key)
                            }
                        }
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                FilterCloseBtn {
                    objectName: "filterClose"
                    visible: header.filtered
                    controller: header.controller
                }
                IconButton {
                    id: filterButton
                    objectName: "filterButton"
                    implicitWidth: 36 * header.unit
                    implicitHeight: 36 * header.unit
                    tip: Texts.t("biaoqian", Texts.lang)
                    iconName: "filter"
                    iconFilled: header.selTags.length > 0
                    iconColor: header.selTags.length > 0 ? AppStyle.chosenColor : AppStyle.onSurface
                    onClicked: header.controller.clickFilterPop()
                }
            }
        }

        // Row 3: the tag bar, only when tags exist.
        Item {
            objectName: "tagBar"
            width: parent.width
            height: 32 * header.unit
            visible: header.tags.length > 0

            ListView {
                id: tagTabs
                objectName: "tagTabs"
                anchors.left: parent.left
                anchors.right: manageButton.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                orientation: ListView.Horizontal
                clip: true
                // Each tab carries its own margin, so the focus ring has room round the words.
                spacing: 4 * header.unit
                boundsBehavior: Flickable.StopAtBounds
                model: header.tags.length > 0
                       ? [{ id: -1, name: Texts.t("all", Texts.lang) }].concat(header.tags) : []
                delegate: ChoiceTab {
                    id: tab
                    required property var modelData
                    required property int index
                    readonly property bool highlighted: chosen
                    chosen: modelData.id < 0
                        ? header.selTags.length !== 1
                        : header.selTags.length === 1 && header.selTags[0] == modelData.id
                    objectName: "tagTab_" + (modelData.id < 0 ? "all" : modelData.id)
                    text: modelData.name
                    height: tagTabs.height
                    implicitWidth: tabText.implicitWidth + 10 * header.unit
                    background: null
                    // The control's own layout is declared as a child and handed over here: ids
                    // inside an object written straight into contentItem would stop it being
                    // deferred.
                    contentItem: tabContent
                    Item {
                        id: tabContent
                        PlainText {
                            id: tabText
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.verticalCenterOffset: -2 * header.unit
                            text: tab.text
                            font.pixelSize: (tab.highlighted ? 15 : 13) * header.unit
                            font.bold: tab.highlighted
                            color: tab.highlighted ? AppStyle.chosenColor : AppStyle.onSurfaceVariant
                        }
                        Rectangle {
                            visible: tab.highlighted
                            anchors.horizontalCenter: tabText.horizontalCenter
                            anchors.top: tabText.bottom
                            anchors.topMargin: 2 * header.unit
                            width: 14 * header.unit
                            height: 3 * header.unit
                            radius: height / 2
                            color: AppStyle.chosenColor
                        }
                    }
                    onClicked: header.controller.onTapTagTab(modelData.id)
                }

                NumberAnimation {
                    id: tagScroll
                    target: tagTabs
                    property: "contentX"
                    duration: 300
                    easing.type: Easing.InOutQuad
                }
                // Puts the tab with this key ("all" or a tag id) in the middle of the bar.
                function scrollIntoView(key: string): void {
                    let row = 0
                    if (key !== "all") {
                        row = -1
                        for (let i = 0; i < header.tags.length; ++i) {
                            if (String(header.tags[i].id) === key) {
                                row = i + 1
                                break
                            }
                        }
                    }
                    const item = row >= 0 ? itemAtIndex(row) : null
                    if (!item)
                        return
                    const max = Math.max(originX, originX + contentWidth - width)
                    const target = Math.max(originX, Math.min(max, item.x + item.width / 2 - width / 2))
                    tagScroll.stop()
                    tagScroll.from = contentX
                    tagScroll.to = target
                    tagScroll.start()
                }
            }

            IconButton {
                id: manageButton
                objectName: "tagManage"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32 * header.unit
                height: 32 * header.unit
                tip: Texts.t("biaoqianguanli", Texts.lang)
                iconName: "menu"
                iconColor: AppStyle.onSurfaceVariant
                iconSize: 20 * header.unit
                onClicked: header.controller.openTagManager()
            }
        }
    }

    // The tag pop-up, attached to the filter button: every tag as a chip, chosen ones red.
    // Made from its component the first time it opens and kept afterwards (Qt 6.4's Loader
    // cannot make a component bound to this file's ids).
    property Popup tagPopup: null
    function openTagPop(): void {
        if (!tagPopup)
            tagPopup = tagPopComponent.createObject(header)
        tagPopup.open()
    }
    function closeTagPop(): void {
        if (tagPopup)
            tagPopup.close()
    }
    Component {
        id: tagPopComponent
        Popup {
            id: tagPop
            objectName: "tagPop"
            parent: filterButton
            x: Math.min(0, -width + filterButton.width)
            y: filterButton.height
            width: Math.min(300 * header.unit, header.width - 20 * header.unit)
            padding: 12 * header.unit
            // The keys go to the pop-up (Tab through its chips, Escape closes it); when it closes they
            // come back to the filter button.
            focus: true
            // (With the focus mark when the button had the keys before.)
            property bool fromKeys: false
            onAboutToShow: fromKeys = filterButton.activeFocus
            onOpened: {
                const first = popTags.count > 0 ? popTags.itemAt(0) : null
                if (first)
                    first.forceActiveFocus(fromKeys ? Qt.TabFocusReason : Qt.OtherFocusReason)
            }
            onClosed: {
                const f = header.Window.activeFocusItem
                if (!f || f === header.Window.contentItem)
                    filterButton.forceActiveFocus(fromKeys ? Qt.TabFocusReason : Qt.OtherFocusReason)
            }
            background: Rectangle {
                radius: 12 * header.unit
                color: AppStyle.surfaceContainer
                border.color: AppStyle.outlineVariant
            }
            // The pop-up's own layout is kept in a property and handed over here: ids inside an object
            // written straight into contentItem would stop it being deferred.
            contentItem: body
            readonly property Column body: Column {
                spacing: 10 * header.unit
                // Read as a named group: "Tag", then its chips.
                Accessible.role: Accessible.Grouping
                Accessible.name: Texts.t("biaoqian", Texts.lang)
                Text {
                    text: Texts.t("biaoqian", Texts.lang)
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    font.pixelSize: 15 * header.unit
                    font.bold: true
                    color: AppStyle.onSurface
                }
                Flow {
                    width: tagPop.availableWidth
                    spacing: 8 * header.unit
                    Repeater {
                        id: popTags
                        model: tagPop.visible ? header.tags : []
                        delegate: ChoiceChip {
                            id: popChip
                            required property var modelData
                            chosen: header.selTags.indexOf(modelData.id) >= 0
                            objectName: "popTag_" + modelData.id
                            text: modelData.name
                            implicitWidth: popChip.implicitContentWidth + 20 * header.unit
                            implicitHeight: 28 * header.unit
                            background: Rectangle {
                                radius: height / 2
                                color: popChip.chosen ? AppStyle.chosenColor
                                                      : AppStyle.surfaceContainerHighest
                            }
                            contentItem: PlainText {
                                text: popChip.text
                                font.pixelSize: 13 * header.unit
                                color: popChip.chosen ? "white" : AppStyle.onSurface
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: header.controller.onTapSelTag(modelData.id)
                        }
                    }
                }
            }
        }
    }

    function clearSearch(): void {
        search.clear()
        controller.clickSearchClose()
    }

    Connections {
        target: header.controller
        function onSearchKeywordChanged(): void {
            if (search.text !== header.controller.searchKeyword)
                search.text = header.controller.searchKeyword
        }
        function onRequestClearSearch(): void { search.clear() }
        function onRequestSearchFocus(): void { header.focusSearch() }
        function onRequestSearchBlur(): void {
            header.holdSearch = false
            if (search.activeFocus)
                header.forceActiveFocus()
        }
        function onRequestOpenTagPop(): void { header.openTagPop() }
        function onRequestCloseTagPop(): void { header.closeTagPop() }
        function onRequestScrollTagIntoView(key: string): void {
            Qt.callLater(tagTabs.scrollIntoView, key) // qmllint disable type
        }
    }
}
