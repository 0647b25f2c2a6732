pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vantora

// All trades of the stock in a sheet from the bottom, 70 % of the window high: title, a close
// button, the filters "All", "Trade" (incomplete) and "History" (completed), and the cards of
// the chosen filter, or "No data". It follows later changes of the trades; Escape closes it
// (the hud closes its top dialog).
Rectangle {
    id: sheet
    objectName: "stockeditTradesSheet"

    property int dialogId: -1
    property StockeditTrades trades
    signal editRequested(real tradeId)

    readonly property real unit: AppStyle.u(1, AppStyle.scale)

    implicitWidth: Window.window ? Window.window.width : 375 * unit
    implicitHeight: (Window.window ? Window.window.height : 812 * unit) * 0.7
    radius: 16 * unit
    color: AppStyle.surfaceContainerLow

    Component.onCompleted: Qt.callLater(() => closeButton.forceActiveFocus()) // qmllint disable type

    function close(): void {
        if (dialogId >= 0)
            LxHud.closeDialog(dialogId)
    }

    // Square lower corners.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.radius
        color: parent.color
    }
    MouseArea { anchors.fill: parent }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 52 * sheet.unit
        Text {
            objectName: "sheetTitle"
            anchors.centerIn: parent
            text: Texts.t("jiaoyijilu", Texts.lang)
            color: AppStyle.onSurface
            font.pixelSize: 17 * sheet.unit
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        IconButton {
            id: closeButton
            objectName: "sheetClose"
            anchors.right: parent.right
            anchors.rightMargin: 8 * sheet.unit
            anchors.verticalCenter: parent.verticalCenter
            width: 40 * sheet.unit
            height: width
            iconName: "close"
            tip: Texts.t("guanbi", Texts.lang)
            onClicked: sheet.close()
        }
    }

    Row {
        id: filters
        anchors.top: header.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16 * sheet.unit
        Repeater {
            model: [
                { key: "all", title: "all" },
                { key: "trade", title: "jiaoyi" },
                { key: "history", title: "lishi" }
            ]
            delegate: ChoiceSegment {
                id: segment
                required property var modelData
                objectName: "filter_" + modelData.key
                text: Texts.t(modelData.title, Texts.lang)
                chosen: !!sheet.trades && sheet.trades.filter === modelData.key
                implicitHeight: 36 * sheet.unit
                implicitWidth: segment.implicitContentWidth + 20 * sheet.unit
                contentItem: Text {
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: segment.chosen ? AppStyle.primary : AppStyle.greyColor
                    font.pixelSize: 15 * sheet.unit
                    font.bold: segment.chosen
                }
                background: null
                onClicked: sheet.trades.setFilter(modelData.key)
            }
        }
    }

    ListView {
        id: list
        objectName: "sheetTradeList"
        anchors.top: filters.bottom
        anchors.topMargin: 8 * sheet.unit
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12 * sheet.unit
        anchors.rightMargin: 12 * sheet.unit
        clip: true
        spacing: 8 * sheet.unit
        model: sheet.trades ? sheet.trades.filteredTrades : null
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar {
            Accessible.name: Texts.t("jiaoyijilu", Texts.lang)
        }
        // Room under the last card (a list in a bound file cannot make a footer in Qt 6.4).
        bottomMargin: 16 * sheet.unit
        delegate: StockTradeItem {
            required property var model
            width: list.width
            trade: model
            currentPrice: sheet.trades ? sheet.trades.currentPrice : ""
            tapEnabled: true
            onTapped: sheet.editRequested(model.tradeId)
            onEditClicked: sheet.editRequested(model.tradeId)
            onDeleteClicked: sheet.trades.deleteTrade(model.tradeId)
        }
    }

    Text {
        objectName: "sheetNoData"
        anchors.centerIn: list
        visible: list.count === 0
        text: Texts.t("noData", Texts.lang)
        color: AppStyle.greyColor
        font.pixelSize: 14 * sheet.unit
    }
}
