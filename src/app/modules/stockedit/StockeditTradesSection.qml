import QtQuick
import QtQuick.Layouts
import Vantora

// The editor's trades: title "Trade" with "List" (while the stock has trades) and "Add", the
// first three incomplete trades and a more row, or "No data". The trade dialog and the sheet of
// all trades open over the page through the hud. "Add" only asks (addRequested): the editor
// stores a new stock first and then calls openDialog(defaults, null).
ColumnLayout {
    id: section
    objectName: "stockeditTradesSection"

    // The editor's StockeditTrades.
    property StockeditTrades trades
    property string currentPrice: trades ? trades.currentPrice : ""
    signal addRequested()

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    // The open trade dialog and the trade it edits (0: a new one).
    property int dialogId: -1
    property real editedId: 0
    property var pendingTrade: null
    property var pendingDefaults: ({})
    property int sheetId: -1

    spacing: 8 * unit

    // Opens the trade dialog: `defaults` for a new trade ({} or {tradeType, openPrice,
    // openShares, remark}), or `trade` (a map of trades.tradeMap) to edit.
    function openDialog(defaults: var, trade: var): void {
        if (dialogId >= 0)
            LxHud.closeDialog(dialogId)
        pendingTrade = trade ? trade : null
        pendingDefaults = defaults ? defaults : ({})
        editedId = trade ? trade.id : 0
        dialogId = LxHud.showDialogJs(tradeDialog, {})
    }
    function editTrade(tradeId: var): void {
        const trade = trades.tradeMap(tradeId)
        if (trade.id !== undefined)
            openDialog({}, trade)
    }
    function openSheet(): void {
        trades.restoreFilter()
        sheetId = LxHud.showDialogJs(sheet, {}, { alignment: Qt.AlignBottom })
    }

    Connections {
        target: section.trades
        function onSaved(): void {
            if (section.dialogId >= 0)
                LxHud.closeDialog(section.dialogId)
            section.dialogId = -1
        }
    }

    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    Component {
        id: tradeDialog
        StockTradeDialog {
            currentPrice: section.currentPrice
            trade: section.pendingTrade
            defaults: section.pendingDefaults
            onConfirmed: companion => section.trades.save(companion, section.editedId)
        }
    }
    // qmllint enable unqualified

    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    Component {
        id: sheet
        StockeditTradesSheet {
            trades: section.trades
            onEditRequested: tradeId => section.editTrade(tradeId)
        }
    }
    // qmllint enable unqualified

    // One card; the sheet makes the same. A press on the card (Enter, Space, the accessibility
    // action) opens its trade, as its edit icon does.
    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    Component {
        id: card
        StockTradeItem {
            required property var model
            trade: model
            currentPrice: section.currentPrice
            tapEnabled: true
            onTapped: section.editTrade(model.tradeId)
            onEditClicked: section.editTrade(model.tradeId)
            onDeleteClicked: section.trades.deleteTrade(model.tradeId)
        }
    }
    // qmllint enable unqualified

    RowLayout {
        Layout.fillWidth: true
        spacing: 4 * section.unit
        Text {
            objectName: "tradesTitle"
            Layout.fillWidth: true
            text: Texts.t("jiaoyi", Texts.lang)
            color: AppStyle.onSurface
            font.pixelSize: 16 * section.unit
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DialogTextButton {
            objectName: "tradesListButton"
            visible: !!section.trades && section.trades.count > 0
            text: Texts.t("liebiao", Texts.lang)
            onClicked: section.openSheet()
        }
        DialogTextButton {
            objectName: "tradesAddButton"
            text: Texts.t("xinzen", Texts.lang)
            onClicked: section.addRequested()
        }
    }

    StockTradeListWithMore {
        objectName: "tradesList"
        Layout.fillWidth: true
        visible: !!section.trades && section.trades.incompleteTrades.count > 0
        model: section.trades ? section.trades.incompleteTrades : null
        maximum: 3
        delegate: card
        onMoreClicked: section.openSheet()
    }

    Text {
        objectName: "tradesNoData"
        Layout.fillWidth: true
        visible: !section.trades || section.trades.incompleteTrades.count === 0
        horizontalAlignment: Text.AlignHCenter
        topPadding: 8 * section.unit
        bottomPadding: 8 * section.unit
        text: Texts.t("noData", Texts.lang)
        color: AppStyle.greyColor
        font.pixelSize: 14 * section.unit
    }
}
