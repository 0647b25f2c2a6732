#pragma once

// Operations on notes, their tags and their assets, on the worker thread: each takes the connection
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

#include <optional>

namespace vantora::NoteOps {

// --- notes ---------------------------------------------------------------------------------------
QList<NoteItem> getNoteItemsOnHome(DbConnection& c);
QList<NoteItem> getNoteItemsOnHomeWithCollect(DbConnection& c);
QList<NoteItem> getNoteItemsOnHomeWithDelete(DbConnection& c);
std::optional<NoteItem> getNoteItem(DbConnection& c, qint64 id);
qint64 addNote(DbConnection& c, const NoteItemsCompanion& changes);
void addNoteOnConflictUpdate(DbConnection& c, NoteItemsCompanion changes);
bool updateNoteWithOp(DbConnection& c, const NoteItem& note);
void updateBatchNoteWithOp(DbConnection& c, const QList<NoteItem>& notes);
int deleteNote(DbConnection& c, const NoteItem& note);
int deleteNoteList(DbConnection& c, const QList<NoteItem>& notes);

// --- note tags, links and assets -----------------------------------------------------------------
QList<NoteItemTag> getNoteItemTags(DbConnection& c);
std::optional<NoteItemTag> getNoteItemTag(DbConnection& c, const QString& name);
qint64 addNoteItemTag(DbConnection& c, const NoteItemTagsCompanion& changes);
void addNoteItemTagOnConflictUpdate(DbConnection& c, const NoteItemTagsCompanion& changes);
int deleteNoteItemTag(DbConnection& c, const NoteItemTag& tag);
QList<NoteTag> getNoteTagsByNoteItemId(DbConnection& c, qint64 noteId);
void updateNoteTagsByNoteItemId(DbConnection& c, qint64 noteId, const QList<NoteItemTag>& tags);
QHash<qint64, QList<NoteItemTag>> noteTagsOf(DbConnection& c, const QList<qint64>& noteIds);
QHash<qint64, QList<NoteAsset>> noteAssetsOf(DbConnection& c, const QList<qint64>& noteIds);
QList<NoteAsset> getNoteAssetsByNoteId(DbConnection& c, qint64 noteId);
qint64 addNoteAsset(DbConnection& c, const NoteAssetsCompanion& changes);
bool updateNoteAsset(DbConnection& c, const NoteAssetsCompanion& changes);
int deleteNoteAsset(DbConnection& c, const NoteAsset& asset);

// --- with the side state, on the UI thread -------------------------------------------------------
// `db` only issues the job; the notes come back with their tags (their assets) in their side
// state. The note with this id, in one job.
QCoro::Task<std::optional<NoteItem>> getNoteItemWithTags(AppDatabase& db, qint64 id);
// The notes with their tags (their assets) in their side state; one job each.
QCoro::Task<QList<NoteItem>> getNoteItemsWithTagsByNoteItems(AppDatabase& db,
                                                             QList<NoteItem> notes);
QCoro::Task<QList<NoteItem>> getNoteItemsWithAssetsByNoteItems(AppDatabase& db,
                                                               QList<NoteItem> notes);

} // namespace vantora::NoteOps
