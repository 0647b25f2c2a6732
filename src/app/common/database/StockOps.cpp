// Stocks, stock tags, stock-tag links and trades, on the worker thread.

#include "common/database/StockOps.h"
#include "common/core/Clock.h"
#include "common/database/DbConnection.h"

namespace vantora {

namespace {
const char* timeColumn(bool byMeet, bool byNear) {
    return byMeet ? "\"c_meet_update_at\"" : byNear ? "\"c_near_update_at\"" : "\"update_at\"";
}

bool hasOtherThanCode(const StockItemsCompanion& changes) {
    bool other = false;
    changes.forEachColumn([&](const ColumnInfo&, const auto& v) {
        if (v.present() && static_cast<const void*>(&v) != &changes.code)
            other = true;
    });
    return other;
}

template <typename R> QList<qint64> idsOf(const QList<R>& rows) {
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const auto& r : rows)
        ids.append(r.id);
    return ids;
}
} // namespace

std::string DbConnection::stockListTail(const char* filter, bool byMeet, bool byNear) {
    return std::string("WHERE ") + filter + " ORDER BY \"op_top\" DESC, " +
           timeColumn(byMeet, byNear) + " DESC";
}

const char* DbConnection::homeListFilter(int list) {
    switch (list) {
    case 1:
        return "\"op_buy\" = 1 AND \"op_delete\" = 0";
    case 2:
        return "\"op_collect\" = 1 AND \"op_delete\" = 0";
    case 3:
        return "\"op_delete\" = 1";
    default:
        return "\"op_delete\" = 0";
    }
}

QList<StockItem> DbConnection::stockList(const char* filter, bool byMeet, bool byNear) {
    return select<StockItem>(stockListTail(filter, byMeet, byNear));
}

QList<StockItem> DbConnection::getStockItemsOnHome(bool byMeet, bool byNear) {
    return stockList(homeListFilter(0), byMeet, byNear);
}

QList<StockItem> DbConnection::getStockItemsOnHomeWithBuy(bool byMeet, bool byNear) {
    return stockList(homeListFilter(1), byMeet, byNear);
}

QList<StockItem> DbConnection::getStockItemsOnHomeWithCollect(bool byMeet, bool byNear) {
    return stockList(homeListFilter(2), byMeet, byNear);
}

QList<StockItem> DbConnection::getStockItemsOnHomeWithDelete(bool byMeet, bool byNear) {
    return stockList(homeListFilter(3), byMeet, byNear);
}

void DbConnection::forEachStockOnHome(int list, bool byMeet, bool byNear,
                                      const std::function<void(StockItem&&)>& fn) {
    selectEach<StockItem>(stockListTail(homeListFilter(list), byMeet, byNear), fn);
}

std::optional<StockItem> DbConnection::getStockItem(const QString& code) {
    return selectOne<StockItem>("WHERE \"code\" = ?", code);
}

QList<StockItem> DbConnection::getStockItemsByIds(const QList<qint64>& ids) {
    if (ids.isEmpty())
        return {};
    return select<StockItem>("WHERE \"id\" IN (SELECT value FROM json_each(?))", idList(ids));
}

QList<StockItem> DbConnection::getAllStockItems() {
    return select<StockItem>("");
}

qint64 DbConnection::addStock(const StockItemsCompanion& changes) {
    return insert(changes);
}

void DbConnection::addStockOnConflictUpdate(StockItemsCompanion changes) {
    changes.updateAt = clock::now();
    insertOrUpdate(changes);
}

void DbConnection::addStockOnConflictUpdateWithNoUpdateTime(const StockItemsCompanion& changes) {
    insertOrUpdate(changes);
}

int DbConnection::updateStock(const StockItemsCompanion& changes) {
    if (!changes.code.present())
        throw DatabaseError(QStringLiteral("updateStock: the change set has no code"));
    // The code picks the rows, so writing it back onto them stores nothing new; left in, it
    // would make SQLite rewrite the row's entries in every index on the code and set the matched
    // rows aside before the first write.
    if (hasOtherThanCode(changes)) {
        StockItemsCompanion rest = changes;
        rest.code = Value<QString>::absent();
        return write(rest, "\"code\" = ?", changes.code.value());
    }
    return write(changes, "\"code\" = ?", changes.code.value());
}

bool DbConnection::updateStockWithOp(const StockItem& stock) {
    return replace(stock.toCompanion());
}

void DbConnection::updateBatchStockWithOp(const QList<StockItem>& stocks) {
    transaction([&] {
        for (const auto& s : stocks)
            replace(s.toCompanion());
    });
}

int DbConnection::updateStockRNote(qint64 id, const std::optional<QString>& note) {
    return write(StockItemsCompanion{.updateAt = clock::now(), .rNote = note}, "\"id\" = ?", id);
}

int DbConnection::updateStockAlias(qint64 id, const std::optional<QString>& alias) {
    return write(StockItemsCompanion{.updateAt = clock::now(), .alias = alias}, "\"id\" = ?", id);
}

int DbConnection::deleteStock(const StockItem& stock) {
    return exec("DELETE FROM \"stock_items\" WHERE \"id\" = ?", stock.id);
}

int DbConnection::deleteStockList(const QList<StockItem>& stocks) {
    if (stocks.isEmpty())
        return 0;
    return exec("DELETE FROM \"stock_items\" WHERE \"id\" IN (SELECT value FROM json_each(?))",
                idList(idsOf(stocks)));
}

