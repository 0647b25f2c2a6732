// Notes, note tags, note-tag links and note assets, on the worker thread.

#include "common/core/Clock.h"
#include "common/database/DbConnection.h"

namespace vantora {

QList<NoteItem> DbConnection::noteList(const char* filter) {
    return select<NoteItem>(std::string("WHERE ") + filter +
                            " ORDER BY \"op_top\" DESC, \"update_at\" DESC");
}

QList<NoteItem> DbConnection::getNoteItemsOnHome() {
    return noteList("\"op_delete\" = 0");
}

QList<NoteItem> DbConnection::getNoteItemsOnHomeWithCollect() {
    return noteList("\"op_collect\" = 1 AND \"op_delete\" = 0");
}

QList<NoteItem> DbConnection::getNoteItemsOnHomeWithDelete() {
    return noteList("\"op_delete\" = 1");
}

std::optional<NoteItem> DbConnection::getNoteItem(qint64 id) {
    return selectOne<NoteItem>("WHERE \"id\" = ?", id);
}

qint64 DbConnection::addNote(const NoteItemsCompanion& changes) {
    return insert(changes);
}

void DbConnection::addNoteOnConflictUpdate(NoteItemsCompanion changes) {
    changes.updateAt = clock::now();
    insertOrUpdate(changes);
}

bool DbConnection::updateNoteWithOp(const NoteItem& note) {
    return replace(note.toCompanion());
}

void DbConnection::updateBatchNoteWithOp(const QList<NoteItem>& notes) {
    transaction([&] {
        for (const auto& n : notes)
            replace(n.toCompanion());
    });
}

int DbConnection::deleteNote(const NoteItem& note) {
    return exec("DELETE FROM \"note_items\" WHERE \"id\" = ?", note.id);
}

int DbConnection::deleteNoteList(const QList<NoteItem>& notes) {
    if (notes.isEmpty())
        return 0;
    QList<qint64> ids;
    for (const auto& n : notes)
        ids.append(n.id);
    return exec("DELETE FROM \"note_items\" WHERE \"id\" IN (SELECT value FROM json_each(?))",
                idList(ids));
}

// --- note tags and links -----------------------------------------------------------------------

QList<NoteItemTag> DbConnection::getNoteItemTags() {
    return select<NoteItemTag>("");
}

std::optional<NoteItemTag> DbConnection::getNoteItemTag(const QString& name) {
    const auto rows = select<NoteItemTag>("WHERE \"name\" = ? ORDER BY \"id\"", name);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

qint64 DbConnection::addNoteItemTag(const NoteItemTagsCompanion& changes) {
    return insert(changes);
}

void DbConnection::addNoteItemTagOnConflictUpdate(const NoteItemTagsCompanion& changes) {
    insertOrUpdate(changes);
}

int DbConnection::deleteNoteItemTag(const NoteItemTag& tag) {
    return exec("DELETE FROM \"note_item_tags\" WHERE \"id\" = ?", tag.id);
}

QList<NoteTag> DbConnection::getNoteTagsByNoteItemId(qint64 noteId) {
    return select<NoteTag>("WHERE \"note_id\" = ?", noteId);
}

void DbConnection::updateNoteTagsByNoteItemId(qint64 noteId, const QList<NoteItemTag>& tags) {
    transaction([&] {
        exec("DELETE FROM \"note_tags\" WHERE \"note_id\" = ?", noteId);
        for (const auto& tag : tags)
            insert(noteTagsInsert(noteId, tag.id));
    });
}

QHash<qint64, QList<NoteItemTag>> DbConnection::noteTagsOf(const QList<qint64>& noteIds) {
    QHash<qint64, QList<NoteItemTag>> groups;
    if (noteIds.isEmpty())
        return groups;
    auto& st = prepare("SELECT l.\"note_id\", t.\"id\", t.\"name\", t.\"sort_order\" "
                       "FROM \"note_item_tags\" t INNER JOIN \"note_tags\" l "
                       "ON l.\"tag_id\" = t.\"id\" "
                       "WHERE l.\"note_id\" IN (SELECT value FROM json_each(?))");
    st.bind(1, idList(noteIds));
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

QHash<qint64, QList<NoteAsset>> DbConnection::noteAssetsOf(const QList<qint64>& noteIds) {
    QHash<qint64, QList<NoteAsset>> groups;
    if (noteIds.isEmpty())
        return groups;
    const auto assets =
        select<NoteAsset>("WHERE \"note_id\" IN (SELECT value FROM json_each(?))", idList(noteIds));
    for (const auto& a : assets)
        groups[a.noteId].append(a);
    return groups;
}

QList<NoteAsset> DbConnection::getNoteAssetsByNoteId(qint64 noteId) {
    return select<NoteAsset>("WHERE \"note_id\" = ?", noteId);
}

qint64 DbConnection::addNoteAsset(const NoteAssetsCompanion& changes) {
    return insert(changes);
}

bool DbConnection::updateNoteAsset(const NoteAssetsCompanion& changes) {
    return replace(changes);
}

int DbConnection::deleteNoteAsset(const NoteAsset& asset) {
    return exec("DELETE FROM \"note_assets\" WHERE \"id\" = ?", asset.id);
}

} // namespace vantora
