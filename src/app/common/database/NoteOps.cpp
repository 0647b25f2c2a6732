// Notes, note tags, note-tag links and note assets, on the worker thread.

#include "common/database/NoteOps.h"
#include "common/core/Clock.h"
#include "common/database/DbConnection.h"
#include "common/database/ExtraState.h"

namespace vantora {

namespace {
QList<NoteItem> noteList(DbConnection& c, const char* filter) {
    return c.select<NoteItem>(std::string("WHERE ") + filter +
                              " ORDER BY \"op_top\" DESC, \"update_at\" DESC");
}
} // namespace

QList<NoteItem> NoteOps::getNoteItemsOnHome(DbConnection& c) {
    return noteList(c, "\"op_delete\" = 0");
}

// A note that is both collected and deleted fails the second condition, so of the three lists it
// appears in the deleted one alone.
QList<NoteItem> NoteOps::getNoteItemsOnHomeWithCollect(DbConnection& c) {
    return noteList(c, "\"op_collect\" = 1 AND \"op_delete\" = 0");
}

QList<NoteItem> NoteOps::getNoteItemsOnHomeWithDelete(DbConnection& c) {
    return noteList(c, "\"op_delete\" = 1");
}

std::optional<NoteItem> NoteOps::getNoteItem(DbConnection& c, qint64 id) {
    return c.selectOne<NoteItem>("WHERE \"id\" = ?", id);
}

qint64 NoteOps::addNote(DbConnection& c, const NoteItemsCompanion& changes) {
    return c.insert(changes);
}

void NoteOps::addNoteOnConflictUpdate(DbConnection& c, NoteItemsCompanion changes) {
    // The parameter is a copy, so the stamp doesn't reach the caller's change set. It replaces any
    // updateAt given there, which moves the note up in the order of noteList().
    changes.updateAt = clock::now();
    c.insertOrUpdate(changes);
}

// toCompanion() gives every field, the old updateAt too, so the note keeps its place by time
// unless the caller has set a new one.
bool NoteOps::updateNoteWithOp(DbConnection& c, const NoteItem& note) {
    return c.replace(note.toCompanion());
}

void NoteOps::updateBatchNoteWithOp(DbConnection& c, const QList<NoteItem>& notes) {
    c.transaction([&] {
        for (const auto& n : notes)
            c.replace(n.toCompanion());
    });
}

int NoteOps::deleteNote(DbConnection& c, const NoteItem& note) {
    return c.exec("DELETE FROM \"note_items\" WHERE \"id\" = ?", note.id);
}

int NoteOps::deleteNoteList(DbConnection& c, const QList<NoteItem>& notes) {
    if (notes.isEmpty())
        return 0;
    QList<qint64> ids;
    for (const auto& n : notes)
        ids.append(n.id);
    // The ids travel as one JSON array in a single parameter, which json_each unpacks into rows.
    // The statement text stays the same for 2 or 2000 notes, and SQLite's limit on bound
    // parameters doesn't matter. An id listed twice does no harm, since IN only tests membership.
    return c.exec("DELETE FROM \"note_items\" WHERE \"id\" IN (SELECT value FROM json_each(?))",
                  DbConnection::idList(ids));
}

// --- note tags and links -----------------------------------------------------------------------

QList<NoteItemTag> NoteOps::getNoteItemTags(DbConnection& c) {
    return c.select<NoteItemTag>("");
}

std::optional<NoteItemTag> NoteOps::getNoteItemTag(DbConnection& c, const QString& name) {
    // Should several tags share the name, the order by id makes the lowest id win each time.
    const auto rows = c.select<NoteItemTag>("WHERE \"name\" = ? ORDER BY \"id\"", name);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

qint64 NoteOps::addNoteItemTag(DbConnection& c, const NoteItemTagsCompanion& changes) {
    return c.insert(changes);
}

void NoteOps::addNoteItemTagOnConflictUpdate(DbConnection& c,
                                             const NoteItemTagsCompanion& changes) {
    c.insertOrUpdate(changes);
}

int NoteOps::deleteNoteItemTag(DbConnection& c, const NoteItemTag& tag) {
    return c.exec("DELETE FROM \"note_item_tags\" WHERE \"id\" = ?", tag.id);
}

QList<NoteTag> NoteOps::getNoteTagsByNoteItemId(DbConnection& c, qint64 noteId) {
    return c.select<NoteTag>("WHERE \"note_id\" = ?", noteId);
}

void NoteOps::updateNoteTagsByNoteItemId(DbConnection& c, qint64 noteId,
                                         const QList<NoteItemTag>& tags) {
    // Replaces the whole set of links. The delete must run before the inserts or it would take the
    // new rows as well, and the transaction keeps a failed insert from leaving the note with half
    // its links. An empty `tags` just clears them.
    c.transaction([&] {
        c.exec("DELETE FROM \"note_tags\" WHERE \"note_id\" = ?", noteId);
        for (const auto& tag : tags)
            c.insert(noteTagsInsert(noteId, tag.id));
    });
}

QHash<qint64, QList<NoteItemTag>> NoteOps::noteTagsOf(DbConnection& c,
                                                      const QList<qint64>& noteIds) {
    // Only notes with at least one tag get an entry; value(id) gives an empty list for the others.
    QHash<qint64, QList<NoteItemTag>> groups;
    if (noteIds.isEmpty())
        return groups;
    // The inner join leaves out links whose tag row doesn't exist. The loop below reads columns by
    // position, so a change to this list must be matched there: 0 is the note, 1 to 3 fill the
    // tag.
    auto& st = c.prepare("SELECT l.\"note_id\", t.\"id\", t.\"name\", t.\"sort_order\" "
                         "FROM \"note_item_tags\" t INNER JOIN \"note_tags\" l "
                         "ON l.\"tag_id\" = t.\"id\" "
                         "WHERE l.\"note_id\" IN (SELECT value FROM json_each(?))");
    // Parameters count from 1, while the columns read below count from 0.
    st.bind(1, DbConnection::idList(noteIds));
    while (st.executeStep()) {
        NoteItemTag tag;
        sqlbind::read(st.getColumn(1), tag.id);
        sqlbind::read(st.getColumn(2), tag.name);
        sqlbind::read(st.getColumn(3), tag.sortOrder);
        groups[st.getColumn(0).getInt64()].append(tag);
    }
    return groups;
}

// --- note assets -------------------------------------------------------------------------------

QHash<qint64, QList<NoteAsset>> NoteOps::noteAssetsOf(DbConnection& c,
                                                      const QList<qint64>& noteIds) {
    QHash<qint64, QList<NoteAsset>> groups;
    if (noteIds.isEmpty())
        return groups;
    const auto assets = c.select<NoteAsset>("WHERE \"note_id\" IN (SELECT value FROM json_each(?))",
                                            DbConnection::idList(noteIds));
    for (const auto& a : assets)
        groups[a.noteId].append(a);
    return groups;
}

QList<NoteAsset> NoteOps::getNoteAssetsByNoteId(DbConnection& c, qint64 noteId) {
    return c.select<NoteAsset>("WHERE \"note_id\" = ?", noteId);
}

qint64 NoteOps::addNoteAsset(DbConnection& c, const NoteAssetsCompanion& changes) {
    return c.insert(changes);
}

bool NoteOps::updateNoteAsset(DbConnection& c, const NoteAssetsCompanion& changes) {
    return c.replace(changes);
}

int NoteOps::deleteNoteAsset(DbConnection& c, const NoteAsset& asset) {
    return c.exec("DELETE FROM \"note_assets\" WHERE \"id\" = ?", asset.id);
}

// --- with the side state, on the UI thread -----------------------------------------------------

namespace {
QList<qint64> noteIds(const QList<NoteItem>& notes) {
    QList<qint64> ids;
    ids.reserve(notes.size());
    for (const auto& n : std::as_const(notes))
        ids.append(n.id);
    return ids;
}
} // namespace

QCoro::Task<std::optional<NoteItem>> NoteOps::getNoteItemWithTags(AppDatabase& db, qint64 id) {
    using Found = std::pair<std::optional<NoteItem>, QList<NoteItemTag>>;
    // `id` is captured by value because the job runs on the worker thread. Both reads share this
    // job, and the tag query is skipped when there is no such note.
    auto task = db.run([id](DbConnection& c) {
        Found found{getNoteItem(c, id), {}};
        if (found.first)
            found.second = noteTagsOf(c, {id}).value(id);
        return found;
    });
    Found found = co_await task;
    // The side state is written after the await, back on the UI thread, and not inside the job.
    if (found.first)
        noteItemExtra(*found.first).tagList = found.second;
    co_return found.first;
}

// Takes the list by value: the coroutine suspends below, and a reference could outlive the
// caller's list.
QCoro::Task<QList<NoteItem>> NoteOps::getNoteItemsWithTagsByNoteItems(AppDatabase& db,
                                                                      QList<NoteItem> notes) {
    if (notes.isEmpty())
        co_return QList<NoteItem>();
    auto task = db.run(noteTagsOf, noteIds(notes));
    const QHash<qint64, QList<NoteItemTag>> groups = co_await task;
    // Notes without tags get an empty list, which also clears tags left from an earlier load.
    for (const auto& n : std::as_const(notes))
        noteItemExtra(n).tagList = groups.value(n.id);
    co_return notes;
}

QCoro::Task<QList<NoteItem>> NoteOps::getNoteItemsWithAssetsByNoteItems(AppDatabase& db,
                                                                        QList<NoteItem> notes) {
    if (notes.isEmpty())
        co_return QList<NoteItem>();
    auto task = db.run(noteAssetsOf, noteIds(notes));
    const QHash<qint64, QList<NoteAsset>> groups = co_await task;
    // Sets assetList and leaves tagList alone, so a caller that wants both also runs
    // getNoteItemsWithTagsByNoteItems().
    for (const auto& n : std::as_const(notes))
        noteItemExtra(n).assetList = groups.value(n.id);
    co_return notes;
}

} // namespace vantora
