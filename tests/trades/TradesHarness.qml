import QtQuick
import Vantora

// The editor's trades section and a lone trade card in a window, with the hud's overlay over
// them as in the application.
Item {
    id: root

    property int taps: 0
    property int edits: 0
    property int deletes: 0

    onWidthChanged: AppStyle.setWindowSize(width, height)
    onHeightChanged: AppStyle.setWindowSize(width, height)

    Rectangle { anchors.fill: parent; color: AppStyle.surface }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        Column {
            id: column
            x: 16
            y: 16
            width: root.width - 32
            spacing: 16

            StockeditTradesSection {
                id: section
                objectName: "section"
                width: parent.width
                trades: tradesObject
                onAddRequested: openDialog({}, null)
            }

            StockTradeItem {
                id: lone
                objectName: "loneCard"
                width: parent.width
                visible: loneTrade !== null
                trade: loneTrade
                stockName: "贵州茅台"
                stockCode: "sh600519"
                currentPrice: "1500.00"
                tapEnabled: true
                onTapped: root.taps++
                onEditClicked: root.edits++
                onDeleteClicked: root.deletes++
            }
        }
    }

    OverlayHost {
        anchors.fill: parent
    }
}
