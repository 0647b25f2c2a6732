#include "common/plan/QuoteRefresh.h"
#include "common/database/StockOps.h"

#include "common/core/Clock.h"
#include "common/database/ExtraState.h"
#include "common/https/LxApi.h"
#include "common/plan/MeetMessageWriter.h"
#include "common/plan/StockConditions.h"

#include <QCoro/QCoroFuture>

#include <QHash>
#include <QPromise>
#include <QScopeGuard>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vantora {

namespace {
// From this many stocks on, the memory of a refresh is handed back once it is applied.
constexpr qsizetype kLargeRefresh = 1000;

// What a refresh read from: the caller's stocks and the parsed replies.
struct SpentInputs {
    QList<SharedStock> stocks;
    QList<StockTxModel> quotes;
};

// Frees them on the database thread, queued behind what the caller asks of the database in
// reply to the refresh (the list's reload waits for neither the freeing nor the hand-back), and
// gives the memory back to the system.
void releaseLater(std::shared_ptr<AppDatabase> db, std::shared_ptr<SpentInputs> spent) {
    QTimer::singleShot(0, [db = std::move(db), spent = std::move(spent)]() mutable {
        db->submit([spent = std::move(spent)](DbConnection&) mutable {
            spent.reset();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    });
}
} // namespace

QList<QuoteRefreshItem> matchQuotes(const QList<SharedStock>& stocks,
                                    const QList<StockTxModel>& quotes) {
    QHash<QString, QList<const StockTxModel*>> byCode;
    for (const auto& quote : quotes)
        if (quote.code)
            byCode[*quote.code].append(&quote);
    QList<QuoteRefreshItem> out;
    out.reserve(stocks.size());
    for (const SharedStock& shared : stocks) {
        const StockItem& stock = *shared;
        const auto it = byCode.constFind(stock.code);
        if (it == byCode.constEnd())
            continue;
        for (const StockTxModel* quote : *it) {
            out.append({stock.copyWith({.currentPrice = quote->currentPrice,
                                        .peRatioTtm = quote->peRatioTtm,
                                        .totalMarketCap = quote->totalMarketCap,
                                        .pbRatio = quote->pbRatio}),
                        // The name column cannot be empty: a quote without a name keeps ours.
                        quote->name.value_or(stock.name), shared});
        }
    }
    return out;
}

StockItemsCompanion refreshColumns(const QuoteRefreshItem& item,
                                   const StockRefreshDecision& decision) {
    const StockItem& s = item.stock;
    return StockItemsCompanion{
        .name = item.quoteName,
        .code = s.code,
        .currentPrice = s.currentPrice,
        .peRatioTtm = s.peRatioTtm,
        .totalMarketCap = s.totalMarketCap,
        .pbRatio = s.pbRatio,
        .cMeetUpdateAt = decision.times.meetUpdateAt,
        .cNearUpdateAt = decision.times.nearUpdateAt,
        .cPriceCondition = qint64(decision.flags.price),
        .cMarketCapCondition = qint64(decision.flags.marketCap),
        .cPeTtmCondition = qint64(decision.flags.peTtm),
    };
}

std::optional<StockItemsCompanion> changedRefreshColumns(const QuoteRefreshItem& item,
                                                         const StockRefreshDecision& decision) {
    StockItemsCompanion all = refreshColumns(item, decision);
    if (!item.before)
        return all;
    const StockItem& was = *item.before;
    StockItemsCompanion changed{.code = all.code};
    bool any = false;
    const auto keep = [&any](auto& to, const auto& from, const auto& old) {
        if (from.value() != old) {
            to = from;
            any = true;
        }
    };
    keep(changed.name, all.name, was.name);
    keep(changed.currentPrice, all.currentPrice, was.currentPrice);
    keep(changed.peRatioTtm, all.peRatioTtm, was.peRatioTtm);
    keep(changed.totalMarketCap, all.totalMarketCap, was.totalMarketCap);
    keep(changed.pbRatio, all.pbRatio, was.pbRatio);
    keep(changed.cMeetUpdateAt, all.cMeetUpdateAt, was.cMeetUpdateAt);
    keep(changed.cNearUpdateAt, all.cNearUpdateAt, was.cNearUpdateAt);
    keep(changed.cPriceCondition, all.cPriceCondition, was.cPriceCondition);
    keep(changed.cMarketCapCondition, all.cMarketCapCondition, was.cMarketCapCondition);
    keep(changed.cPeTtmCondition, all.cPeTtmCondition, was.cPeTtmCondition);
    if (!any)
        return std::nullopt;
    return changed;
}

QList<QuoteRefreshOutcome> applyQuoteRefresh(DbConnection& c, const QList<QuoteRefreshItem>& items,
                                             const RefreshSettings& settings,
                                             const std::function<QDateTime()>& now) {
    QList<QuoteRefreshOutcome> out;
    out.reserve(items.size());
    // The rows whose state changed all get the same change time: converted once.
    sqlbind::TimeMemo times;
    // Inside the caller's transaction: the day's messages are read once, at the first stock.
    MeetMessageWriter messages(c, now());
    for (const auto& item : items) {
        StockRefreshInput input = StockItemExt::refreshInput(item.stock);
        input.name = item.quoteName;
        const StockRefreshDecision decision = decideStockRefresh(input, settings);
        messages.write(decision.candidates);
        if (const auto changes = changedRefreshColumns(item, decision))
            StockOps::updateStock(c, *changes);
        out.append({item.stock.id, decision.flags});
    }
    return out;
}

QuoteRefresher::QuoteRefresher(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {
    if (!m_deps.now)
        m_deps.now = [] { return clock::now(); };
}

QCoro::Task<QList<QuoteRefreshOutcome>> QuoteRefresher::refresh(std::shared_ptr<AppDatabase> db,
                                                                QList<SharedStock> stocks) {
    if (stocks.isEmpty() || !m_deps.quotes)
        co_return {};
    if (m_running && m_runningDb.lock() == db) {
        QFuture<QList<QuoteRefreshOutcome>> running = *m_running;
        QList<QuoteRefreshOutcome> joined = co_await running;
        co_return joined;
    }
    QPromise<QList<QuoteRefreshOutcome>> promise;
    promise.start();
    m_running = promise.future();
    m_runningDb = db;
    QList<QuoteRefreshOutcome> outcomes;
    std::exception_ptr failure;
    try {
        auto run = fetchAndApply(std::move(db), std::move(stocks));
        outcomes = co_await run;
    } catch (...) {
        failure = std::current_exception();
    }
    m_running.reset();
    m_runningDb.reset();
    // A refresh that failed has told the user already: who joined it gets nothing to apply.
    promise.addResult(failure ? QList<QuoteRefreshOutcome>() : outcomes);
    promise.finish();
    ++m_finished;
    Q_EMIT finished();
    if (failure)
        std::rethrow_exception(failure);
    co_return outcomes;
}

QCoro::Task<QList<QuoteRefreshOutcome>>
QuoteRefresher::fetchAndApply(std::shared_ptr<AppDatabase> db, QList<SharedStock> stocks) {
    QStringList codes;
    codes.reserve(stocks.size());
    for (const auto& s : stocks)
        codes.append(s->code);
    auto request = m_deps.quotes->requestStockData(codes);
    std::optional<QList<StockTxModel>> quotes = co_await request;
    if (!quotes || quotes->isEmpty())
        co_return {};
    RefreshSettings settings = m_deps.settings ? m_deps.settings() : RefreshSettings{};
    settings.now = m_deps.now();
    // Matching, decisions, checks and writes all run on the database thread.
    const bool large = stocks.size() >= kLargeRefresh;
    auto spent = std::make_shared<SpentInputs>();
    auto job =
        db->runInTransaction([stocks = std::move(stocks), quotes = std::move(*quotes), settings,
                              now = m_deps.now, large, spent](DbConnection& c) mutable {
            // A file of a newer build is only read (the user was told when it opened).
            auto outcomes = c.newerSchemaVersion() > 0
                                ? QList<QuoteRefreshOutcome>()
                                : applyQuoteRefresh(c, matchQuotes(stocks, quotes), settings, now);
            // The quotes and the parsed replies are freed on this thread: a small refresh's here, a
            // large one's later, and then the memory they held goes back to the system instead of
            // staying with the allocator.
            if (large) {
                spent->stocks = std::move(stocks);
                spent->quotes = std::move(quotes);
            }
            stocks = {};
            quotes = {};
            return outcomes;
        });
    const auto release = qScopeGuard([&] {
        if (large)
            releaseLater(db, std::move(spent));
    });
    QList<QuoteRefreshOutcome> outcomes = co_await job;
    for (const auto& o : std::as_const(outcomes)) {
        auto& state = stockItemExtra(o.stockId);
        state.priceCondition = o.flags.price;
        state.marketCapCondition = o.flags.marketCap;
        state.peTtmCondition = o.flags.peTtm;
    }
    co_return outcomes;
}

} // namespace vantora
