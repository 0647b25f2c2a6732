#include "common/database/AppDatabase.h"

#include "common/database/ExtraState.h"

namespace vantora {

namespace {
template <typename R> QList<qint64> idsOf(const QList<R>& rows) {
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const auto& r : rows)
        ids.append(r.id);
    return ids;
}
} // namespace

AppDatabase::AppDatabase(QString path)
    : m_worker(std::make_shared<DbWorker>(std::move(path))) {}

AppDatabase::~AppDatabase() = default;

QCoro::Task<void> AppDatabase::close() {
    QFuture<void> closed = m_worker->close();
    co_await closed;
}

// --- stocks ------------------------------------------------------------------------------------

QCoro::Task<QList<StockItem>> AppDatabase::getStockItemsOnHome(bool byMeet, bool byNear) {
    return run([=](DbConnection& c) { return c.getStockItemsOnHome(byMeet, byNear); });
}

QCoro::Task<QList<StockItem>> AppDatabase::getStockItemsOnHomeWithBuy(bool byMeet, bool byNear) {
    return run([=](DbConnection& c) { return c.getStockItemsOnHomeWithBuy(byMeet, byNear); });
}

QCoro::Task<QList<StockItem>> AppDatabase::getStockItemsOnHomeWithCollect(bool byMeet,
                                                                          bool byNear) {
    return run([=](DbConnection& c) { return c.getStockItemsOnHomeWithCollect(byMeet, byNear); });
}

QCoro::Task<QList<StockItem>> AppDatabase::getStockItemsOnHomeWithDelete(bool byMeet, bool byNear) {
    return run([=](DbConnection& c) { return c.getStockItemsOnHomeWithDelete(byMeet, byNear); });
}

QCoro::Task<std::optional<StockItem>> AppDatabase::getStockItem(QString code) {
    return run([code](DbConnection& c) { return c.getStockItem(code); });
}

QCoro::Task<std::optional<StockItem>> AppDatabase::getStockItemWithTagsByCode(QString code) {
    using Found = std::pair<std::optional<StockItem>, QList<StockItemTag>>;
    auto task = run([code](DbConnection& c) {
        Found found{c.getStockItem(code), {}};
        if (found.first)
            found.second = c.stockTagsOf({found.first->id}).value(found.first->id);
        return found;
    });
    Found found = co_await task;
    if (found.first)
        stockItemExtra(*found.first).tagList = found.second;
    co_return found.first;
}

QCoro::Task<QList<StockItem>> AppDatabase::getStockItemsByIds(QList<qint64> ids) {
    return run([ids](DbConnection& c) { return c.getStockItemsByIds(ids); });
}

QCoro::Task<QList<StockItem>> AppDatabase::getAllStockItems() {
    return run([](DbConnection& c) { return c.getAllStockItems(); });
}

QCoro::Task<QList<StockItem>>
AppDatabase::getStockItemsWithTagsByStockItems(QList<StockItem> stocks) {
    if (stocks.isEmpty())
        co_return QList<StockItem>();
    const QList<qint64> ids = idsOf(stocks);
    auto task = run([ids](DbConnection& c) { return c.stockTagsOf(ids); });
    const QHash<qint64, QList<StockItemTag>> groups = co_await task;
    for (const auto& s : std::as_const(stocks))
        stockItemExtra(s).tagList = groups.value(s.id);
    co_return stocks;
}

QCoro::Task<qint64> AppDatabase::addStock(StockItemsCompanion changes) {
    return run([changes](DbConnection& c) { return c.addStock(changes); });
}

QCoro::Task<void> AppDatabase::addStockOnConflictUpdate(StockItemsCompanion changes) {
    return run([changes](DbConnection& c) { c.addStockOnConflictUpdate(changes); });
}

QCoro::Task<void>
AppDatabase::addStockOnConflictUpdateWithNoUpdateTime(StockItemsCompanion changes) {
    return run([changes](DbConnection& c) { c.addStockOnConflictUpdateWithNoUpdateTime(changes); });
}

