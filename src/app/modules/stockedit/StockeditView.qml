import QtQuick
import QtQuick.Controls
import Vantora
import "../../common/core"
import "../../common/widget"
import "../../common/widget/Markup.js" as Markup

// The stock editor: code entry, the stock's quote card, the plan, the holding record and the
// actions on a stored stock. The page draws the state of its controller and sends every action to
// it; what is typed goes to the controller as it is typed.
Item {
    id: page
    objectName: "stockeditView"

    property RouteEntry route
    required property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property bool stored: controller !== null && controller.stored
    readonly property var figures: controller ? controller.figures : ({})
    readonly property var inputs: controller ? controller.inputs : ({})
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
        function onAliasDialogRequested(alias) { aliasDialog.openWith(alias) }
        function onTradeDialogRequested(defaults) { tradesSection.openDialog(defaults, null) }
    }

    Shortcut {
        sequences: [StandardKey.Save]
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

    // The condition summary with every "B" red and every "S" blue; the rest as its characters.
    function conditionMarkup(text) {
        let out = ""
        for (const ch of String(text)) {
            if (ch === "B")
                out += "<font color=\"" + AppStyle.conditionBuyColor + "\">B</font>"
            else if (ch === "S")
                out += "<font color=\"" + AppStyle.conditionSellColor + "\">S</font>"
            else if (ch === "\n")
                out += "<br>"
            else
                out += Markup.escape(ch)
        }
        return out
    }

    function valueColor(v) {
        return v > 0 ? AppStyle.profitColor : v < 0 ? AppStyle.lossColor : AppStyle.greyColor
    }

    // ---- app bar ------------------------------------------------------------------------------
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
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4 * page.unit
            anchors.verticalCenter: parent.verticalCenter
            width: 44 * page.unit
            height: 44 * page.unit
            tip: Texts.t("back", Texts.lang)
            shortcut: "Esc"
            iconName: "back"
            onClicked: Navigator.backCommand()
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
                color: AppStyle.onSurface
                font.pixelSize: AppStyle.appBarTitleSize
                font.weight: AppStyle.appBarTitleWeight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            PlainText {
                objectName: "titlePrice"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: page.stored && page.controller.quoteCurrentPrice !== ""
                text: page.controller ? page.controller.quoteCurrentPrice : ""
                color: AppStyle.outline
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
                tip: Texts.t("baochun", Texts.lang)
                shortcut: "Ctrl+S"
                iconName: "save"
                onClicked: page.controller.save(false)
            }
            IconButton {
                objectName: "doneButton"
                width: 40 * page.unit
                height: 44 * page.unit
                tip: Texts.t("wancheng", Texts.lang)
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
                text: Texts.t("gupiao", Texts.lang)
                IconButton {
                    objectName: "refreshQuoteButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32 * page.unit
                    height: 32 * page.unit
                    iconSize: 18 * page.unit
                    visible: page.controller !== null
                             && (page.controller.quoteFound || page.stored)
                    tip: Texts.t("refresh", Texts.lang)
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
                text: Texts.t("no", Texts.lang)
                color: AppStyle.greyColor
                font.pixelSize: 14 * page.unit
            }

            Rectangle {
                id: stockCard
                objectName: "stockCard"
                visible: page.controller !== null && page.controller.quoteFound
                width: parent.width
                height: cardColumn.implicitHeight + 20 * page.unit
                radius: 10 * page.unit
                color: AppStyle.surfaceContainerLow
                // A Tab stop of its own, so its menu is there for the keys too.
                activeFocusOnTab: true
                Accessible.role: Accessible.Grouping
                Accessible.name: Texts.t("gupiao", Texts.lang)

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
                            color: AppStyle.onSurface
                        }
                        PlainText {
                            objectName: "aliasText"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: page.controller !== null && page.controller.alias !== ""
                            text: page.controller ? "(" + page.controller.alias + ")" : ""
                            font.pixelSize: 14 * page.unit
                            color: AppStyle.onSurfaceVariant
                        }
                        IconButton {
                            objectName: "aliasButton"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30 * page.unit
                            height: 30 * page.unit
                            iconSize: 16 * page.unit
                            tip: Texts.t("bianjibieming", Texts.lang)
                            iconName: "edit"
                            iconColor: AppStyle.onSurfaceVariant
                            onClicked: page.controller.showAliasDialog()
                        }
                    }
                    CardLine {
                        label: Texts.t("gupiaodaima", Texts.lang)
                        value: page.card.code || ""
                    }
                    Row {
                        width: parent.width
                        CardLine {
                            width: parent.width / 2
                            label: Texts.t("shijia", Texts.lang)
                            value: page.card.price || ""
                        }
                        CardLine {
                            width: parent.width / 2
                            label: Texts.t("zongshizhi", Texts.lang)
                            value: page.card.marketCap || ""
                        }
                    }
                    Row {
                        width: parent.width
                        CardLine {
                            width: parent.width / 2
                            label: Texts.t("shiyinglv", Texts.lang)
                            value: page.card.peTtm || ""
                        }
                        CardLine {
                            width: parent.width / 2
                            label: Texts.t("shijinglv", Texts.lang)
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
                            color: AppStyle.outline
                        }
                        PlainText {
                            objectName: "tagNames"
                            text: page.controller ? page.controller.tagNames : ""
                            color: AppStyle.outline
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
                        text: Texts.t("fuzhidaima", Texts.lang)
                        onTriggered: clipboardHelper.copyText(page.controller.quoteCode)
                    }
                    MenuItem {
                        objectName: "menu_alias"
                        text: Texts.t("bianjibieming", Texts.lang)
                        onTriggered: page.controller.showAliasDialog()
                    }
                    MenuItem {
                        objectName: "menu_refresh"
                        text: Texts.t("refresh", Texts.lang)
                        onTriggered: page.controller.search()
                    }
                }
            }

            // -- plan section --
            SectionTitle {
                text: Texts.t("jihua", Texts.lang)
                Text {
                    objectName: "conditionInfo"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.StyledText
                    text: page.controller ? page.conditionMarkup(page.controller.conditionInfo) : ""
                    color: AppStyle.onSurfaceVariant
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
                text: Texts.t("jilu", Texts.lang)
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
                            text: Texts.t(modelData.key, Texts.lang)
                            contentItem: Text {
                                text: parent.text
                                color: parent.chosen ? AppStyle.conditionSellColor : AppStyle.greyColor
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
                    tip: Texts.t("cunrutradingTooltip", Texts.lang)
                    iconName: "trade"
                    onClicked: page.controller.saveHoldingToTrade()
                }
            }
            Row {
                spacing: 12 * page.unit
                LabeledInput {
                    inputKey: "rBuyPrice"
                    label: Texts.t("chiyouchengbenjia", Texts.lang)
                    fieldWidth: 84 * page.unit
                }
                LabeledInput {
                    inputKey: "rHoldShares"
                    visible: page.figures.costPositive === true
                    label: Texts.t("chiyougushu", Texts.lang)
                    fieldWidth: 84 * page.unit
                }
            }
            Column {
                objectName: "holdingFigures"
                visible: page.figures.hasHoldingYield === true
                spacing: 4 * page.unit
                FigureLine {
                    objectName: "holdingYield"
                    label: Texts.t("shouyilv", Texts.lang)
                    value: (page.figures.holdingYieldText || "") + "%"
                    tint: page.valueColor(page.figures.holdingYield || 0)
                }
                FigureLine {
                    objectName: "holdingProfit"
                    visible: page.figures.sharesPositive === true
                    label: Texts.t("shouyie", Texts.lang)
                    value: page.figures.holdingProfitText || ""
                    tint: page.valueColor(page.figures.holdingYield || 0)
                }
                FigureLine {
                    objectName: "holdingValue"
                    visible: page.figures.sharesPositive === true
                    label: Texts.t("zongshizhi", Texts.lang)
                    value: page.figures.holdingValueText || ""
                    tint: page.valueColor(page.figures.holdingYield || 0)
                }
            }
            AreaInput {
                inputKey: "rAllRemark"
                label: Texts.t("beizui", Texts.lang)
            }
            AreaInput {
                inputKey: "rEventRemark"
                label: Texts.t("shijian", Texts.lang) + (Texts.lang.startsWith("en") ? " " : "")
                       + Texts.t("jilu", Texts.lang)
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
        color: AppStyle.surfaceContainerLow

        Row {
            anchors.fill: parent
            visible: page.stored && page.controller.opDelete
            BarButton {
                objectName: "restoreButton"
                width: parent.width / 2
                text: Texts.t("huifu", Texts.lang)
                iconName: "restore"
                tint: AppStyle.lossColor
                onClicked: page.controller.clickOpRestore()
            }
            BarButton {
                objectName: "deleteForGoodButton"
                width: parent.width / 2
                text: Texts.t("delete", Texts.lang)
                iconName: "delete"
                tint: AppStyle.error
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
                text: Texts.t("chiyou", Texts.lang)
                iconName: "trendUp"
                tint: page.stored && page.controller.opBuy ? AppStyle.profitColor : AppStyle.onSurfaceVariant
                checkedState: page.stored && page.controller.opBuy
                onClicked: page.controller.clickOpBuy()
            }
            // The tag button comes with the tag assignment sheet.
            BarButton {
                objectName: "collectButton"
                width: parent.width / 3
                enabled: page.stored
                text: Texts.t("collect", Texts.lang)
                iconName: "star"
                iconFilled: page.stored && page.controller.opCollect
                tint: page.stored && page.controller.opCollect ? "#FFB300" : AppStyle.onSurfaceVariant
                checkedState: page.stored && page.controller.opCollect
                onClicked: page.controller.clickOpCollect()
            }
            BarButton {
                objectName: "deleteButton"
                width: parent.width / 3
                enabled: page.stored
                text: Texts.t("delete", Texts.lang)
                iconName: "delete"
                tint: AppStyle.onSurfaceVariant
                onClicked: page.controller.clickOpDelete()
            }
        }
    }

    // ---- alias dialog -------------------------------------------------------------------------
    Popup {
        id: aliasDialog
        objectName: "aliasDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(320 * page.unit, page.width - 32 * page.unit)
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        padding: 16 * page.unit
        background: Rectangle {
            radius: 16 * page.unit
            color: AppStyle.surfaceContainerHigh
        }

        function openWith(alias) {
            aliasField.text = alias
            open()
            aliasField.forceActiveFocus()
            aliasField.selectAll()
        }
        function sure() {
            if (page.controller.submitAlias(aliasField.text))
                close()
        }

        contentItem: Column {
            spacing: 12 * page.unit
            Accessible.role: Accessible.Dialog
            Accessible.name: Texts.t("bianjibieming", Texts.lang)
            Text {
                text: Texts.t("bianjibieming", Texts.lang)
                color: AppStyle.onSurface
                font.bold: true
                font.pixelSize: 17 * page.unit
            }
            TextField {
                id: aliasField
                objectName: "aliasField"
                width: parent.width
                maximumLength: 10
                selectByMouse: true
                placeholderText: Texts.t("biemingbuchaoguo10zi", Texts.lang)
                color: AppStyle.onSurface
                Accessible.name: Texts.t("bieming", Texts.lang)
                Keys.onReturnPressed: aliasDialog.sure()
                Keys.onEnterPressed: aliasDialog.sure()
            }
            Row {
                anchors.right: parent.right
                spacing: 8 * page.unit
                DialogButton {
                    objectName: "aliasCancel"
                    text: Texts.t("quxiao", Texts.lang)
                    onClicked: aliasDialog.close()
                }
                DialogButton {
                    objectName: "aliasSure"
                    text: Texts.t("queding", Texts.lang)
                    highlighted: true
                    onClicked: aliasDialog.sure()
                }
            }
        }
    }

    // Copies text to the clipboard through a hidden field (QML has no clipboard of its own).
    TextEdit {
        id: clipboardHelper
        visible: false
        function copyText(value) {
            text = value
            selectAll()
            copy()
            text = ""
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
            color: AppStyle.onSurface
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
            color: AppStyle.onSurfaceVariant
            font.pixelSize: 13 * page.unit
        }
        PlainText {
            text: parent.value
            color: AppStyle.onSurface
            font.pixelSize: 13 * page.unit
        }
    }

    component FigureLine: Row {
        property string label
        property string value
        property color tint
        PlainText {
            text: parent.label + ": "
            color: AppStyle.greyColor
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
        text: page.inputs[inputKey] || ""
        selectByMouse: true
        font.pixelSize: 14 * page.unit
        color: AppStyle.onSurface
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        height: 34 * page.unit
        topPadding: 0
        bottomPadding: 0
        leftPadding: 8 * page.unit
        rightPadding: 8 * page.unit
        verticalAlignment: TextInput.AlignVCenter
        Accessible.name: label
        onTextEdited: page.controller.setInput(inputKey, text)
        background: Rectangle {
            radius: 6 * page.unit
            color: AppStyle.surfaceContainerLow
            border.width: formField.activeFocus ? 1 : 0
            border.color: AppStyle.primary
        }
    }

    component LabeledInput: Column {
        property string inputKey
        property string label
        property real fieldWidth: 64 * page.unit
        spacing: 2 * page.unit
        PlainText {
            text: parent.label
            color: AppStyle.onSurfaceVariant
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
            color: AppStyle.onSurfaceVariant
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
            color: AppStyle.onSurface
            text: page.inputs[area.inputKey] || ""
            Accessible.name: area.label
            // Tab moves on to the next control instead of typing a tab.
            KeyNavigation.priority: KeyNavigation.BeforeItem
            Keys.onTabPressed: (event) => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
            Keys.onBacktabPressed: (event) => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }
            onTextChanged: if (page.controller && text !== (page.inputs[area.inputKey] || ""))
                               page.controller.setInput(area.inputKey, text)
            background: Rectangle {
                radius: 6 * page.unit
                color: AppStyle.surfaceContainerLow
                border.width: parent.activeFocus ? 1 : 0
                border.color: AppStyle.primary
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
                    text: Texts.t(plan.labelKey, Texts.lang) + "："
                    color: AppStyle.onSurface
                    font.pixelSize: 13 * page.unit
                }
                PlainText {
                    text: plan.current
                    color: AppStyle.onSurfaceVariant
                    font.pixelSize: 12 * page.unit
                    width: parent.width
                    elide: Text.ElideRight
                }
            }
            LabeledInput {
                inputKey: plan.buyKey
                label: Texts.t("buy", Texts.lang)
                       + (plan.buyGap !== 0 ? ": " + plan.buyGapText + "%" : "")
            }
            LabeledInput {
                inputKey: plan.saleKey
                label: Texts.t("sale", Texts.lang)
                       + (plan.saleGap !== 0 ? ": " + plan.saleGapText + "%" : "")
            }
            PlainText {
                objectName: "yield_" + plan.buyKey
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8 * page.unit
                visible: plan.yieldValue > 0
                text: Texts.t("shouyilv", Texts.lang) + ": " + plan.yieldText + "%"
                color: AppStyle.greyColor
                font.pixelSize: 12 * page.unit
            }
        }
        AreaInput {
            inputKey: plan.remarkKey
            label: Texts.t("liyou", Texts.lang)
            minLines: 1
        }
    }

    component BarButton: AbstractButton {
        id: bar
        property string iconName
        property bool iconFilled: false
        property color tint: AppStyle.onSurfaceVariant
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
