#pragma once

// The database side of a quote refresh of the stock list, as one job: the flags and change times
// of every quoted stock, its alert messages (each after its own once-a-day check, in the order
// price, market cap, P/E TTM, buy before sell) and the write of its quote columns. Running it as
// one job keeps thousands of checks and writes to one round trip and one transaction.

#include "common/database/DbConnection.h"
#include "common/database/Records.h"
#include "common/plan/MeetDecision.h"
#include "model/StockTxModel.h"

#include <QList>

namespace vantora {

// One stock with one quote of exactly its code: the stock already carries the quote's values.
struct QuoteRefreshItem {
    StockItem stock;
    QString quoteName;
};

struct QuoteRefreshOutcome {
    qint64 stockId = 0;
    ConditionFlags flags;
};

// Every (stock, quote) pair whose codes are equal, stocks in list order, quotes in reply order.
// An absent quote value clears the stock's value.
QList<QuoteRefreshItem> matchQuotes(const QList<StockItem>& stocks,
                                    const QList<StockTxModel>& quotes);

// The columns a refresh writes, and only those: name, code, the four quote values, the two
// change times and the three flags.
StockItemsCompanion refreshColumns(const QuoteRefreshItem& item,
                                   const StockRefreshDecision& decision);

// Runs on the database thread, inside the caller's transaction.
QList<QuoteRefreshOutcome> applyQuoteRefresh(DbConnection& c, const QList<QuoteRefreshItem>& items,
                                             const RefreshSettings& settings);

} // namespace vantora
