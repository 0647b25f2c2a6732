import QtQuick
import QtQuick.Layouts
import Vantora
import "Markup.js" as Markup

// The card of one trade. `trade` holds the roles of a StockTradeListModel row (in a delegate,
// pass `model`); its figures (estimate, met status, date) come worked out from there. With
// `stockName` the head shows the stock and `currentPrice`. The edit and delete icons, the
// right-click menu (also the Menu key and Shift+F10) and, when `tapEnabled`, a click, Enter or
// Space on the card report what the user asked for; the card itself changes nothing.
ItemDelegate {
    id: card
    objectName: "stockTradeItem"

    property var trade
    property string stockName: ""
    property string stockCode: ""
    property string currentPrice: ""
    property bool tapEnabled: false
    signal tapped()
    signal editClicked()
    signal deleteClicked()

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property bool sale: trade ? trade.tradeType === 1 : false
    readonly property color greyText: AppStyle.onSurfaceVariant

    function textOf(key) { return Texts.t(key, Texts.lang) }
    function signColor(sign) {
        return sign > 0 ? AppStyle.profitColor : sign < 0 ? AppStyle.lossColor : greyText
    }

    // What a screen reader reads for the card, in the order it is drawn.
    readonly property string spokenText: {
        if (!trade)
            return ""
        const parts = [textOf(sale ? "sale" : "buy")]
        if (stockName !== "")
            parts.push(stockName + " (" + stockCode + ")")
        parts.push(trade.dateText)
        parts.push(textOf("kaicang") + ": " + trade.openPrice
                   + (trade.openShares !== "" ? ", " + textOf("gushu") + ": " + trade.openShares : ""))
        if (trade.closePrice !== "")
            parts.push(textOf("pingcang") + ": " + trade.closePrice
                       + (trade.closeShares !== "" ? ", " + textOf("gushu") + ": " + trade.closeShares : ""))
        if (trade.planBuyPrice !== "")
            parts.push(textOf(trade.planBuyNameKey) + ": " + trade.planBuyPrice)
        if (trade.planSalePrice !== "")
            parts.push(textOf(trade.planSaleNameKey) + ": " + trade.planSalePrice)
        if (trade.meetText !== "")
            parts.push(textOf("mangzu") + " " + trade.meetText)
        parts.push(textOf("shouyilv") + ": " + trade.yieldText)
        if (trade.profitText !== "")
            parts.push(textOf("shouyie") + ": " + trade.profitText)
        if (trade.remark !== "")
            parts.push(textOf("beizui") + ": " + trade.remark)
        return parts.join(", ")
    }

    width: parent ? parent.width : implicitWidth
    padding: 12 * unit
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: spokenText
    Accessible.onPressAction: if (tapEnabled) tapped()

    // A right-click also ends in `clicked` here; it only opens the menu.
    onClicked: if (tapEnabled && !menu.shown) tapped()
    Keys.onReturnPressed: if (tapEnabled) tapped()
    Keys.onEnterPressed: if (tapEnabled) tapped()
    Keys.onSpacePressed: if (tapEnabled) tapped()
    Keys.onMenuPressed: menu.openAt(24 * unit, height / 2, true)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            menu.openAt(24 * unit, height / 2, true)
            event.accepted = true
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => menu.openAt(eventPoint.position.x, eventPoint.position.y, false)
    }

    background: Rectangle {
        radius: 10 * card.unit
        color: card.down && card.tapEnabled ? AppStyle.surfaceContainerHighest
             : card.hovered ? AppStyle.surfaceContainer : AppStyle.surfaceContainerLow
        border.width: 1
        border.color: AppStyle.outlineVariant
    }


    // The control's own layout is declared as a child and handed over here: ids inside an object
    // written straight into contentItem would stop it being deferred.
    contentItem: tradeLayout
    RowLayout {
        id: tradeLayout
        spacing: 8 * card.unit

        // ---- left: head, open, close, plan, remark ----
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6 * card.unit

            RowLayout {
                Layout.fillWidth: true
                spacing: 6 * card.unit
                Rectangle {
                    objectName: "typeChip"
                    implicitWidth: typeText.implicitWidth + 14 * card.unit
                    implicitHeight: typeText.implicitHeight + 4 * card.unit
                    radius: height / 2
                    color: card.sale ? AppStyle.sellColor : AppStyle.buyColor
                    Text {
                        id: typeText
                        anchors.centerIn: parent
                        text: card.textOf(card.sale ? "sale" : "buy")
                        color: "white"
                        font.pixelSize: 12 * card.unit
                        font.bold: true
                    }
                }
                PlainText {
                    objectName: "stockText"
                    Layout.fillWidth: true
                    visible: card.stockName !== ""
                    text: card.stockName + " (" + card.stockCode + ")"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppStyle.onSurface
                    font.pixelSize: 14 * card.unit
                }
                PlainText {
                    objectName: "stockPrice"
                    visible: card.stockName !== "" && card.currentPrice !== ""
                    text: card.currentPrice
                    color: AppStyle.onSurface
                    font.pixelSize: 14 * card.unit
                    font.bold: true
                }
                Item { Layout.fillWidth: true; visible: card.stockName === "" }
            }

            Flow {
                objectName: "openRow"
                Layout.fillWidth: true
                spacing: 10 * card.unit
                PlainText {
                    objectName: "openPrice"
                    width: Math.min(implicitWidth, parent.width)
                    wrapMode: Text.WrapAnywhere
                    text: card.trade ? card.textOf("kaicang") + ": " + card.trade.openPrice : ""
                    color: AppStyle.onSurface
                    font.pixelSize: 14 * card.unit
                }
                PlainText {
                    objectName: "openShares"
                    width: Math.min(implicitWidth, parent.width)
                    wrapMode: Text.WrapAnywhere
                    visible: card.trade && card.trade.openShares !== ""
                    text: card.trade ? card.textOf("gushu") + ": " + card.trade.openShares : ""
                    color: card.greyText
                    font.pixelSize: 13 * card.unit
                }
            }

            Flow {
                objectName: "closeRow"
                Layout.fillWidth: true
                visible: card.trade && card.trade.closePrice !== ""
                spacing: 10 * card.unit
                PlainText {
                    objectName: "closePrice"
                    width: Math.min(implicitWidth, parent.width)
                    wrapMode: Text.WrapAnywhere
                    text: card.trade ? card.textOf("pingcang") + ": " + card.trade.closePrice : ""
                    color: AppStyle.onSurface
                    font.pixelSize: 14 * card.unit
                }
                PlainText {
                    objectName: "closeShares"
                    width: Math.min(implicitWidth, parent.width)
                    wrapMode: Text.WrapAnywhere
                    visible: card.trade && card.trade.closeShares !== ""
                    text: card.trade ? card.textOf("gushu") + ": " + card.trade.closeShares : ""
                    color: card.greyText
                    font.pixelSize: 13 * card.unit
                }
            }

            Flow {
                objectName: "planChips"
                Layout.fillWidth: true
                visible: card.trade && (card.trade.planBuyPrice !== "" || card.trade.planSalePrice !== "")
                spacing: 6 * card.unit
                Repeater {
                    model: card.trade ? [
                        { name: card.trade.planBuyNameKey, price: card.trade.planBuyPrice,
                          profit: card.trade.planBuyTakesProfit, key: "planBuyChip" },
                        { name: card.trade.planSaleNameKey, price: card.trade.planSalePrice,
                          profit: !card.trade.planBuyTakesProfit, key: "planSaleChip" }
                    ] : []
                    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
                    // qmllint disable unqualified
                    delegate: Rectangle {
                        required property var modelData
                        objectName: modelData.key
                        visible: modelData.price !== ""
                        width: visible ? chipRow.implicitWidth + 12 * card.unit : 0
                        height: chipRow.implicitHeight + 6 * card.unit
                        radius: 6 * card.unit
                        color: "transparent"
                        border.width: 1
                        border.color: AppStyle.outlineVariant
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            Text {
                                text: card.textOf(modelData.name) + ": "
                                color: card.greyText
                                font.pixelSize: 12 * card.unit
                            }
                            PlainText {
                                objectName: "chipPrice"
                                text: modelData.price
                                color: modelData.profit ? AppStyle.profitColor : AppStyle.lossColor
                                font.pixelSize: 12 * card.unit
                                font.bold: true
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }

            PlainText {
                objectName: "remarkRow"
                Layout.fillWidth: true
                visible: card.trade && card.trade.remark !== ""
                wrapMode: Text.Wrap
                text: card.trade ? card.textOf("beizui") + ": " + card.trade.remark : ""
                color: card.greyText
                font.pixelSize: 12 * card.unit
            }
        }

        // ---- right: date and actions, met tag, estimate ----
        ColumnLayout {
            Layout.alignment: Qt.AlignTop | Qt.AlignRight
            spacing: 4 * card.unit

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 2 * card.unit
                Text {
                    objectName: "dateText"
                    text: card.trade ? card.trade.dateText : ""
                    color: card.greyText
                    font.pixelSize: 12 * card.unit
                }
                IconButton {
                    objectName: "editTrade"
                    implicitWidth: 30 * card.unit
                    implicitHeight: 30 * card.unit
                    iconName: "edit"
                    iconSize: 18 * card.unit
                    iconColor: AppStyle.onSurfaceVariant
                    tip: card.textOf("edit")
                    onClicked: card.editClicked()
                }
                IconButton {
                    objectName: "deleteTrade"
                    implicitWidth: 30 * card.unit
                    implicitHeight: 30 * card.unit
                    iconName: "delete"
                    iconSize: 18 * card.unit
                    iconColor: AppStyle.onSurfaceVariant
                    tip: card.textOf("delete")
                    onClicked: card.deleteClicked()
                }
            }

            Text {
                objectName: "meetTag"
                Layout.alignment: Qt.AlignRight
                visible: card.trade && card.trade.meetText !== ""
                textFormat: Text.StyledText
                font.pixelSize: 12 * card.unit
                color: card.greyText
                text: {
                    if (!card.trade)
                        return ""
                    return Markup.escape(card.textOf("mangzu")) + " "
                           + AppStyle.meetMarkup(card.trade.meetText)
                }
            }

            Row {
                Layout.alignment: Qt.AlignRight
                Text {
                    text: card.textOf("shouyilv") + ": "
                    color: card.greyText
                    font.pixelSize: 12 * card.unit
                    anchors.baseline: yieldValue.baseline
                }
                Text {
                    id: yieldValue
                    objectName: "yieldText"
                    text: card.trade ? card.trade.yieldText : "-"
                    color: card.signColor(card.trade ? card.trade.estimateSign : 0)
                    font.pixelSize: 14 * card.unit
                }
            }
            Row {
                Layout.alignment: Qt.AlignRight
                visible: card.trade && card.trade.profitText !== ""
                Text {
                    text: card.textOf("shouyie") + ": "
                    color: card.greyText
                    font.pixelSize: 12 * card.unit
                    anchors.baseline: profitValue.baseline
                }
                Text {
                    id: profitValue
                    objectName: "profitText"
                    text: card.trade ? card.trade.profitText : ""
                    color: card.signColor(card.trade ? card.trade.estimateSign : 0)
                    font.pixelSize: 14 * card.unit
                }
            }
        }
    }

    // Built the first time it opens.
    Loader {
        id: menu
        active: false
        readonly property bool shown: item !== null && (item as Menu).visible
        // Where the keys were; they go back there when the menu closes.
        property Item keysBefore: null
        function openAt(x: real, y: real, byKey: bool): void {
            active = true
            const built = item as Menu
            keysBefore = card.Window.activeFocusItem
            built.popup(card, x, y)
            if (byKey)
                built.currentIndex = 0
        }
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        sourceComponent: Component {
            Menu {
                objectName: "tradeMenu"
                // As it starts to close, before the chosen action runs: a dialog that action opens
                // takes the keys after this and gives them back here.
                onAboutToHide: {
                    if (menu.keysBefore && menu.keysBefore.visible)
                        menu.keysBefore.forceActiveFocus()
                    menu.keysBefore = null
                }
                MenuItem {
                    objectName: "tradeMenuEdit"
                    text: card.textOf("edit")
                    onTriggered: card.editClicked()
                }
                MenuItem {
                    objectName: "tradeMenuDelete"
                    text: card.textOf("delete")
                    onTriggered: card.deleteClicked()
                }
            }
        }
        // qmllint enable unqualified
    }
}
