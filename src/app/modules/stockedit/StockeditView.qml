import QtQuick
import QtQuick.Controls
import "../../common/core"
import "../../common/widget"
import "../../common/widget/Markup.js" as Markup

// The stock editor: code entry, the stock's quote card, the plan, the holding record and the
// actions on a stored stock. The page draws the state of its controller and sends every action to
// it; what is typed goes to the controller as it is typed.
Item {
    id: page
    objectName: "stockeditView"

    property QtObject route

    readonly property QtObject controller: navigator.find("StockeditController", route)
    readonly property real unit: appStyle.u(1, appStyle.scale)
    readonly property bool stored: controller !== null && controller.stored
    readonly property var figures: controller ? controller.figures : ({})
    readonly property QtObject form: controller ? controller.form : null
    readonly property var card: controller ? controller.card : ({})

    focus: true

    VisibilityReporter {
        controller: page.controller
        fraction: page.route ? page.route.visibleFraction : 1
    }

    Connections {
        target: page.controller
        function onRequestCodeFocus() { if (searchField.visible) searchField.focusInput() }
        function onRequestClearFocus() { page.forceActiveFocus() }
        function onTradeDialogRequested(defaults) { tradesSection.openDialog(defaults, null) }
    }

    Shortcut {
        sequences: [StandardKey.Save]
        enabled: page.route ? page.route.visibleFraction === 1 : true
        onActivated: page.controller.save(false)
    }

    Rectangle {
        anchors.fill: parent
        color: appStyle.surface
    }

    // A tap outside the inputs takes the focus from them.
    TapHandler {
        onTapped: page.forceActiveFocus()
    }

    // The condition summary with every "B" red and every "S" blue; the rest as its characters.
    function conditionMarkup(text) {
        let out = ""
        for (const ch of String(text)) {
            if (ch === "B")
                out += "<font color=\"" + appStyle.conditionBuyColor + "\">B</font>"
            else if (ch === "S")
                out += "<font color=\"" + appStyle.conditionSellColor + "\">S</font>"
            else if (ch === "\n")
                out += "<br>"
            else
                out += Markup.escape(ch)
        }
        return out
    }

    function valueColor(v) {
        return v > 0 ? appStyle.profitColor : v < 0 ? appStyle.lossColor : appStyle.greyColor
    }

    // ---- app bar ------------------------------------------------------------------------------
    Rectangle {
        id: topBar
        objectName: "topBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 52 * page.unit
        color: appStyle.surface
        z: 2

        IconButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4 * page.unit
            anchors.verticalCenter: parent.verticalCenter
            width: 44 * page.unit
            height: 44 * page.unit
            tip: texts.t("back", texts.lang)
            shortcut: "Esc"
            iconName: "back"
            onClicked: navigator.backCommand()
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 200 * page.unit
            PlainText {
                objectName: "title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: page.controller ? page.controller.title : ""
                color: appStyle.onSurface
                font.pixelSize: appStyle.appBarTitleSize
                font.weight: appStyle.appBarTitleWeight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            PlainText {
                objectName: "titlePrice"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: page.stored && page.controller.quoteCurrentPrice !== ""
                text: page.controller ? page.controller.quoteCurrentPrice : ""
                color: appStyle.outline
                font.pixelSize: 11 * page.unit
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 4 * page.unit
            anchors.verticalCenter: parent.verticalCenter
            IconButton {
                objectName: "saveButton"
                width: 40 * page.unit
                height: 44 * page.unit
                tip: texts.t("baochun", texts.lang)
                shortcut: "Ctrl+S"
                iconName: "save"
                onClicked: page.controller.save(false)
            }
            IconButton {
                objectName: "doneButton"
                width: 40 * page.unit
                height: 44 * page.unit
                tip: texts.t("wancheng", texts.lang)
                iconName: "check"
                onClicked: page.controller.save(true)
            }
        }
    }

    // ---- body ---------------------------------------------------------------------------------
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
        ScrollBar.vertical: ScrollBar {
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

            // -- code entry (new stock only) --
            StockSearchField {
                id: searchField
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(280 * page.unit, parent.width)
                visible: !page.stored
                controller: page.controller
            }

            // -- stock section --
            SectionTitle {
                text: texts.t("gupiao", texts.lang)
                IconButton {
                    objectName: "refreshQuoteButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32 * page.unit
                    height: 32 * page.unit
                    iconSize: 18 * page.unit
                    visible: page.controller !== null
                             && (page.controller.quoteFound || page.stored)
                    tip: texts.t("refresh", texts.lang)
                    iconName: "refresh"
                    onClicked: page.controller.search()
                }
                StockeditLinkButtons {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.controller !== null
                             && (page.controller.quoteFound || page.stored)
                    links: page.controller ? page.controller.extLinks : null
                    buttonSize: 32 * page.unit
                }
            }

            PlainText {
                objectName: "noQuote"
                visible: page.controller !== null && !page.controller.quoteFound
                text: texts.t("no", texts.lang)
                color: appStyle.greyColor
                font.pixelSize: 14 * page.unit
            }

            Rectangle {
                id: stockCard
                objectName: "stockCard"
                visible: page.controller !== null && page.controller.quoteFound
                width: parent.width
                height: cardColumn.implicitHeight + 20 * page.unit
                radius: 10 * page.unit
                color: appStyle.surfaceContainerLow
                // A Tab stop of its own, so its menu is there for the keys too.
                activeFocusOnTab: true
                Accessible.role: Accessible.Grouping
                Accessible.name: texts.t("gupiao", texts.lang)

                // A right-click (or a long press, the Menu key, Shift+F10) offers what a desktop
                // user expects of the card.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: (mouse) => cardMenu.openAt(mouse.x, mouse.y, false)
                }
                TapHandler {
                    acceptedDevices: PointerDevice.TouchScreen
                    onLongPressed: cardMenu.popup()
                }
                Keys.onMenuPressed: cardMenu.openAt(24 * page.unit, 24 * page.unit, true)
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                        cardMenu.openAt(24 * page.unit, 24 * page.unit, true)
                        event.accepted = true
                    }
                }
                FocusMark {
                    control: stockCard
                    visible: stockCard.activeFocus
                    cornerRadius: stockCard.radius
                }

                Column {
                    id: cardColumn
                    x: 12 * page.unit
                    y: 10 * page.unit
                    width: parent.width - 24 * page.unit
                    spacing: 6 * page.unit

                    Row {
                        spacing: 4 * page.unit
                        PlainText {
                            objectName: "quoteName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.controller ? page.controller.quoteName : ""
                            font.bold: true
                            font.pixelSize: 16 * page.unit
                            color: appStyle.onSurface
                        }
                        PlainText {
                            objectName: "aliasText"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: page.controller !== null && page.controller.alias !== ""
                            text: page.controller ? "(" + page.controller.alias + ")" : ""
                            font.pixelSize: 14 * page.unit
                            color: appStyle.onSurfaceVariant
                        }
                        IconButton {
                            objectName: "aliasButton"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30 * page.unit
                            height: 30 * page.unit
                            iconSize: 16 * page.unit
                            tip: texts.t("bianjibieming", texts.lang)
                            iconName: "edit"
                            iconColor: appStyle.onSurfaceVariant
                            onClicked: page.controller.showAliasDialog()
                        }
                    }
                    CardLine {
                        label: texts.t("gupiaodaima", texts.lang)
                        value: page.card.code || ""
                    }
                    Row {
                        width: parent.width
                        CardLine {
                            width: parent.width / 2
                            label: texts.t("shijia", texts.lang)
                            value: page.card.price || ""
                        }
                        CardLine {
                            width: parent.width / 2
                            label: texts.t("zongshizhi", texts.lang)
                            value: page.card.marketCap || ""
                        }
                    }
                    Row {
                        width: parent.width
                        CardLine {
                            width: parent.width / 2
                            label: texts.t("shiyinglv", texts.lang)
                            value: page.card.peTtm || ""
                        }
                        CardLine {
                            width: parent.width / 2
                            label: texts.t("shijinglv", texts.lang)
                            value: page.card.pbRatio || ""
                        }
                    }
                    Row {
                        visible: page.controller !== null && page.controller.tagNames !== ""
                        spacing: 4 * page.unit
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "tag"
                            size: 14 * page.unit
                            color: appStyle.outline
                        }
                        PlainText {
                            objectName: "tagNames"
                            text: page.controller ? page.controller.tagNames : ""
                            color: appStyle.outline
                            font.pixelSize: 12 * page.unit
                        }
                    }
                }

                Menu {
                    id: cardMenu
                    objectName: "cardMenu"
                    // Where the keys were; they go back there when the menu closes.
                    property Item keysBefore: null
                    function openAt(x, y, byKey) {
                        keysBefore = stockCard.Window.activeFocusItem
                        popup(stockCard, x, y)
                        if (byKey)
                            currentIndex = 0
                    }
                    // As it starts to close, before the chosen action runs: a dialog that action
                    // opens takes the keys after this and gives them back here.
                    onAboutToHide: {
                        if (keysBefore && keysBefore.visible)
                            keysBefore.forceActiveFocus()
                        keysBefore = null
                    }
                    MenuItem {
                        objectName: "menu_copyCode"
                        text: texts.t("fuzhidaima", texts.lang)
                        onTriggered: page.controller.copyCode()
                    }
                    MenuItem {
                        objectName: "menu_alias"
                        text: texts.t("bianjibieming", texts.lang)
                        onTriggered: page.controller.showAliasDialog()
                    }
                    MenuItem {
                        objectName: "menu_refresh"
                        text: texts.t("refresh", texts.lang)
                        onTriggered: page.controller.search()
                    }
                }
            }

            // -- plan section --
            SectionTitle {
                text: texts.t("jihua", texts.lang)
                Text {
                    objectName: "conditionInfo"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.StyledText
                    text: page.controller ? page.conditionMarkup(page.controller.conditionInfo) : ""
                    color: appStyle.onSurfaceVariant
                    font.pixelSize: 12 * page.unit
                    Accessible.name: page.controller ? page.controller.conditionInfo : ""
                }
            }
            PlanRow {
                labelKey: "jige"
                current: page.card.price || ""
                buyKey: "pPriceBuy"
                saleKey: "pPriceSale"
                remarkKey: "pPriceRemark"
                buyGap: page.figures.priceBuyGap || 0
                buyGapText: page.figures.priceBuyGapText || ""
                saleGap: page.figures.priceSaleGap || 0
                saleGapText: page.figures.priceSaleGapText || ""
                yieldValue: page.figures.priceYield || 0
                yieldText: page.figures.priceYieldText || ""
            }
            PlanRow {
                labelKey: "shizhi"
                current: page.card.marketCap || ""
                buyKey: "pMarketCapBuy"
                saleKey: "pMarketCapSale"
                remarkKey: "pMarketRemark"
                buyGap: page.figures.marketCapBuyGap || 0
                buyGapText: page.figures.marketCapBuyGapText || ""
                saleGap: page.figures.marketCapSaleGap || 0
                saleGapText: page.figures.marketCapSaleGapText || ""
                yieldValue: page.figures.marketCapYield || 0
                yieldText: page.figures.marketCapYieldText || ""
            }
            PlanRow {
                objectName: "peRow"
                visible: page.controller !== null && page.controller.peRowShown
                labelKey: "shiyin"
                current: page.card.peTtm || ""
                buyKey: "pPeTtmBuy"
                saleKey: "pPeTtmSale"
                remarkKey: "pPeTtmRemark"
                buyGap: page.figures.peTtmBuyGap || 0
                buyGapText: page.figures.peTtmBuyGapText || ""
                saleGap: page.figures.peTtmSaleGap || 0
                saleGapText: page.figures.peTtmSaleGapText || ""
                yieldValue: page.figures.peTtmYield || 0
                yieldText: page.figures.peTtmYieldText || ""
            }

            // -- record section --
            SectionTitle {
                text: texts.t("jilu", texts.lang)
                Row {
                    objectName: "holdStatusBar"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.stored && page.controller.opBuy
                    spacing: 4 * page.unit
                    Repeater {
                        model: [{ key: "suocang", value: 1 }, { key: "tingmai", value: 2 },
                                { key: "tingmaichu", value: 3 }]
                        delegate: ChoiceSegment {
                            required property var modelData
                            objectName: "holdStatus" + modelData.value
                            chosen: page.controller !== null
                                    && page.controller.holdStatus === modelData.value
                            text: texts.t(modelData.key, texts.lang)
                            contentItem: Text {
                                text: parent.text
                                color: parent.chosen ? appStyle.conditionSellColor : appStyle.greyColor
                                font.bold: parent.chosen
                                font.pixelSize: 13 * page.unit
                                leftPadding: 6 * page.unit
                                rightPadding: 6 * page.unit
                            }
                            onClicked: page.controller.clickHoldStatus(modelData.value)
                        }
                    }
                }
                IconButton {
                    objectName: "saveHoldingToTradeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32 * page.unit
                    height: 32 * page.unit
                    iconSize: 18 * page.unit
                    tip: texts.t("cunrutradingTooltip", texts.lang)
                    iconName: "trade"
                    onClicked: page.controller.saveHoldingToTrade()
                }
            }
            Row {
                spacing: 12 * page.unit
                LabeledInput {
                    inputKey: "rBuyPrice"
                    label: texts.t("chiyouchengbenjia", texts.lang)
                    fieldWidth: 84 * page.unit
                }
                LabeledInput {
                    inputKey: "rHoldShares"
                    visible: page.figures.costPositive === true
                    label: texts.t("chiyougushu", texts.lang)
                    fieldWidth: 84 * page.unit
                }
            }
            Column {
                objectName: "holdingFigures"
                visible: page.figures.hasHoldingYield === true
                spacing: 4 * page.unit
                FigureLine {
                    objectName: "holdingYield"
                    label: texts.t("shouyilv", texts.lang)
                    value: (page.figures.holdingYieldText || "") + "%"
                    tint: page.valueColor(page.figures.holdingYield || 0)
                }
                FigureLine {
                    objectName: "holdingProfit"
                    visible: page.figures.sharesPositive === true
                    label: texts.t("shouyie", texts.lang)
                    value: page.figures.holdingProfitText || ""
                    tint: page.valueColor(page.figures.holdingYield || 0)
                }
                FigureLine {
                    objectName: "holdingValue"
                    visible: page.figures.sharesPositive === true
                    label: texts.t("zongshizhi", texts.lang)
                    value: page.figures.holdingValueText || ""
                    tint: page.valueColor(page.figures.holdingYield || 0)
                }
            }
            AreaInput {
                inputKey: "rAllRemark"
                label: texts.t("beizui", texts.lang)
            }
            AreaInput {
                inputKey: "rEventRemark"
                label: texts.t("shijian", texts.lang) + (texts.lang.startsWith("en") ? " " : "")
                       + texts.t("jilu", texts.lang)
            }

            // -- trades and note (a stored stock's) --
            StockeditTradesSection {
                id: tradesSection
                width: parent.width
                trades: page.controller ? page.controller.trades : null
                onAddRequested: page.controller.showAddTradeDialog()
            }
            StockeditNoteSection {
                width: parent.width
                noteText: page.controller ? page.controller.noteText : ""
                onEditRequested: page.controller.clickPushNote()
                onLinkTapped: (target) => page.controller.handleLinkTap(target)
            }
        }
    }

    // ---- bottom bar ---------------------------------------------------------------------------
    Rectangle {
        id: bottomBar
        objectName: "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 56 * page.unit
        color: appStyle.surfaceContainerLow

        Row {
            anchors.fill: parent
            visible: page.stored && page.controller.opDelete
            BarButton {
                objectName: "restoreButton"
                width: parent.width / 2
                text: texts.t("huifu", texts.lang)
                iconName: "restore"
                tint: appStyle.lossColor
                onClicked: page.controller.clickOpRestore()
            }
            BarButton {
                objectName: "deleteForGoodButton"
                width: parent.width / 2
                text: texts.t("delete", texts.lang)
                iconName: "delete"
                tint: appStyle.error
                onClicked: page.controller.clickOpDelete()
            }
        }
        Row {
            anchors.fill: parent
            visible: !(page.stored && page.controller.opDelete)
            BarButton {
                objectName: "holdingButton"
                width: parent.width / 3
                enabled: page.stored
                text: texts.t("chiyou", texts.lang)
                iconName: "trendUp"
                tint: page.stored && page.controller.opBuy ? appStyle.profitColor : appStyle.onSurfaceVariant
                checkedState: page.stored && page.controller.opBuy
                onClicked: page.controller.clickOpBuy()
            }
            // The tag button comes with the tag assignment sheet.
            BarButton {
                objectName: "collectButton"
                width: parent.width / 3
                enabled: page.stored
                text: texts.t("collect", texts.lang)
                iconName: "star"
                iconFilled: page.stored && page.controller.opCollect
                tint: page.stored && page.controller.opCollect ? "#FFB300" : appStyle.onSurfaceVariant
                checkedState: page.stored && page.controller.opCollect
                onClicked: page.controller.clickOpCollect()
            }
            BarButton {
                objectName: "deleteButton"
                width: parent.width / 3
                enabled: page.stored
                text: texts.t("delete", texts.lang)
                iconName: "delete"
                tint: appStyle.onSurfaceVariant
                onClicked: page.controller.clickOpDelete()
            }
        }
    }

    // ---- pieces -------------------------------------------------------------------------------
    component SectionTitle: Row {
        property alias text: titleText.text
        spacing: 8 * page.unit
        height: 32 * page.unit
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            color: appStyle.onSurface
            font.bold: true
            font.pixelSize: 16 * page.unit
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    component CardLine: Row {
        property string label
        property string value
        spacing: 0
        Text {
            text: parent.label + "："
            color: appStyle.onSurfaceVariant
            font.pixelSize: 13 * page.unit
        }
        PlainText {
            text: parent.value
            color: appStyle.onSurface
            font.pixelSize: 13 * page.unit
        }
    }

    component FigureLine: Row {
        property string label
        property string value
        property color tint
        PlainText {
            text: parent.label + ": "
            color: appStyle.greyColor
            font.pixelSize: 13 * page.unit
        }
        PlainText {
            objectName: "value"
            text: parent.value
            color: parent.tint
            font.pixelSize: 13 * page.unit
        }
    }

    // One input of the form, bound to the controller's input of `inputKey`.
    component FormField: TextField {
        id: formField
        property string inputKey
        property string label
        objectName: "input_" + inputKey
        text: page.form ? page.form[inputKey] : ""
        selectByMouse: true
        font.pixelSize: 14 * page.unit
        color: appStyle.onSurface
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        height: 34 * page.unit
        topPadding: 0
        bottomPadding: 0
        leftPadding: 8 * page.unit
        rightPadding: 8 * page.unit
        verticalAlignment: TextInput.AlignVCenter
        Accessible.name: label
        onTextEdited: page.form[inputKey] = text
        background: Rectangle {
            radius: 6 * page.unit
            color: appStyle.surfaceContainerLow
            border.width: formField.activeFocus ? 1 : 0
            border.color: appStyle.primary
        }
    }

    component LabeledInput: Column {
        property string inputKey
        property string label
        property real fieldWidth: 64 * page.unit
        spacing: 2 * page.unit
        PlainText {
            text: parent.label
            color: appStyle.onSurfaceVariant
            font.pixelSize: 12 * page.unit
        }
        FormField {
            width: parent.fieldWidth
            inputKey: parent.inputKey
            label: parent.label
        }
    }

    component AreaInput: Column {
        id: area
        property string inputKey
        property string label
        property int minLines: 3
        width: parent ? parent.width : 0
        spacing: 2 * page.unit
        PlainText {
            text: area.label
            color: appStyle.onSurfaceVariant
            font.pixelSize: 12 * page.unit
        }
        TextArea {
            objectName: "input_" + area.inputKey
            width: area.width
            height: Math.max(implicitHeight,
                             area.minLines * font.pixelSize * 1.45 + topPadding + bottomPadding)
            topPadding: 6 * page.unit
            bottomPadding: 6 * page.unit
            leftPadding: 8 * page.unit
            rightPadding: 8 * page.unit
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            font.pixelSize: 14 * page.unit
            color: appStyle.onSurface
            text: page.form ? page.form[area.inputKey] : ""
            Accessible.name: area.label
            // Tab moves on to the next control instead of typing a tab.
            KeyNavigation.priority: KeyNavigation.BeforeItem
            Keys.onTabPressed: (event) => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
            Keys.onBacktabPressed: (event) => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }
            onTextChanged: if (page.form && text !== page.form[area.inputKey])
                               page.form[area.inputKey] = text
            background: Rectangle {
                radius: 6 * page.unit
                color: appStyle.surfaceContainerLow
                border.width: parent.activeFocus ? 1 : 0
                border.color: appStyle.primary
            }
        }
    }

    component PlanRow: Column {
        id: plan
        property string labelKey
        property string current
        property string buyKey
        property string saleKey
        property string remarkKey
        property real buyGap
        property string buyGapText
        property real saleGap
        property string saleGapText
        property real yieldValue
        property string yieldText
        width: parent ? parent.width : 0
        spacing: 4 * page.unit
        Row {
            spacing: 12 * page.unit
            Column {
                width: 84 * page.unit
                anchors.bottom: parent.bottom
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: texts.t(plan.labelKey, texts.lang) + "："
                    color: appStyle.onSurface
                    font.pixelSize: 13 * page.unit
                }
                PlainText {
                    text: plan.current
                    color: appStyle.onSurfaceVariant
                    font.pixelSize: 12 * page.unit
                    width: parent.width
                    elide: Text.ElideRight
                }
            }
            LabeledInput {
                inputKey: plan.buyKey
                label: texts.t("buy", texts.lang)
                       + (plan.buyGap !== 0 ? ": " + plan.buyGapText + "%" : "")
            }
            LabeledInput {
                inputKey: plan.saleKey
                label: texts.t("sale", texts.lang)
                       + (plan.saleGap !== 0 ? ": " + plan.saleGapText + "%" : "")
            }
            PlainText {
                objectName: "yield_" + plan.buyKey
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8 * page.unit
                visible: plan.yieldValue > 0
                text: texts.t("shouyilv", texts.lang) + ": " + plan.yieldText + "%"
                color: appStyle.greyColor
                font.pixelSize: 12 * page.unit
            }
        }
        AreaInput {
            inputKey: plan.remarkKey
            label: texts.t("liyou", texts.lang)
            minLines: 1
        }
    }

    component BarButton: AbstractButton {
        id: bar
        property string iconName
        property bool iconFilled: false
        property color tint: appStyle.onSurfaceVariant
        property bool checkedState: false
        height: parent ? parent.height : 0
        focusPolicy: Qt.TabFocus
        opacity: enabled ? 1 : 0.38
        checkable: false
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checkable: iconName === "star" || iconName === "trendUp"
        Accessible.checked: checkedState
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        contentItem: Column {
            spacing: 2 * page.unit
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: bar.iconName
                filled: bar.iconFilled
                color: bar.tint
                size: 22 * page.unit
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: bar.text
                color: bar.tint
                font.pixelSize: 11 * page.unit
            }
        }
        FocusMark {}
    }

    component DialogButton: Button {
        flat: true
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusMark {}
    }
}
