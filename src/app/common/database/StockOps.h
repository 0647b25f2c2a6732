#pragma once

// Operations on stocks and their tags, on the worker thread: each takes the connection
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

#include "common/database/AppDatabase.h"
#include "common/database/DbConnection.h"
#include "common/database/Records.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vantora::StockOps {

// --- stocks --------------------------------------------------------------------------------------
QList<StockItem> getStockItemsOnHome(DbConnection& c, bool byMeet, bool byNear);
QList<StockItem> getStockItemsOnHomeWithBuy(DbConnection& c, bool byMeet, bool byNear);
QList<StockItem> getStockItemsOnHomeWithCollect(DbConnection& c, bool byMeet, bool byNear);
QList<StockItem> getStockItemsOnHomeWithDelete(DbConnection& c, bool byMeet, bool byNear);
// The rows of one of the four lists above (0 all, 1 held, 2 collected, 3 deleted), in the
// same order, one at a time.
void forEachStockOnHome(DbConnection& c, int list, bool byMeet, bool byNear,
                        const std::function<void(StockItem&&)>& fn);
// The first `limit` rows of such a list ordered first by the edit time or the code (rows equal
// there keep the list's order), the way a stable sort of the whole list by that key would
// start.
enum class HomeHeadKey { EditTime, Code };
QList<StockItem> firstStocksOnHome(DbConnection& c, int list, bool byMeet, bool byNear,
                                   HomeHeadKey key, bool ascending, int limit);
std::optional<StockItem> getStockItem(DbConnection& c, const QString& code);
QList<StockItem> getStockItemsByIds(DbConnection& c, const QList<qint64>& ids);
QList<StockItem> getAllStockItems(DbConnection& c);
qint64 addStock(DbConnection& c, const StockItemsCompanion& changes);
void addStockOnConflictUpdate(DbConnection& c, StockItemsCompanion changes);
void addStockOnConflictUpdateWithNoUpdateTime(DbConnection& c, const StockItemsCompanion& changes);
int updateStock(DbConnection& c, const StockItemsCompanion& changes);
bool updateStockWithOp(DbConnection& c, const StockItem& stock);
void updateBatchStockWithOp(DbConnection& c, const QList<StockItem>& stocks);
int updateStockRNote(DbConnection& c, qint64 id, const std::optional<QString>& note);
int updateStockAlias(DbConnection& c, qint64 id, const std::optional<QString>& alias);
int deleteStock(DbConnection& c, const StockItem& stock);
int deleteStockList(DbConnection& c, const QList<StockItem>& stocks);

// --- stock tags and links ------------------------------------------------------------------------
QList<StockItemTag> getStockItemTags(DbConnection& c);
std::optional<StockItemTag> getStockItemTag(DbConnection& c, const QString& name);
qint64 addStockItemTag(DbConnection& c, const StockItemTagsCompanion& changes);
void addStockItemTagOnConflictUpdate(DbConnection& c, const StockItemTagsCompanion& changes);
int deleteStockItemTag(DbConnection& c, const StockItemTag& tag);
void updateStockItemTagsSortOrder(DbConnection& c, const QList<StockItemTag>& tags);
QList<StockTag> getStockTagsByStockItemId(DbConnection& c, qint64 stockId);
void updateStockTagsByStockItemId(DbConnection& c, qint64 stockId, const QList<StockItemTag>& tags);
// The tags of each stock (inner join: links to missing tags drop out), grouped by stock id.
QHash<qint64, QList<StockItemTag>> stockTagsOf(DbConnection& c, const QList<qint64>& stockIds);
// The same for every stock that has tags.
QHash<qint64, QList<StockItemTag>> stockTagsOfAll(DbConnection& c);

// --- the editor's toggles ------------------------------------------------------------------------
// Each reads the row, changes one column and writes the row back in one transaction, so every
// other column keeps what the file holds at that moment. False when there is no row with that id.
bool toggleOpBuy(DbConnection& c, qint64 stockId);
bool toggleOpCollect(DbConnection& c, qint64 stockId);
bool setOpDelete(DbConnection& c, qint64 stockId, bool deleted);
// Sets the hold status to `status`, or back to none when it is `status` already.
bool toggleHoldStatus(DbConnection& c, qint64 stockId, qint64 status);

// --- with the side state, on the UI thread -------------------------------------------------------
// `db` only issues the job; the rows come back with their tags in their side state.
// The stock of `code`, in one job.
QCoro::Task<std::optional<StockItem>> getStockItemWithTagsByCode(AppDatabase& db, QString code);
// The stocks, in one job.
QCoro::Task<QList<StockItem>> getStockItemsWithTagsByStockItems(AppDatabase& db,
                                                                QList<StockItem> stocks);

} // namespace vantora::StockOps
