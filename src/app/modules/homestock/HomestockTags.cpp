// The stock list's tags: the tag edits of the tag manager, following them in the chosen tags,
// and a stock's new tags after the tag assignment screen.
#include "modules/homestock/HomestockController.h"

#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"
#include "common/database/StockTagOperations.h"
#include "common/extension/StockItemExt.h"
#include "common/langs/TranslationLibrary.h"

namespace vantora {

namespace {
QVariantList tagsToVariant(const QList<StockItemTag>& tags) {
    QVariantList out;
    for (const auto& t : tags)
        out.append(QVariantMap{{QStringLiteral("id"), t.id}, {QStringLiteral("name"), t.name}});
    return out;
}
} // namespace

QVariantList HomestockController::tagsVariant() const {
    return tagsToVariant(m_tags);
}

QVariantList HomestockController::selTagIds() const {
    QVariantList out;
    for (const auto& t : m_selTags)
        out.append(t.id);
    return out;
}

// Does nothing when the stock is not found.
void HomestockController::refreshItemTags(qint64 stockId) {
    if (const auto s = findStock(stockId))
        refreshItemTags(*s, StockItemExt::tagList(*s));
}

void HomestockController::refreshItemTags(const StockItem& stock, const QList<StockItemTag>& tags) {
    // Dropped first, since the sorted list would go on holding the old row.
    m_sortedValid = false;
    for (auto& row : m_dbItems) {
        if (row->stock.id != stock.id)
            continue;
        // Rows are const and shared, so a change of tags means a new row in the old one's place.
        // The tag list kept by StockItemExt is set before publish(), so that both agree once the
        // list is shown.
        StockItemExt::setTagList(row->stock, tags);
        row = makeHomeRow(row->stock, tags);
        publish(true);
        return;
    }
}

QCoro::Task<void> HomestockController::reloadTags() {
    auto db = database();
    QList<StockItemTag> tags = co_await alive(db->run(StockOps::getStockItemTags));
    // With equal tags no signal goes out, and whoever listens is spared the work.
    if (tags == m_tags)
        co_return;
    m_tags = std::move(tags);
    Q_EMIT tagsChanged();
}

namespace {
// Whether to go on after a tag edit; a taken name is said, not failed.
bool tagEditDone(StockTagOperations::Outcome outcome, UserFeedback* feedback) {
    // Feedback may be null; the edit then ends without a message.
    if (outcome == StockTagOperations::Outcome::NameTaken && feedback)
        feedback->toast(vantora::tr(QStringLiteral("biaoqianmingyicunzai")));
    return outcome == StockTagOperations::Outcome::Done;
}
} // namespace

// The name is taken by value: a coroutine may outlive its caller's string.
QCoro::Task<void> HomestockController::createNewTagTask(QString name) {
    auto edit = alive(StockTagOperations::create(database(), std::move(name), m_tags.size()));
    if (tagEditDone(co_await edit, feedback()))
        co_await reloadTags();
}

QCoro::Task<void> HomestockController::reorderTagTask(int oldIndex, int newIndex) {
    // The indexes refer to the order of m_tags as it is now, so the list goes along with them.
    auto edit = alive(StockTagOperations::reorder(database(), m_tags, oldIndex, newIndex));
    if (tagEditDone(co_await edit, feedback()))
        co_await reloadTags();
}

QCoro::Task<void> HomestockController::deleteTagTask(qint64 tagId) {
    // An id no longer among the tags ends the task before the database is touched.
    const qsizetype at = indexOfId(m_tags, tagId);
    if (at < 0)
        co_return;
    auto edit = alive(StockTagOperations::remove(database(), m_tags[at]));
    if (tagEditDone(co_await edit, feedback()))
        co_await afterTagChanged(tagId);
}

QCoro::Task<void> HomestockController::renameTagTask(qint64 tagId, QString name) {
    const qsizetype at = indexOfId(m_tags, tagId);
    if (at < 0)
        co_return;
    auto edit = alive(StockTagOperations::rename(database(), m_tags[at], std::move(name)));
    // More than reloadTags() is needed here, because the chosen tags and the rows carry the tag
    // too.
    if (tagEditDone(co_await edit, feedback()))
        co_await afterTagChanged(tagId);
}

// Brings the tags, the chosen tags and the rows in line, in that order: m_tags must be fresh
// first, since it decides whether the changed tag still exists.
QCoro::Task<void> HomestockController::afterTagChanged(qint64 tagId) {
    co_await reloadTags();
    QList<StockItemTag> sel = m_selTags;
    if (const qsizetype s = indexOfId(sel, tagId); s >= 0) {
        // A renamed tag is found again and replaces its old copy at the same place; a deleted one
        // is not found (-1) and leaves the selection.
        if (const qsizetype fresh = indexOfId(m_tags, tagId); fresh >= 0)
            sel[s] = m_tags[fresh];
        else
            sel.removeAt(s);
    }
    // The selection is edited as a copy and handed over whole, so m_selTags is not changed
    // halfway.
    setSelTags(std::move(sel));
    co_await getDatasTask();
}

void HomestockController::createNewTag(const QString& name) {
    launch(createNewTagTask(name));
}
void HomestockController::reorderTag(int oldIndex, int newIndex) {
    launch(reorderTagTask(oldIndex, newIndex));
}
void HomestockController::deleteTag(qint64 tagId) {
    launch(deleteTagTask(tagId));
}
void HomestockController::renameTag(qint64 tagId, const QString& name) {
    launch(renameTagTask(tagId, name));
}

} // namespace vantora
