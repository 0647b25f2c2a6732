#pragma once

// Operations on trades, on the worker thread: each takes the connection
// it runs on. Run one as a job of its own, or call it inside a larger job:
//
//     auto task = db->run(StockOps::getStockItem, code);
//     auto both = db->runInTransaction([rows](DbConnection& c) {
//         for (const auto& row : rows)
//             StockOps::updateStock(c, row);
//         return MessageOps::getUnreadMessageCount(c);
//     });
//
// Adding an operation: declare it here, define it in the source file next to this one.

#include "common/database/DbConnection.h"
#include "common/database/Records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vantora::TradeOps {

// --- trades --------------------------------------------------------------------------------------
QList<StockTrade> getAllStockTrades(DbConnection& c);
QList<StockTrade> getStockTradesByStockId(DbConnection& c, qint64 stockId);
qint64 addStockTrade(DbConnection& c, const StockTradesCompanion& changes);
bool updateStockTrade(DbConnection& c, const StockTradesCompanion& changes);
int deleteStockTrade(DbConnection& c, const StockTrade& trade);

} // namespace vantora::TradeOps
