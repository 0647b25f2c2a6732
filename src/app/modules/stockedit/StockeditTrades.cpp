#include "modules/stockedit/StockeditTrades.h"
#include "common/database/TradeOps.h"

#include "common/core/Logging.h"
#include "common/core/LxCache.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/DatabaseError.h"
#include "common/database/DatabaseManager.h"
#include "common/extension/StockTradeExt.h"
#include "common/langs/TranslationLibrary.h"
#include "common/widget/StockTradeForm.h"
#include "utils/hud/LxHud.h"

#include <QPointer>

namespace vantora {

namespace {

bool knownFilter(const QString& f) {
    return f == QLatin1String("all") || f == QLatin1String("trade") ||
           f == QLatin1String("history");
}

std::shared_ptr<AppDatabase> databaseOf(DatabaseManager* databases) {
    if (!databases)
        throw DatabaseError(QStringLiteral("Database not initialized"));
    return databases->database();
}

} // namespace

StockeditTradesServices stockeditTradesServices() {
    LxHud* hud = services().get<LxHud>();
    return StockeditTradesServices{
        .databases = services().get<DatabaseManager>(),
        .cache = LxCache::getInstance(),
        .feedback = hud,
        .confirm =
            [hud = QPointer<LxHud>(hud)](const QString& title, std::function<void()> onConfirm) {
                if (hud)
                    hud->showConfirmDialog(QString(), std::move(onConfirm), title,
                                           vantora::tr(QStringLiteral("quxiao")),
                                           vantora::tr(QStringLiteral("queding")));
            },
    };
}

StockeditTrades::StockeditTrades(StockeditTradesServices services, QObject* parent)
    : BaseController(parent)
    , m_services(std::move(services))
    , m_all(new StockTradeListModel(this))
    , m_incomplete(new StockTradeListModel(this))
    , m_completed(new StockTradeListModel(this))
    , m_filtered(new StockTradeListModel(this)) {
    setFeedback(m_services.feedback);
}

StockeditTrades::~StockeditTrades() = default;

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
    const quint64 serial = ++m_loadSerial;
    if (m_stockId <= 0) {
        applyTrades({});
        co_return;
    }
    auto task = databaseOf(m_services.databases)->run(TradeOps::getStockTradesByStockId, m_stockId);
    QList<StockTrade> trades = co_await alive(std::move(task));
    if (serial != m_loadSerial)
        co_return;
    applyTrades(std::move(trades));
}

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
    const std::optional<QString> p = price.isEmpty() ? std::nullopt : std::optional<QString>(price);
    for (StockTradeListModel* m : {m_all, m_incomplete, m_completed, m_filtered})
        m->setCurrentPrice(p);
    Q_EMIT currentPriceChanged();
}

void StockeditTrades::setFilter(const QString& filter) {
    if (!knownFilter(filter))
        return;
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

void StockeditTrades::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void StockeditTrades::save(const QVariantMap& companion, qint64 editedId) {
    // A second press of "Sure" while the first is stored would store the trade twice.
    if (m_saving)
        return;
    launch(saveTask(stockTradesCompanionFromMap(companion), editedId));
}

QCoro::Task<void> StockeditTrades::saveTask(StockTradesCompanion companion, qint64 editedId) {
    if (m_saving)
        co_return;
    const bool hasOpenPrice = companion.openPrice.present() && companion.openPrice.value() &&
                              !companion.openPrice.value()->isEmpty();
    if (!hasOpenPrice) {
        toast(vantora::tr(QStringLiteral("qingshuru")) + vantora::tr(QStringLiteral("kaicang")) +
              vantora::tr(QStringLiteral("jiage")));
        co_return;
    }
    // A new trade belongs to the stored stock; without one there is nothing to add it to.
    if (editedId <= 0 && m_stockId <= 0) {
        qCDebug(lcCore) << "trade not added: the stock is not stored";
        co_return;
    }

    setSaving(true);
    // Cleared also when the write fails; never touched once this object is gone.
    struct Done {
        QPointer<StockeditTrades> self;
        ~Done() {
            if (self)
                self->setSaving(false);
        }
    } done{this};

    auto db = databaseOf(m_services.databases);
    if (editedId > 0) {
        companion.id = editedId;
        if (!companion.stockId.present() || companion.stockId.value() <= 0)
            companion.stockId = m_stockId;
        auto task = db->run(TradeOps::updateStockTrade, companion);
        co_await alive(std::move(task));
    } else {
        companion.id = Value<qint64>::absent();
        companion.stockId = m_stockId;
        auto task = db->run(TradeOps::addStockTrade, companion);
        co_await alive(std::move(task));
    }
    setSaving(false);
    Q_EMIT saved();
    toast(vantora::tr(QStringLiteral("success")));
    co_await alive(loadTrades());
}

void StockeditTrades::deleteTrade(qint64 tradeId) {
    const qsizetype i = indexOfId(m_trades, tradeId);
    if (i < 0)
        return;
    const StockTrade trade = m_trades[i];
    QPointer<StockeditTrades> self(this);
    auto run = [self, trade] {
        if (self)
            self->launch(self->deleteTask(trade));
    };
    if (m_services.confirm)
        m_services.confirm(vantora::tr(QStringLiteral("querengdelete")), run);
    else
        run();
}

QCoro::Task<void> StockeditTrades::deleteTask(StockTrade trade) {
    auto task = databaseOf(m_services.databases)->run(TradeOps::deleteStockTrade, trade);
    co_await alive(std::move(task));
    co_await alive(loadTrades());
}

} // namespace vantora
