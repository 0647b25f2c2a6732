/*
 * Holds the trades of one stock, splits them into open and completed ones, and feeds four list
 * models from them. Fresh reads go through loadTrades to applyTrades, which rebuilds the lists;
 * saving and deleting write first and then read again instead of patching the lists. The load
 * serial settles which of several overlapping reads counts, and m_saving keeps a second save out.
 * Changing the filter or the price only updates the models and reads nothing from the database.
 */
#include "modules/stockedit/StockeditTrades.h"
#include "common/database/TradeOps.h"

#include "common/core/Logging.h"
#include "common/core/LxCache.h"
#include "common/database/DatabaseError.h"
#include "common/database/DatabaseManager.h"
#include "common/extension/StockTradeExt.h"
#include "common/langs/TranslationLibrary.h"
#include "common/widget/StockTradeForm.h"

namespace vantora {

namespace {

// Guards both ways in, the setter's argument and the cached text, so m_filter holds one of these
// three values.
bool knownFilter(const QString& f) {
    return f == QLatin1String("all") || f == QLatin1String("trade") ||
           f == QLatin1String("history");
}

} // namespace

// The models are children of this object and are deleted with it. The body reads m_services
// because the parameter has been moved from.
StockeditTrades::StockeditTrades(StockeditTradesServices services, QObject* parent)
    : BaseController(parent)
    , m_services(std::move(services))
    , m_all(new StockTradeListModel(this))
    , m_incomplete(new StockTradeListModel(this))
    , m_completed(new StockTradeListModel(this))
    , m_filtered(new StockTradeListModel(this))
    , m_saving([this] { Q_EMIT savingChanged(); }) {
    setFeedback(m_services.feedback);
    setDatabases(m_services.databases);
}

StockeditTrades::~StockeditTrades() = default;

// Reloads even for the same id, so taking the same stock's record again refreshes its trades; only
// the signal depends on a change.
void StockeditTrades::setStockId(qint64 stockId) {
    if (stockId != m_stockId) {
        m_stockId = stockId;
        Q_EMIT stockIdChanged();
    }
    reload();
}

void StockeditTrades::reload() {
    launch(loadTrades());
}

QCoro::Task<void> StockeditTrades::loadTrades() {
    // Raised before the id check, so switching to no stock also outdates a read still running.
    // With reads 1 and 2 under way, a late end of read 1 finds the serial at 2 and is dropped.
    const quint64 serial = ++m_loadSerial;
    if (m_stockId <= 0) {
        applyTrades({});
        co_return;
    }
    auto task = database()->run(TradeOps::getStockTradesByStockId, m_stockId);
    QList<StockTrade> trades = co_await alive(std::move(task));
    if (serial != m_loadSerial)
        co_return;
    applyTrades(std::move(trades));
}

// Both partial lists must be filled before deriveFiltered, which picks one of them, and the
// signals come last so that listeners find lists and models in step.
void StockeditTrades::applyTrades(QList<StockTrade> trades) {
    m_trades = std::move(trades);
    m_incompleteList.clear();
    m_completedList.clear();
    for (const StockTrade& t : std::as_const(m_trades))
        (StockTradeExt::isCompleted(t) ? m_completedList : m_incompleteList).append(t);
    m_all->setTrades(m_trades);
    m_incomplete->setTrades(m_incompleteList);
    m_completed->setTrades(m_completedList);
    deriveFiltered();
    Q_EMIT tradesChanged();
    Q_EMIT loaded();
}

void StockeditTrades::deriveFiltered() {
    if (m_filter == QLatin1String("all"))
        m_filtered->setTrades(m_trades);
    else if (m_filter == QLatin1String("history"))
        m_filtered->setTrades(m_completedList);
    else
        m_filtered->setTrades(m_incompleteList);
}

void StockeditTrades::setCurrentPrice(const QString& price) {
    if (price == m_currentPrice)
        return;
    m_currentPrice = price;
    // An empty price is passed on as no price rather than as empty text.
    const std::optional<QString> p = price.isEmpty() ? std::nullopt : std::optional<QString>(price);
    for (StockTradeListModel* m : {m_all, m_incomplete, m_completed, m_filtered})
        m->setCurrentPrice(p);
    Q_EMIT currentPriceChanged();
}

void StockeditTrades::setFilter(const QString& filter) {
    if (!knownFilter(filter))
        return;
    // Written before the comparison below, so the choice reaches the cache even when it equals the
    // current filter.
    if (m_services.cache)
        m_services.cache->set(QLatin1String(kFilterKey), filter);
    if (filter == m_filter)
        return;
    m_filter = filter;
    deriveFiltered();
    Q_EMIT filterChanged();
}

QString StockeditTrades::storedFilter() const {
    const auto stored =
        m_services.cache ? m_services.cache->getString(QLatin1String(kFilterKey)) : std::nullopt;
    return stored && knownFilter(*stored) ? *stored : QStringLiteral("trade");
}

// Takes the cached filter without writing it back.
void StockeditTrades::restoreFilter() {
    const QString f = storedFilter();
    if (f == m_filter)
        return;
    m_filter = f;
    deriveFiltered();
    Q_EMIT filterChanged();
}

QVariantMap StockeditTrades::tradeMap(qint64 tradeId) const {
    const qsizetype i = indexOfId(m_trades, tradeId);
    return i < 0 ? QVariantMap() : stockTradeToMap(m_trades[i]);
}

void StockeditTrades::save(const QVariantMap& companion, qint64 editedId) {
    // A second press of "Sure" while the first is stored would store the trade twice.
    if (m_saving.isSet())
        return;
    launch(saveTask(stockTradesCompanionFromMap(companion), editedId));
}

// Checks the flag again because this task is public and can be started without save().
QCoro::Task<void> StockeditTrades::saveTask(StockTradesCompanion companion, qint64 editedId) {
    if (m_saving.isSet())
        co_return;
    // Three layers are tested: the field is set, it is not null, and its text is not empty.
    const bool hasOpenPrice = companion.openPrice.present() && companion.openPrice.value() &&
                              !companion.openPrice.value()->isEmpty();
    if (!hasOpenPrice) {
        toastKeys({"qingshuru", "kaicang", "jiage"});
        co_return;
    }
    // A new trade belongs to the stored stock; without one there is nothing to add it to.
    if (editedId <= 0 && m_stockId <= 0) {
        qCDebug(lcCore) << "trade not added: the stock is not stored";
        co_return;
    }

    // Cleared also when the write fails; never touched once this object is gone.
    auto saving = m_saving.tryHold();

    auto db = database();
    // An open trade closed in full leaves the open trades: the user is told where it went.
    const bool wasOpen = editedId > 0 && indexOfId(m_incompleteList, editedId) >= 0;
    if (editedId > 0) {
        companion.id = editedId;
        // An edit that carries no valid stock id is tied to the stock open here.
        if (!companion.stockId.present() || companion.stockId.value() <= 0)
            companion.stockId = m_stockId;
        auto task = db->run(TradeOps::updateStockTrade, companion);
        co_await alive(std::move(task));
    } else {
        // A new trade carries no id of its own, whatever the map contained.
        companion.id = Value<qint64>::absent();
        companion.stockId = m_stockId;
        auto task = db->run(TradeOps::addStockTrade, companion);
        co_await alive(std::move(task));
    }
    // Released before saved() so that listeners already see saving as false; the reload is no
    // longer covered by the flag.
    saving->release();
    Q_EMIT saved();
    if (!wasOpen)
        toastKeys({"success"});
    co_await alive(loadTrades());
    // Only the reloaded lists tell whether the edit closed the trade. If trade 7 was open and is
    // now in m_completedList, the closing message with three keys' worth of count 3 is shown,
    // otherwise success with 2.
    if (wasOpen)
        toastKeys({indexOfId(m_completedList, editedId) >= 0 ? "jiaoyiyipingcang" : "success"},
                  indexOfId(m_completedList, editedId) >= 0 ? 3 : 2);
}

void StockeditTrades::deleteTrade(qint64 tradeId) {
    const qsizetype i = indexOfId(m_trades, tradeId);
    if (i < 0)
        return;
    // The trade is passed by value, so a reload that replaces m_trades while the question is open
    // does not change what gets deleted.
    launch(askThenDelete(m_trades[i]));
}

QCoro::Task<void> StockeditTrades::askThenDelete(StockTrade trade) {
    auto asking = alive(confirm(vantora::tr(QStringLiteral("querengdelete"))));
    if (co_await asking == Answer::Confirmed)
        co_await deleteTask(std::move(trade));
}

QCoro::Task<void> StockeditTrades::deleteTask(StockTrade trade) {
    auto task = database()->run(TradeOps::deleteStockTrade, trade);
    co_await alive(std::move(task));
    co_await alive(loadTrades());
}

} // namespace vantora
