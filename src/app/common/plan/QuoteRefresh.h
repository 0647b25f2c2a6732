#pragma once

// A quote refresh of a list of stocks: one request for their quotes, then, as one database job,
// the flags and change times of every quoted stock, its alert messages (each after its own
// once-a-day check, in the order price, market cap, P/E TTM, buy before sell) and the write of its
// quote columns. Running it as one job keeps thousands of checks and writes to one round trip and
// one transaction.

#include "common/database/AppDatabase.h"
#include "common/database/DbConnection.h"
#include "common/database/Records.h"
#include "common/plan/MeetDecision.h"
#include "model/StockTxModel.h"

#include <QCoro/QCoroTask>

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace vantora {

// A stock as the caller read it, shared rather than copied: a refresh of 20,000 stocks would
// otherwise copy every row on the UI thread before it starts.
using SharedStock = std::shared_ptr<const StockItem>;

// One stock with one quote of exactly its code: the stock already carries the quote's values;
// `before` is the row as read.
struct QuoteRefreshItem {
    StockItem stock;
    QString quoteName;
    SharedStock before;
};

struct QuoteRefreshOutcome {
    qint64 stockId = 0;
    ConditionFlags flags;
};

// Every (stock, quote) pair whose codes are equal, stocks in list order, quotes in reply order.
// An absent quote value clears the stock's value.
QList<QuoteRefreshItem> matchQuotes(const QList<SharedStock>& stocks,
                                    const QList<StockTxModel>& quotes);

// The columns a refresh writes, and only those: name, code, the four quote values, the two
// change times and the three flags.
StockItemsCompanion refreshColumns(const QuoteRefreshItem& item,
                                   const StockRefreshDecision& decision);

// The same columns, left out where the value equals the row as read (`item.before`); none at all
// when nothing changed. A refresh outside trading hours then writes nothing.
std::optional<StockItemsCompanion> changedRefreshColumns(const QuoteRefreshItem& item,
                                                         const StockRefreshDecision& decision);

// Runs on the database thread, inside the caller's transaction. `now` stamps the messages and
// names the day of the once-a-day rule.
QList<QuoteRefreshOutcome> applyQuoteRefresh(DbConnection& c, const QList<QuoteRefreshItem>& items,
                                             const RefreshSettings& settings,
                                             const std::function<QDateTime()>& now);

class LxApi;

// The whole refresh, with what it needs handed in: the quote service, the refresh settings and
// the clock. The database is the caller's current one. The app keeps one for all its screens, so
// that a refresh asked for while one of the same database is running joins it instead of sending
// the request again (a screen made anew, e.g. by a link, asks again at once).
class QuoteRefresher : public QObject {
    Q_OBJECT
public:
    struct Deps {
        LxApi* quotes = nullptr;
        // Near point and hold filter as the user set them; `now` is filled from the clock.
        std::function<RefreshSettings()> settings;
        std::function<QDateTime()> now;
    };
    explicit QuoteRefresher(Deps deps, QObject* parent = nullptr);

    // Fetches the quotes of `stocks` and applies them. Empty when there was nothing to apply (no
    // stocks, or the request failed: the quote service has said so). Each stock's side state
    // gets its new condition flags. While a refresh of `db` runs, a call waits for it and gets
    // its outcome instead of starting another.
    QCoro::Task<QList<QuoteRefreshOutcome>> refresh(std::shared_ptr<AppDatabase> db,
                                                    QList<SharedStock> stocks);
    bool isRunning() const { return m_running.has_value(); }
    // Refreshes that have ended, applied or failed, since the app started.
    int finishedCount() const { return m_finished; }
    LxApi* quoteService() const { return m_deps.quotes; }

Q_SIGNALS:
    void finished();

private:
    QCoro::Task<QList<QuoteRefreshOutcome>> fetchAndApply(std::shared_ptr<AppDatabase> db,
                                                          QList<SharedStock> stocks);

    Deps m_deps;
    // The refresh under way and its database.
    std::optional<QFuture<QList<QuoteRefreshOutcome>>> m_running;
    std::weak_ptr<AppDatabase> m_runningDb;
    int m_finished = 0;
};

} // namespace vantora
