/*
 * Runs the edits of the stock tag list as coroutines that await database jobs. Creating and
 * renaming look up the wanted name first and stop with NameTaken if a tag holds it, so the write
 * comes only after a lookup that found nothing. Each coroutine holds its own shared_ptr, which
 * keeps the database alive while it is suspended.
 */
#include "common/database/StockTagOperations.h"
#include "common/database/StockOps.h"

namespace vantora::StockTagOperations {

QCoro::Task<Outcome> create(std::shared_ptr<AppDatabase> db, QString name, qsizetype currentCount) {
    name = name.trimmed();
    if (name.isEmpty())
        co_return Outcome::Ignored;
    auto find = db->run(StockOps::getStockItemTag, name);
    const std::optional<StockItemTag> existing = co_await find;
    if (existing)
        co_return Outcome::NameTaken;
    auto add =
        db->run(StockOps::addStockItemTag, stockItemTagsInsert(name, {.sortOrder = currentCount}));
    co_await add;
    co_return Outcome::Done;
}

QCoro::Task<Outcome> rename(std::shared_ptr<AppDatabase> db, StockItemTag tag, QString name) {
    if (tag.name == name)
        co_return Outcome::Ignored;
    auto find = db->run(StockOps::getStockItemTag, name);
    const std::optional<StockItemTag> existing = co_await find;
    if (existing)
        co_return Outcome::NameTaken;
    auto write =
        db->run(StockOps::addStockItemTagOnConflictUpdate,
                StockItemTagsCompanion{.id = tag.id, .name = name, .sortOrder = tag.sortOrder});
    co_await write;
    co_return Outcome::Done;
}

QCoro::Task<Outcome> reorder(std::shared_ptr<AppDatabase> db, QList<StockItemTag> tags,
                             int oldIndex, int newIndex) {
    if (oldIndex == newIndex || oldIndex < 0 || oldIndex >= tags.size() || newIndex < 0 ||
        newIndex > tags.size())
        co_return Outcome::Ignored;
    const StockItemTag moved = tags.takeAt(oldIndex);
    // Taking the tag out moves the later ones down by one, so a move towards the end aims one
    // lower. With A B C D, oldIndex 0 and newIndex 3, A goes in at 2 and gives B C A D.
    tags.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, moved);
    auto write = db->run(StockOps::updateStockItemTagsSortOrder, std::move(tags));
    co_await write;
    co_return Outcome::Done;
}

QCoro::Task<Outcome> remove(std::shared_ptr<AppDatabase> db, StockItemTag tag) {
    auto write = db->run(StockOps::deleteStockItemTag, std::move(tag));
    co_await write;
    co_return Outcome::Done;
}

} // namespace vantora::StockTagOperations
