// Stocks, stock tags and stock-tag links, on the worker thread.

#include "common/database/StockOps.h"
#include "common/core/Clock.h"
#include "common/database/DbConnection.h"
#include "common/database/ExtraState.h"

#include <algorithm>

namespace vantora {

namespace {
// When both flags are set, byMeet wins; with neither, the list goes by the edit time. The names
// come back already quoted, ready to be joined into SQL text.
const char* timeColumn(bool byMeet, bool byNear) {
    return byMeet ? "\"c_meet_update_at\"" : byNear ? "\"c_near_update_at\"" : "\"update_at\"";
}

// Tells whether the change set would write anything besides the code. The code is recognised by
// address, cast to void pointers because the columns have different value types. This depends on
// forEachColumn handing out the members of `changes` themselves: a copy would have another
// address, and the code would then count as a further column.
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

// The list's own order; rows equal in it by id, so that every read gives one order.
std::string listOrder(bool byMeet, bool byNear) {
    // Leaves out the ORDER BY keyword so that firstStocksOnHome can put its own key in front. With
    // byMeet set the text is "op_top" DESC, "c_meet_update_at" DESC, "id".
    return std::string("\"op_top\" DESC, ") + timeColumn(byMeet, byNear) + " DESC, \"id\"";
}

// The filter is pasted into the statement, not bound, so it has to be fixed SQL such as
// homeListFilter returns; values belong in bound parameters.
std::string stockListTail(const char* filter, bool byMeet, bool byNear) {
    return std::string("WHERE ") + filter + " ORDER BY " + listOrder(byMeet, byNear);
}

// Lists 0 to 2 leave out stocks marked op_delete, so a bought stock that is then marked moves from
// list 1 to list 3. A number outside 1 to 3 gives the same rows as list 0.
const char* homeListFilter(int list) {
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

QList<StockItem> stockList(DbConnection& c, const char* filter, bool byMeet, bool byNear) {
    return c.select<StockItem>(stockListTail(filter, byMeet, byNear));
}
} // namespace

QList<StockItem> StockOps::getStockItemsOnHome(DbConnection& c, bool byMeet, bool byNear) {
    return stockList(c, homeListFilter(0), byMeet, byNear);
}

QList<StockItem> StockOps::getStockItemsOnHomeWithBuy(DbConnection& c, bool byMeet, bool byNear) {
    return stockList(c, homeListFilter(1), byMeet, byNear);
}

QList<StockItem> StockOps::getStockItemsOnHomeWithCollect(DbConnection& c, bool byMeet,
                                                          bool byNear) {
    return stockList(c, homeListFilter(2), byMeet, byNear);
}

QList<StockItem> StockOps::getStockItemsOnHomeWithDelete(DbConnection& c, bool byMeet,
                                                         bool byNear) {
    return stockList(c, homeListFilter(3), byMeet, byNear);
}

// Uses the same statement tail as the list getters, which is what keeps the two orders equal. Each
// row is handed over as an rvalue, so `fn` may move from it.
void StockOps::forEachStockOnHome(DbConnection& c, int list, bool byMeet, bool byNear,
                                  const std::function<void(StockItem&&)>& fn) {
    c.selectEach<StockItem>(stockListTail(homeListFilter(list), byMeet, byNear), fn);
}

QList<StockItem> StockOps::firstStocksOnHome(DbConnection& c, int list, bool byMeet, bool byNear,
                                             HomeHeadKey key, bool ascending, int limit) {
    // Stored times are whole seconds, so their order is the order of their instants.
    const char* column = key == HomeHeadKey::Code ? "\"code\"" : "\"update_at\"";
    // For list 1 by code, ascending, the tail reads WHERE "op_buy" = 1 AND "op_delete" = 0 ORDER
    // BY "code" ASC, followed by the list's own order and the limit. SQLite takes a negative LIMIT
    // as no limit at all, so a negative value is raised to 0 and yields no rows.
    return c.select<StockItem>(std::string("WHERE ") + homeListFilter(list) + " ORDER BY " +
                                   column + (ascending ? " ASC, " : " DESC, ") +
                                   listOrder(byMeet, byNear) + " LIMIT ?",
                               qint64(std::max(limit, 0)));
}

// The code is the sole condition, so a stock marked op_delete is found as well.
std::optional<StockItem> StockOps::getStockItem(DbConnection& c, const QString& code) {
    return c.selectOne<StockItem>("WHERE \"code\" = ?", code);
}

QList<StockItem> StockOps::getStockItemsByIds(DbConnection& c, const QList<qint64>& ids) {
    if (ids.isEmpty())
        return {};
    // The ids travel as one JSON array in a single parameter, so the SQL text stays the same
    // however many there are. IN tests membership: an id given twice yields its row once, an
    // unknown id yields nothing, and the rows do not follow the order of `ids`.
    return c.select<StockItem>("WHERE \"id\" IN (SELECT value FROM json_each(?))",
                               DbConnection::idList(ids));
}

QList<StockItem> StockOps::getAllStockItems(DbConnection& c) {
    return c.select<StockItem>("");
}

qint64 StockOps::addStock(DbConnection& c, const StockItemsCompanion& changes) {
    return c.insert(changes);
}

// `changes` is taken by value so that the time can be stamped on a copy; an updateAt set by the
// caller is overwritten.
void StockOps::addStockOnConflictUpdate(DbConnection& c, StockItemsCompanion changes) {
    changes.updateAt = clock::now();
    c.insertOrUpdate(changes);
}

void StockOps::addStockOnConflictUpdateWithNoUpdateTime(DbConnection& c,
                                                        const StockItemsCompanion& changes) {
    c.insertOrUpdate(changes);
}

int StockOps::updateStock(DbConnection& c, const StockItemsCompanion& changes) {
    // Without a code there is nothing to pick rows by, so this throws before any write.
    if (!changes.code.present())
        throw DatabaseError(QStringLiteral("updateStock: the change set has no code"));
    // The code picks the rows, so writing it back onto them stores nothing new; left in, it
    // would make SQLite rewrite the row's entries in every index on the code and set the matched
    // rows aside before the first write.
    if (hasOtherThanCode(changes)) {
        // The condition below still reads the code from `changes`, because `rest` no longer has
        // one.
        StockItemsCompanion rest = changes;
        rest.code = Value<QString>::absent();
        return c.write(rest, "\"code\" = ?", changes.code.value());
    }
    // The code is the one column present here. Taking it out would leave the UPDATE nothing to
    // set, so it is written back as it is.
    return c.write(changes, "\"code\" = ?", changes.code.value());
}

// Works from a whole record, not a change set, so a record read earlier can carry old values back
// into the file. changeStock avoids that by reading and writing in one transaction.
bool StockOps::updateStockWithOp(DbConnection& c, const StockItem& stock) {
    return c.replace(stock.toCompanion());
}

// One transaction covers the batch, so a failure part-way does not leave half of it written. The
// result of each replace is dropped, unlike in updateStockWithOp.
void StockOps::updateBatchStockWithOp(DbConnection& c, const QList<StockItem>& stocks) {
    c.transaction([&] {
        for (const auto& s : stocks)
            c.replace(s.toCompanion());
    });
}

// Stamps update_at in the same write, so the edit also moves the stock in lists ordered by that
// time.
int StockOps::updateStockRNote(DbConnection& c, qint64 id, const std::optional<QString>& note) {
    return c.write(StockItemsCompanion{.updateAt = clock::now(), .rNote = note}, "\"id\" = ?", id);
}

int StockOps::updateStockAlias(DbConnection& c, qint64 id, const std::optional<QString>& alias) {
    return c.write(StockItemsCompanion{.updateAt = clock::now(), .alias = alias}, "\"id\" = ?", id);
}

// Removes the row itself, whereas setOpDelete just marks it. The references to stock_items are
// declared without an ON DELETE action, so linked rows are not deleted along with it.
int StockOps::deleteStock(DbConnection& c, const StockItem& stock) {
    return c.exec("DELETE FROM \"stock_items\" WHERE \"id\" = ?", stock.id);
}

int StockOps::deleteStockList(DbConnection& c, const QList<StockItem>& stocks) {
    if (stocks.isEmpty())
        return 0;
    return c.exec("DELETE FROM \"stock_items\" WHERE \"id\" IN (SELECT value FROM json_each(?))",
                  DbConnection::idList(idsOf(stocks)));
}

// --- stock tags and links ----------------------------------------------------------------------

QList<StockItemTag> StockOps::getStockItemTags(DbConnection& c) {
    return c.select<StockItemTag>("ORDER BY \"sort_order\" ASC, \"id\" ASC");
}

std::optional<StockItemTag> StockOps::getStockItemTag(DbConnection& c, const QString& name) {
    // Tag names are not unique in the file; the first match by id stands for the name.
    const auto rows = c.select<StockItemTag>("WHERE \"name\" = ? ORDER BY \"id\"", name);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

qint64 StockOps::addStockItemTag(DbConnection& c, const StockItemTagsCompanion& changes) {
    return c.insert(changes);
}

void StockOps::addStockItemTagOnConflictUpdate(DbConnection& c,
                                               const StockItemTagsCompanion& changes) {
    c.insertOrUpdate(changes);
}

int StockOps::deleteStockItemTag(DbConnection& c, const StockItemTag& tag) {
    return c.exec("DELETE FROM \"stock_item_tags\" WHERE \"id\" = ?", tag.id);
}

// A tag's position becomes its sort_order: ids 7, 3, 9 get 0, 1, 2. Tags missing from the list
// keep their old number and may tie with a new one; getStockItemTags then goes by id.
void StockOps::updateStockItemTagsSortOrder(DbConnection& c, const QList<StockItemTag>& tags) {
    c.transaction([&] {
        for (qsizetype i = 0; i < tags.size(); ++i)
            c.exec("UPDATE \"stock_item_tags\" SET \"sort_order\" = ? WHERE \"id\" = ?", qint64(i),
                   tags[i].id);
    });
}

QList<StockTag> StockOps::getStockTagsByStockItemId(DbConnection& c, qint64 stockId) {
    return c.select<StockTag>("WHERE \"stock_id\" = ?", stockId);
}

void StockOps::updateStockTagsByStockItemId(DbConnection& c, qint64 stockId,
                                            const QList<StockItemTag>& tags) {
    c.transaction([&] {
        // The old links must go before the new ones are inserted, or the delete would take both.
        // An empty `tags` leaves the stock without links.
        c.exec("DELETE FROM \"stock_tags\" WHERE \"stock_id\" = ?", stockId);
        for (const auto& tag : tags)
            c.insert(stockTagsInsert(stockId, tag.id));
    });
}

namespace {
// groupTags reads these columns by position, so the two must change together. The text ends
// without a WHERE so that stockTagsOf can append one.
constexpr const char* kStockTagsJoin = "SELECT l.\"stock_id\", t.\"id\", t.\"name\", "
                                       "t.\"sort_order\" FROM \"stock_item_tags\" t INNER JOIN "
                                       "\"stock_tags\" l ON l.\"tag_id\" = t.\"id\"";

// Rows with stock and tag ids (5, 1), (5, 3), (8, 1) become 5 with tags 1 and 3, and 8 with tag 1.
// A stock without tags gets no entry, so callers look it up with value(), which then gives an
// empty list.
QHash<qint64, QList<StockItemTag>> groupTags(SQLite::Statement& st) {
    QHash<qint64, QList<StockItemTag>> groups;
    while (st.executeStep()) {
        StockItemTag tag;
        sqlbind::read(st.getColumn(1), tag.id);
        sqlbind::read(st.getColumn(2), tag.name);
        sqlbind::read(st.getColumn(3), tag.sortOrder);
        groups[st.getColumn(0).getInt64()].append(tag);
    }
    // A statement stepped to its end has to be reset before it can run again; tryReset reports an
    // error by its return code instead of throwing.
    st.tryReset();
    return groups;
}
} // namespace

QHash<qint64, QList<StockItemTag>> StockOps::stockTagsOfAll(DbConnection& c) {
    return groupTags(c.prepare(kStockTagsJoin));
}

QHash<qint64, QList<StockItemTag>> StockOps::stockTagsOf(DbConnection& c,
                                                         const QList<qint64>& stockIds) {
    if (stockIds.isEmpty())
        return {};
    auto& st = c.prepare(std::string(kStockTagsJoin) +
                         " WHERE l.\"stock_id\" IN (SELECT value FROM json_each(?))");
    // Parameters count from 1, while the columns in groupTags count from 0.
    st.bind(1, DbConnection::idList(stockIds));
    return groupTags(st);
}

// --- the editor's toggles ----------------------------------------------------------------------

namespace {
// Runs `change` on a freshly read copy of the row and writes that copy back. Nothing here stamps
// update_at, so a toggle does not count as an edit.
template <typename F> bool changeStock(DbConnection& c, qint64 stockId, F change) {
    return c.transaction([&] {
        const QList<StockItem> rows = StockOps::getStockItemsByIds(c, {stockId});
        if (rows.isEmpty())
            return false;
        StockItem row = rows.first();
        change(row);
        return StockOps::updateStockWithOp(c, row);
    });
}
} // namespace

bool StockOps::toggleOpBuy(DbConnection& c, qint64 stockId) {
    return changeStock(c, stockId, [](StockItem& row) { row.opBuy = !row.opBuy; });
}

bool StockOps::toggleOpCollect(DbConnection& c, qint64 stockId) {
    return changeStock(c, stockId, [](StockItem& row) { row.opCollect = !row.opCollect; });
}

// Takes the wanted state instead of flipping it, so a repeated call leaves the same result.
bool StockOps::setOpDelete(DbConnection& c, qint64 stockId, bool deleted) {
    return changeStock(c, stockId, [deleted](StockItem& row) { row.opDelete = deleted; });
}

bool StockOps::toggleHoldStatus(DbConnection& c, qint64 stockId, qint64 status) {
    return changeStock(c, stockId, [status](StockItem& row) {
        // With status 2, a row holding 2 goes to 0 and a row holding 1 goes to 2.
        row.rHoldStatus = row.rHoldStatus == status ? 0 : status;
    });
}

// --- with the side state, on the UI thread -----------------------------------------------------

QCoro::Task<std::optional<StockItem>> StockOps::getStockItemWithTagsByCode(AppDatabase& db,
                                                                           QString code) {
    using Found = std::pair<std::optional<StockItem>, QList<StockItemTag>>;
    // The job holds its own copy of the code, as it runs on another thread. Stock and tags are
    // read in the same job.
    auto task = db.run([code](DbConnection& c) {
        Found found{getStockItem(c, code), {}};
        if (found.first)
            found.second = stockTagsOf(c, {found.first->id}).value(found.first->id);
        return found;
    });
    Found found = co_await task;
    // The side state is filled after the await, back on the UI thread, and not inside the job.
    if (found.first)
        stockItemExtra(*found.first).tagList = found.second;
    co_return found.first;
}

QCoro::Task<QList<StockItem>> StockOps::getStockItemsWithTagsByStockItems(AppDatabase& db,
                                                                          QList<StockItem> stocks) {
    if (stocks.isEmpty())
        co_return QList<StockItem>();
    auto task = db.run(stockTagsOf, idsOf(stocks));
    const QHash<qint64, QList<StockItemTag>> groups = co_await task;
    // The given records are returned in their order, not read again. A stock without tags gets an
    // empty list, which replaces any tags its side state held before.
    for (const auto& s : std::as_const(stocks))
        stockItemExtra(s).tagList = groups.value(s.id);
    co_return stocks;
}

} // namespace vantora
