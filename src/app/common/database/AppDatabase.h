#pragma once

// The database object over one file. Creating it touches no file: the first operation opens the
// file (creating it, or upgrading an older schema) on the object's own worker thread. Every
// operation is queued on that thread and runs in the order issued, so a read issued after a
// write sees the write even when nobody awaited the write. Failures arrive at co_await as
// DatabaseError.
//
//     QCoro::Task<> HomestockController::getDatas()
//     {
//         auto db = services().get<DatabaseManager>()->database(); // throws when not initialized
//         auto task = db->getStockItemsOnHome(false, false);
//         QList<StockItem> rows = co_await task;
//         auto withTags = db->getStockItemsWithTagsByStockItems(rows);
//         rows = co_await withTags;
//         ...
//     }
//
// Many writes and reads in one round trip and one transaction:
//
//     auto task = db->runInTransaction([changes](DbConnection& c) {
//         for (const auto& row : changes) c.updateStock(row);
//     });
//     co_await task;
//
// Tasks start at once; a task that nobody awaits still runs to the end.

#include "common/database/DbConnection.h"
#include "common/database/DbWorker.h"
#include "common/database/Records.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <type_traits>

namespace vantora {

class AppDatabase {
public:
    explicit AppDatabase(QString path);
    // Finishes the queued work and closes the file.
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    static constexpr int schemaVersion = 13;

    QString path() const { return m_worker->path(); }

    // Closes the file after every operation already issued; later operations fail.
    QCoro::Task<void> close();
    bool isClosed() const { return m_worker->isClosed(); }

    // Runs fn(DbConnection&, args...) on the worker thread, as one queued job: a lambda, or an
    // operation of an ops header with its arguments (kept by value until the job runs).
    //
    //     auto task = db->run(StockOps::toggleOpBuy, stockId);
    template <typename F, typename... A>
    auto run(F fn, A... args) -> QCoro::Task<std::invoke_result_t<F, DbConnection&, A&...>> {
        using R = std::invoke_result_t<F, DbConnection&, A&...>;
        QFuture<R> future = submit(std::move(fn), std::move(args)...);
        if constexpr (std::is_void_v<R>)
            co_await future;
        else
            co_return co_await future;
    }

    // The same, handing back the job's future: for a read started before anyone waits for it.
    template <typename F, typename... A>
    auto submit(F fn, A... args) -> QFuture<std::invoke_result_t<F, DbConnection&, A&...>> {
        using R = std::invoke_result_t<F, DbConnection&, A&...>;
        return m_worker->submit<R>(std::function<R(DbConnection&)>(
            [fn = std::move(fn), ... args = std::move(args)](DbConnection& c) mutable {
                return fn(c, args...);
            }));
    }

    // How many operations were issued so far. A read issued when this was n saw every write
    // issued before a later moment at which it is still n.
    quint64 issuedCount() const { return m_worker->submittedCount(); }

    // The same inside one transaction: every write of fn takes effect, or none does.
    template <typename F, typename... A>
    auto runInTransaction(F fn, A... args)
        -> QCoro::Task<std::invoke_result_t<F, DbConnection&, A&...>> {
        using R = std::invoke_result_t<F, DbConnection&, A&...>;
        std::function<R(DbConnection&)> job =
            [fn = std::move(fn), ... args = std::move(args)](DbConnection& c) mutable {
                return c.transaction([&]() { return fn(c, args...); });
            };
        QFuture<R> future = m_worker->submit<R>(std::move(job));
        if constexpr (std::is_void_v<R>)
            co_await future;
        else
            co_return co_await future;
    }

    // --- stocks --------------------------------------------------------------------------------
    QCoro::Task<QList<StockItem>> getStockItemsOnHome(bool byMeet, bool byNear);
    QCoro::Task<QList<StockItem>> getStockItemsOnHomeWithBuy(bool byMeet, bool byNear);
    QCoro::Task<QList<StockItem>> getStockItemsOnHomeWithCollect(bool byMeet, bool byNear);
    QCoro::Task<QList<StockItem>> getStockItemsOnHomeWithDelete(bool byMeet, bool byNear);
    QCoro::Task<std::optional<StockItem>> getStockItem(QString code);
    QCoro::Task<std::optional<StockItem>> getStockItemWithTagsByCode(QString code);
    QCoro::Task<QList<StockItem>> getStockItemsByIds(QList<qint64> ids);
    QCoro::Task<QList<StockItem>> getAllStockItems();
    QCoro::Task<QList<StockItem>> getStockItemsWithTagsByStockItems(QList<StockItem> stocks);
    QCoro::Task<qint64> addStock(StockItemsCompanion changes);
    QCoro::Task<void> addStockOnConflictUpdate(StockItemsCompanion changes);
    QCoro::Task<void> addStockOnConflictUpdateWithNoUpdateTime(StockItemsCompanion changes);
    QCoro::Task<int> updateStock(StockItemsCompanion changes);
    QCoro::Task<bool> updateStockWithOp(StockItem stock);
    QCoro::Task<void> updateBatchStockWithOp(QList<StockItem> stocks);
    QCoro::Task<int> updateStockRNote(qint64 id, std::optional<QString> note);
    QCoro::Task<int> updateStockAlias(qint64 id, std::optional<QString> alias);
    QCoro::Task<int> deleteStock(StockItem stock);
    QCoro::Task<int> deleteStockList(QList<StockItem> stocks);

