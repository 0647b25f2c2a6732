/*
 * Gives QML two types it can create itself, the trade form and the row-limiting proxy, and one it
 * can only name, because trade lists come from C++.
 */
#include "common/widget/TradeWidgets.h"

#include "common/widget/StockTradeForm.h"
#include "common/widget/StockTradeListModel.h"

#include <QQmlEngine>

namespace vantora {

void registerTradeWidgets() {
    static bool done = false;
    if (done)
        return;
    done = true;
    constexpr auto uri = "Vantora.Trades";
    qmlRegisterType<StockTradeForm>(uri, 1, 0, "StockTradeForm");
    qmlRegisterType<FirstRowsModel>(uri, 1, 0, "FirstRowsModel");
    qmlRegisterUncreatableType<StockTradeListModel>(uri, 1, 0, "StockTradeListModel",
                                                    QStringLiteral("made by a controller"));
}

} // namespace vantora