// --- stock tags and links ----------------------------------------------------------------------

QList<StockItemTag> DbConnection::getStockItemTags() {
    return select<StockItemTag>("ORDER BY \"sort_order\" ASC, \"id\" ASC");
}

std::optional<StockItemTag> DbConnection::getStockItemTag(const QString& name) {
    // Tag names are not unique in the file; the first match by id stands for the name.
    const auto rows = select<StockItemTag>("WHERE \"name\" = ? ORDER BY \"id\"", name);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

qint64 DbConnection::addStockItemTag(const StockItemTagsCompanion& changes) {
    return insert(changes);
}

void DbConnection::addStockItemTagOnConflictUpdate(const StockItemTagsCompanion& changes) {
    insertOrUpdate(changes);
}

int DbConnection::deleteStockItemTag(const StockItemTag& tag) {
    return exec("DELETE FROM \"stock_item_tags\" WHERE \"id\" = ?", tag.id);
}

void DbConnection::updateStockItemTagsSortOrder(const QList<StockItemTag>& tags) {
    transaction([&] {
        for (qsizetype i = 0; i < tags.size(); ++i)
            exec("UPDATE \"stock_item_tags\" SET \"sort_order\" = ? WHERE \"id\" = ?", qint64(i),
                 tags[i].id);
    });
}

QList<StockTag> DbConnection::getStockTagsByStockItemId(qint64 stockId) {
    return select<StockTag>("WHERE \"stock_id\" = ?", stockId);
}

void DbConnection::updateStockTagsByStockItemId(qint64 stockId, const QList<StockItemTag>& tags) {
    transaction([&] {
        exec("DELETE FROM \"stock_tags\" WHERE \"stock_id\" = ?", stockId);
        for (const auto& tag : tags)
            insert(stockTagsInsert(stockId, tag.id));
    });
}

namespace {
constexpr const char* kStockTagsJoin = "SELECT l.\"stock_id\", t.\"id\", t.\"name\", "
                                       "t.\"sort_order\" FROM \"stock_item_tags\" t INNER JOIN "
                                       "\"stock_tags\" l ON l.\"tag_id\" = t.\"id\"";

QHash<qint64, QList<StockItemTag>> groupTags(SQLite::Statement& st) {
    QHash<qint64, QList<StockItemTag>> groups;
    while (st.executeStep()) {
        StockItemTag tag;
        sqlbind::read(st.getColumn(1), tag.id);
        sqlbind::read(st.getColumn(2), tag.name);
        sqlbind::read(st.getColumn(3), tag.sortOrder);
        groups[st.getColumn(0).getInt64()].append(tag);
    }
    st.tryReset();
    return groups;
}
} // namespace

QHash<qint64, QList<StockItemTag>> DbConnection::stockTagsOfAll() {
    return groupTags(prepare(kStockTagsJoin));
}

QHash<qint64, QList<StockItemTag>> DbConnection::stockTagsOf(const QList<qint64>& stockIds) {
    if (stockIds.isEmpty())
        return {};
    auto& st = prepare(std::string(kStockTagsJoin) +
                       " WHERE l.\"stock_id\" IN (SELECT value FROM json_each(?))");
    st.bind(1, idList(stockIds));
    return groupTags(st);
}

// --- trades ------------------------------------------------------------------------------------

namespace {
constexpr const char* kTradeOrder = " ORDER BY \"trade_date\" DESC NULLS LAST, \"created_at\" DESC";
}

QList<StockTrade> DbConnection::getAllStockTrades() {
    return select<StockTrade>(kTradeOrder);
}

QList<StockTrade> DbConnection::getStockTradesByStockId(qint64 stockId) {
    return select<StockTrade>(std::string("WHERE \"stock_id\" = ?") + kTradeOrder, stockId);
}

qint64 DbConnection::addStockTrade(const StockTradesCompanion& changes) {
    return insert(changes);
}

bool DbConnection::updateStockTrade(const StockTradesCompanion& changes) {
    return replace(changes);
}

int DbConnection::deleteStockTrade(const StockTrade& trade) {
    return exec("DELETE FROM \"stock_trades\" WHERE \"id\" = ?", trade.id);
}

// --- the editor's toggles ----------------------------------------------------------------------

namespace {
template <typename F> bool changeStock(DbConnection& c, qint64 stockId, F change) {
    return c.transaction([&] {
        const QList<StockItem> rows = c.getStockItemsByIds({stockId});
        if (rows.isEmpty())
            return false;
        StockItem row = rows.first();
        change(row);
        return c.updateStockWithOp(row);
    });
}
} // namespace

bool StockOps::toggleOpBuy(DbConnection& c, qint64 stockId) {
    return changeStock(c, stockId, [](StockItem& row) { row.opBuy = !row.opBuy; });
}

bool StockOps::toggleOpCollect(DbConnection& c, qint64 stockId) {
    return changeStock(c, stockId, [](StockItem& row) { row.opCollect = !row.opCollect; });
}

bool StockOps::setOpDelete(DbConnection& c, qint64 stockId, bool deleted) {
    return changeStock(c, stockId, [deleted](StockItem& row) { row.opDelete = deleted; });
}

bool StockOps::toggleHoldStatus(DbConnection& c, qint64 stockId, qint64 status) {
    return changeStock(c, stockId, [status](StockItem& row) {
        row.rHoldStatus = row.rHoldStatus == status ? 0 : status;
    });
}

} // namespace vantora
