// Trades, on the worker thread.

#include "common/database/TradeOps.h"

namespace vantora {

// --- trades ------------------------------------------------------------------------------------

namespace {
// Latest trade date first, trades without a date at the end, and the latest created first within
// one date. The leading space matters: the text is glued straight onto a WHERE clause below.
constexpr const char* kTradeOrder = " ORDER BY \"trade_date\" DESC NULLS LAST, \"created_at\" DESC";
}

QList<StockTrade> TradeOps::getAllStockTrades(DbConnection& c) {
    return c.select<StockTrade>(kTradeOrder);
}

QList<StockTrade> TradeOps::getStockTradesByStockId(DbConnection& c, qint64 stockId) {
    return c.select<StockTrade>(std::string("WHERE \"stock_id\" = ?") + kTradeOrder, stockId);
}

qint64 TradeOps::addStockTrade(DbConnection& c, const StockTradesCompanion& changes) {
    return c.insert(changes);
}

bool TradeOps::updateStockTrade(DbConnection& c, const StockTradesCompanion& changes) {
    return c.replace(changes);
}

// Only the id picks the row, so the other fields of `trade` may be out of date.
int TradeOps::deleteStockTrade(DbConnection& c, const StockTrade& trade) {
    return c.exec("DELETE FROM \"stock_trades\" WHERE \"id\" = ?", trade.id);
}

} // namespace vantora