    // --- stock tags and links ------------------------------------------------------------------
    QCoro::Task<QList<StockItemTag>> getStockItemTags();
    QCoro::Task<std::optional<StockItemTag>> getStockItemTag(QString name);
    QCoro::Task<qint64> addStockItemTag(StockItemTagsCompanion changes);
    QCoro::Task<void> addStockItemTagOnConflictUpdate(StockItemTagsCompanion changes);
    QCoro::Task<int> deleteStockItemTag(StockItemTag tag);
    QCoro::Task<void> updateStockItemTagsSortOrder(QList<StockItemTag> tags);
    QCoro::Task<QList<StockTag>> getStockTagsByStockItemId(qint64 stockId);
    QCoro::Task<void> updateStockTagsByStockItemId(qint64 stockId, QList<StockItemTag> tags);

    // --- trades --------------------------------------------------------------------------------
    QCoro::Task<QList<StockTrade>> getAllStockTrades();
    QCoro::Task<QList<StockTrade>> getStockTradesByStockId(qint64 stockId);
    QCoro::Task<qint64> addStockTrade(StockTradesCompanion changes);
    QCoro::Task<bool> updateStockTrade(StockTradesCompanion changes);
    QCoro::Task<int> deleteStockTrade(StockTrade trade);

    // --- notes ---------------------------------------------------------------------------------
    QCoro::Task<QList<NoteItem>> getNoteItemsOnHome();
    QCoro::Task<QList<NoteItem>> getNoteItemsOnHomeWithCollect();
    QCoro::Task<QList<NoteItem>> getNoteItemsOnHomeWithDelete();
    QCoro::Task<std::optional<NoteItem>> getNoteItem(qint64 id);
    QCoro::Task<std::optional<NoteItem>> getNoteItemWithTags(qint64 id);
    QCoro::Task<QList<NoteItem>> getNoteItemsWithTagsByNoteItems(QList<NoteItem> notes);
    QCoro::Task<QList<NoteItem>> getNoteItemsWithAssetsByNoteItems(QList<NoteItem> notes);
    QCoro::Task<qint64> addNote(NoteItemsCompanion changes);
    QCoro::Task<void> addNoteOnConflictUpdate(NoteItemsCompanion changes);
    QCoro::Task<bool> updateNoteWithOp(NoteItem note);
    QCoro::Task<void> updateBatchNoteWithOp(QList<NoteItem> notes);
    QCoro::Task<int> deleteNote(NoteItem note);
    QCoro::Task<int> deleteNoteList(QList<NoteItem> notes);

    // --- note tags and links -------------------------------------------------------------------
    QCoro::Task<QList<NoteItemTag>> getNoteItemTags();
    QCoro::Task<std::optional<NoteItemTag>> getNoteItemTag(QString name);
    QCoro::Task<qint64> addNoteItemTag(NoteItemTagsCompanion changes);
    QCoro::Task<void> addNoteItemTagOnConflictUpdate(NoteItemTagsCompanion changes);
    QCoro::Task<int> deleteNoteItemTag(NoteItemTag tag);
    QCoro::Task<QList<NoteTag>> getNoteTagsByNoteItemId(qint64 noteId);
    QCoro::Task<void> updateNoteTagsByNoteItemId(qint64 noteId, QList<NoteItemTag> tags);

    // --- note assets ---------------------------------------------------------------------------
    QCoro::Task<QList<NoteAsset>> getNoteAssetsByNoteId(qint64 noteId);
    QCoro::Task<qint64> addNoteAsset(NoteAssetsCompanion changes);
    QCoro::Task<bool> updateNoteAsset(NoteAssetsCompanion changes);
    QCoro::Task<int> deleteNoteAsset(NoteAsset asset);

    // --- messages ------------------------------------------------------------------------------
    QCoro::Task<QList<MessageItem>> getMessages();
    QCoro::Task<qint64> getUnreadMessageCount();
    QCoro::Task<int> markAllMessagesRead();
    QCoro::Task<bool> hasMessageToday(qint64 condKind, qint64 msgType, QString stockCode);
    QCoro::Task<qint64> addMessage(MessageItemsCompanion changes);
    QCoro::Task<int> deleteMessage(MessageItem message);
    QCoro::Task<int> deleteAllMessages();

private:
    std::shared_ptr<DbWorker> m_worker;
};

} // namespace vantora
