// Notes, note tags, note assets and messages of AppDatabase.

#include "common/database/AppDatabase.h"

#include "common/database/ExtraState.h"

namespace vantora {

namespace {
// Keeps the order of the notes and does not drop repeated ids.
QList<qint64> noteIds(const QList<NoteItem>& notes) {
    QList<qint64> ids;
    ids.reserve(notes.size());
    for (const auto& n : std::as_const(notes))
        ids.append(n.id);
    return ids;
}
} // namespace

// Like the other one-line methods here, this is no coroutine: it hands back the task of run(),
// which has already queued the job. The place in the queue is therefore fixed by the call, not by
// the later co_await.
QCoro::Task<QList<NoteItem>> AppDatabase::getNoteItemsOnHome() {
    return run([](DbConnection& c) { return c.getNoteItemsOnHome(); });
}

QCoro::Task<QList<NoteItem>> AppDatabase::getNoteItemsOnHomeWithCollect() {
    return run([](DbConnection& c) { return c.getNoteItemsOnHomeWithCollect(); });
}

QCoro::Task<QList<NoteItem>> AppDatabase::getNoteItemsOnHomeWithDelete() {
    return run([](DbConnection& c) { return c.getNoteItemsOnHomeWithDelete(); });
}

// The id is captured by value because the job runs on the worker thread, possibly after this call
// has returned.
QCoro::Task<std::optional<NoteItem>> AppDatabase::getNoteItem(qint64 id) {
    return run([id](DbConnection& c) { return c.getNoteItem(id); });
}

// Reads the note and its tags in one job, so no other queued operation can change either between
// the two reads. The tags are attached only after the await, back in the coroutine.
QCoro::Task<std::optional<NoteItem>> AppDatabase::getNoteItemWithTags(qint64 id) {
    using Found = std::pair<std::optional<NoteItem>, QList<NoteItemTag>>;
    auto task = run([id](DbConnection& c) {
        Found found{c.getNoteItem(id), {}};
        // A note that was not found skips the tag lookup and leaves the list empty. For a found
        // note without tags, value(id) gives an empty list too.
        if (found.first)
            found.second = c.noteTagsOf({id}).value(id);
        return found;
    });
    Found found = co_await task;
    // The optional must hold a note before it is dereferenced; an empty one is returned as it is.
    if (found.first)
        noteItemExtra(*found.first).tagList = found.second;
    co_return found.first;
}

// Fetches the tags of all given notes in one job and hands the same notes back in the same order.
// The list is a by-value parameter, so it stays alive in the coroutine frame across the await.
QCoro::Task<QList<NoteItem>> AppDatabase::getNoteItemsWithTagsByNoteItems(QList<NoteItem> notes) {
    // An empty list is answered at once, without queueing a job.
    if (notes.isEmpty())
        co_return QList<NoteItem>();
    const QList<qint64> ids = noteIds(notes);
    auto task = run([ids](DbConnection& c) { return c.noteTagsOf(ids); });
    const QHash<qint64, QList<NoteItemTag>> groups = co_await task;
    // Every note gets its tagList assigned, also one without a group: with notes 3 and 5 and a
    // group only for 3, note 5 gets an empty list in place of whatever it had.
    for (const auto& n : std::as_const(notes))
        noteItemExtra(n).tagList = groups.value(n.id);
    co_return notes;
}

// Works like getNoteItemsWithTagsByNoteItems but assigns assetList and leaves tagList alone, so a
// screen that shows both has to call both.
QCoro::Task<QList<NoteItem>> AppDatabase::getNoteItemsWithAssetsByNoteItems(QList<NoteItem> notes) {
    if (notes.isEmpty())
        co_return QList<NoteItem>();
    const QList<qint64> ids = noteIds(notes);
    auto task = run([ids](DbConnection& c) { return c.noteAssetsOf(ids); });
    const QHash<qint64, QList<NoteAsset>> groups = co_await task;
    for (const auto& n : std::as_const(notes))
        noteItemExtra(n).assetList = groups.value(n.id);
    co_return notes;
}

// The job holds its own copy of the changes, so the caller may alter or drop its object right
// after the call. The number returned is the one DbConnection::addNote gives.
QCoro::Task<qint64> AppDatabase::addNote(NoteItemsCompanion changes) {
    return run([changes](DbConnection& c) { return c.addNote(changes); });
}

// The task carries no value; awaiting it tells only that the job has finished, or throws its
// failure.
QCoro::Task<void> AppDatabase::addNoteOnConflictUpdate(NoteItemsCompanion changes) {
    return run([changes](DbConnection& c) { c.addNoteOnConflictUpdate(changes); });
}

QCoro::Task<bool> AppDatabase::updateNoteWithOp(NoteItem note) {
    return run([note](DbConnection& c) { return c.updateNoteWithOp(note); });
}

// The whole list travels in one job, so no other queued operation runs between two of its notes.
// It goes through run(), not runInTransaction(), so grouping the writes is up to the DbConnection
// method.
QCoro::Task<void> AppDatabase::updateBatchNoteWithOp(QList<NoteItem> notes) {
    return run([notes](DbConnection& c) { c.updateBatchNoteWithOp(notes); });
}

QCoro::Task<int> AppDatabase::deleteNote(NoteItem note) {
    return run([note](DbConnection& c) { return c.deleteNote(note); });
}

QCoro::Task<int> AppDatabase::deleteNoteList(QList<NoteItem> notes) {
    return run([notes](DbConnection& c) { return c.deleteNoteList(notes); });
}

// --- note tags and links -----------------------------------------------------------------------

QCoro::Task<QList<NoteItemTag>> AppDatabase::getNoteItemTags() {
    return run([](DbConnection& c) { return c.getNoteItemTags(); });
}

// An empty optional passes through to the caller as a normal result, not as a failure.
QCoro::Task<std::optional<NoteItemTag>> AppDatabase::getNoteItemTag(QString name) {
    return run([name](DbConnection& c) { return c.getNoteItemTag(name); });
}

QCoro::Task<qint64> AppDatabase::addNoteItemTag(NoteItemTagsCompanion changes) {
    return run([changes](DbConnection& c) { return c.addNoteItemTag(changes); });
}

QCoro::Task<void> AppDatabase::addNoteItemTagOnConflictUpdate(NoteItemTagsCompanion changes) {
    return run([changes](DbConnection& c) { c.addNoteItemTagOnConflictUpdate(changes); });
}

QCoro::Task<int> AppDatabase::deleteNoteItemTag(NoteItemTag tag) {
    return run([tag](DbConnection& c) { return c.deleteNoteItemTag(tag); });
}

QCoro::Task<QList<NoteTag>> AppDatabase::getNoteTagsByNoteItemId(qint64 noteId) {
    return run([noteId](DbConnection& c) { return c.getNoteTagsByNoteItemId(noteId); });
}

// Both arguments are copied into one job. A getNoteTagsByNoteItemId issued after this call sees
// its result, even when nobody awaited the update.
QCoro::Task<void> AppDatabase::updateNoteTagsByNoteItemId(qint64 noteId, QList<NoteItemTag> tags) {
    return run([noteId, tags](DbConnection& c) { c.updateNoteTagsByNoteItemId(noteId, tags); });
}

// --- note assets -------------------------------------------------------------------------------

QCoro::Task<QList<NoteAsset>> AppDatabase::getNoteAssetsByNoteId(qint64 noteId) {
    return run([noteId](DbConnection& c) { return c.getNoteAssetsByNoteId(noteId); });
}

QCoro::Task<qint64> AppDatabase::addNoteAsset(NoteAssetsCompanion changes) {
    return run([changes](DbConnection& c) { return c.addNoteAsset(changes); });
}

// Takes a companion, as addNoteAsset does, whereas updateNoteWithOp takes a whole NoteItem.
QCoro::Task<bool> AppDatabase::updateNoteAsset(NoteAssetsCompanion changes) {
    return run([changes](DbConnection& c) { return c.updateNoteAsset(changes); });
}

QCoro::Task<int> AppDatabase::deleteNoteAsset(NoteAsset asset) {
    return run([asset](DbConnection& c) { return c.deleteNoteAsset(asset); });
}

// --- messages ----------------------------------------------------------------------------------

QCoro::Task<QList<MessageItem>> AppDatabase::getMessages() {
    return run([](DbConnection& c) { return c.getMessages(); });
}

// Runs in queue order: issued after markAllMessagesRead, it counts with that write already
// applied.
QCoro::Task<qint64> AppDatabase::getUnreadMessageCount() {
    return run([](DbConnection& c) { return c.getUnreadMessageCount(); });
}

QCoro::Task<int> AppDatabase::markAllMessagesRead() {
    return run([](DbConnection& c) { return c.markAllMessagesRead(); });
}

// The capture by value copies all three arguments, the stock code included; references would
// dangle once this call has returned and the job is still queued.
QCoro::Task<bool> AppDatabase::hasMessageToday(qint64 condKind, qint64 msgType, QString stockCode) {
    return run([=](DbConnection& c) { return c.hasMessageToday(condKind, msgType, stockCode); });
}

QCoro::Task<qint64> AppDatabase::addMessage(MessageItemsCompanion changes) {
    return run([changes](DbConnection& c) { return c.addMessage(changes); });
}

QCoro::Task<int> AppDatabase::deleteMessage(MessageItem message) {
    return run([message](DbConnection& c) { return c.deleteMessage(message); });
}

// Queue order decides what is deleted: a message whose addMessage was issued earlier is already
// stored when this runs, and one issued later is added afterwards.
QCoro::Task<int> AppDatabase::deleteAllMessages() {
    return run([](DbConnection& c) { return c.deleteAllMessages(); });
}

} // namespace vantora