QCoro::Task<int> AppDatabase::updateStock(StockItemsCompanion changes) {
    return run([changes](DbConnection& c) { return c.updateStock(changes); });
}

QCoro::Task<bool> AppDatabase::updateStockWithOp(StockItem stock) {
    return run([stock](DbConnection& c) { return c.updateStockWithOp(stock); });
}

QCoro::Task<void> AppDatabase::updateBatchStockWithOp(QList<StockItem> stocks) {
    return run([stocks](DbConnection& c) { c.updateBatchStockWithOp(stocks); });
}

QCoro::Task<int> AppDatabase::updateStockRNote(qint64 id, std::optional<QString> note) {
    return run([id, note](DbConnection& c) { return c.updateStockRNote(id, note); });
}

QCoro::Task<int> AppDatabase::updateStockAlias(qint64 id, std::optional<QString> alias) {
    return run([id, alias](DbConnection& c) { return c.updateStockAlias(id, alias); });
}

QCoro::Task<int> AppDatabase::deleteStock(StockItem stock) {
    return run([stock](DbConnection& c) { return c.deleteStock(stock); });
}

QCoro::Task<int> AppDatabase::deleteStockList(QList<StockItem> stocks) {
    return run([stocks](DbConnection& c) { return c.deleteStockList(stocks); });
}

// --- stock tags and links ----------------------------------------------------------------------

QCoro::Task<QList<StockItemTag>> AppDatabase::getStockItemTags() {
    return run([](DbConnection& c) { return c.getStockItemTags(); });
}

QCoro::Task<std::optional<StockItemTag>> AppDatabase::getStockItemTag(QString name) {
    return run([name](DbConnection& c) { return c.getStockItemTag(name); });
}

QCoro::Task<qint64> AppDatabase::addStockItemTag(StockItemTagsCompanion changes) {
    return run([changes](DbConnection& c) { return c.addStockItemTag(changes); });
}

QCoro::Task<void> AppDatabase::addStockItemTagOnConflictUpdate(StockItemTagsCompanion changes) {
    return run([changes](DbConnection& c) { c.addStockItemTagOnConflictUpdate(changes); });
}

QCoro::Task<int> AppDatabase::deleteStockItemTag(StockItemTag tag) {
    return run([tag](DbConnection& c) { return c.deleteStockItemTag(tag); });
}

QCoro::Task<void> AppDatabase::updateStockItemTagsSortOrder(QList<StockItemTag> tags) {
    return run([tags](DbConnection& c) { c.updateStockItemTagsSortOrder(tags); });
}

QCoro::Task<QList<StockTag>> AppDatabase::getStockTagsByStockItemId(qint64 stockId) {
    return run([stockId](DbConnection& c) { return c.getStockTagsByStockItemId(stockId); });
}

QCoro::Task<void> AppDatabase::updateStockTagsByStockItemId(qint64 stockId,
                                                            QList<StockItemTag> tags) {
    return run([stockId, tags](DbConnection& c) { c.updateStockTagsByStockItemId(stockId, tags); });
}

// --- trades ------------------------------------------------------------------------------------

QCoro::Task<QList<StockTrade>> AppDatabase::getAllStockTrades() {
    return run([](DbConnection& c) { return c.getAllStockTrades(); });
}

QCoro::Task<QList<StockTrade>> AppDatabase::getStockTradesByStockId(qint64 stockId) {
    return run([stockId](DbConnection& c) { return c.getStockTradesByStockId(stockId); });
}

QCoro::Task<qint64> AppDatabase::addStockTrade(StockTradesCompanion changes) {
    return run([changes](DbConnection& c) { return c.addStockTrade(changes); });
}

QCoro::Task<bool> AppDatabase::updateStockTrade(StockTradesCompanion changes) {
    return run([changes](DbConnection& c) { return c.updateStockTrade(changes); });
}

QCoro::Task<int> AppDatabase::deleteStockTrade(StockTrade trade) {
    return run([trade](DbConnection& c) { return c.deleteStockTrade(trade); });
}

} // namespace vantora
