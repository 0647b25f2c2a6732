// The stock list's choices of what to show: the list, search, condition and tag filters, sort,
// and the titles of their choosers. Choices that last are kept in the key-value cache.
#include "modules/homestock/HomestockController.h"

#include "common/core/LxCache.h"
#include "common/langs/TranslationLibrary.h"
#include "modules/homestock/HomeListEarlyRead.h"

namespace vantora {

// Sets the three fields only: no change signal goes out and no list is read here.
void HomestockController::loadSavedChoices() {
    const HomeListQuery saved = savedHomeListQuery(m_services.cache);
    m_selectedOrderIndex = saved.order;
    m_selectedSortIndex = saved.sortField;
    m_sortAscending = saved.sortAscending;
}

void HomestockController::rebuildTitles() {
    // The position of a title is the order index, so these four entries go with the 0 to 3 clamp
    // in changeSelectedOrderIndex.
    m_orderTitles = {vantora::tr(QStringLiteral("all")), vantora::tr(QStringLiteral("chiyou")),
                     vantora::tr(QStringLiteral("collect")), vantora::tr(QStringLiteral("delete"))};
    // Emptied first because the titles are appended: a second call would otherwise list each sort
    // field twice.
    m_sortTitles.clear();
    for (const QString& key : sortTitleKeys())
        m_sortTitles.append(vantora::tr(key));
    m_conditionTitles = {vantora::tr(QStringLiteral("mangzumaimai")),
                         vantora::tr(QStringLiteral("lingjinmaimai"))};
    Q_EMIT titlesChanged();
}

QVariantList HomestockController::conditionSegments() const {
    const QStringList keys = {QStringLiteral("all"), QStringLiteral("bug"), QStringLiteral("sale")};
    const QStringList texts = {QStringLiteral("all"), QStringLiteral("buy"),
                               QStringLiteral("sale")};
    QVariantList out;
    for (int i = 0; i < keys.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("key"), keys[i]},
                               {QStringLiteral("title"), vantora::tr(texts[i])}});
    return out;
}

// An index out of range is pulled to the nearest end, so 7 becomes 3 and -1 becomes 0. The signal
// goes out on a real change only, but the save and getDatas run even when the same list is chosen
// again.
void HomestockController::changeSelectedOrderIndex(int index) {
    index = std::clamp(index, 0, 3);
    if (index != m_selectedOrderIndex) {
        m_selectedOrderIndex = index;
        Q_EMIT selectedOrderIndexChanged();
    }
    if (m_services.cache)
        m_services.cache->set(QLatin1String(kOrderIndexKey), index);
    getDatas();
}

// Sets the condition without calling getDatas and leaves the segment alone, unlike
// onTapSelCondition. An index outside the titles, such as -1, gives an empty title.
void HomestockController::setCondition(int index) {
    m_selConditionIndex = index;
    m_selCondition =
        index >= 0 && index < m_conditionTitles.size() ? m_conditionTitles[index] : QString();
    Q_EMIT conditionChanged();
}

// Works as a toggle: the title already selected is cleared, another one replaces it. Either way
// the segment falls back to "all".
void HomestockController::onTapSelCondition(const QString& title) {
    if (title == m_selCondition) {
        m_selCondition.clear();
        m_selConditionIndex = -1;
    } else {
        m_selCondition = title;
        m_selConditionIndex = int(m_conditionTitles.indexOf(title));
    }
    m_selConditionSegment = QStringLiteral("all");
    Q_EMIT conditionChanged();
    getDatas();
}

void HomestockController::onTapSelConditionSegment(const QString& key) {
    m_selConditionSegment = key;
    Q_EMIT conditionChanged();
    getDatas();
}

// Callers apply the new tags to the list themselves; equal tags return early, without a signal.
void HomestockController::setSelTags(QList<StockItemTag> tags) {
    if (tags == m_selTags)
        return;
    m_selTags = std::move(tags);
    Q_EMIT selTagsChanged();
}

void HomestockController::onTapTagTab(qint64 tagId) {
    const qsizetype at = indexOfId(m_tags, tagId);
    // A tab leaves at most one tag selected. With tags 5 and 7 selected, tapping 5 clears both,
    // while tapping a known tag 9 leaves just 9. A negative or unknown id clears too, so
    // m_tags[at] is read only with a valid position.
    if (tagId < 0 || at < 0 || indexOfId(m_selTags, tagId) >= 0)
        setSelTags({});
    else
        setSelTags({m_tags[at]});
    filterItems(m_searchKeyword);
    Q_EMIT requestScrollTagIntoView(tagId < 0 ? QStringLiteral("all") : QString::number(tagId));
}

void HomestockController::clickFilterPop() {
    // The controller is passed as an argument, not captured: the coroutine frame keeps its
    // parameters, but captures would die with the temporary lambda at the first suspension.
    launch([](HomestockController* self) -> QCoro::Task<void> {
        auto reload = self->alive(self->reloadTags());
        co_await reload;
        Q_EMIT self->requestOpenTagPop();
    }(this));
}

void HomestockController::onTapSelTag(qint64 tagId) {
    // Edits a copy, because setSelTags compares with m_selTags: changing the member directly would
    // make both equal and lose the signal.
    QList<StockItemTag> sel = m_selTags;
    if (const qsizetype at = indexOfId(sel, tagId); at >= 0)
        sel.removeAt(at);
    else if (const qsizetype tag = indexOfId(m_tags, tagId); tag >= 0)
        sel.append(m_tags[tag]);
    setSelTags(std::move(sel));
    getDatas();
    Q_EMIT requestCloseTagPop();
    // With no tag or several selected, no single tab stands for the selection, so the view is sent
    // to "all".
    if (m_selTags.size() != 1)
        Q_EMIT requestScrollTagIntoView(QStringLiteral("all"));
}

void HomestockController::clickFilterClose() {
    m_selCondition.clear();
    m_selConditionIndex = -1;
    m_selConditionSegment = QStringLiteral("all");
    Q_EMIT conditionChanged();
    setSelTags({});
    getDatas();
    Q_EMIT requestCloseTagPop();
    Q_EMIT requestScrollTagIntoView(QStringLiteral("all"));
}

void HomestockController::saveSort() {
    LxCache* cache = m_services.cache;
    if (!cache)
        return;
    cache->set(QLatin1String(kSortIndexKey), m_selectedSortIndex);
    cache->set(QLatin1String(kSortAscendingKey), m_sortAscending);
}

void HomestockController::onSortChanged(int index) {
    index = std::clamp(index, 0, kSortFieldCount - 1);
    m_selectedSortIndex = index;
    // Choosing a field resets the direction to that field's default, even when the field was
    // already selected and its direction had been toggled.
    m_sortAscending = sortDefaultAscending(index);
    Q_EMIT sortChanged();
    saveSort();
    filterItems(m_searchKeyword);
}

void HomestockController::toggleSortDirection() {
    m_sortAscending = !m_sortAscending;
    Q_EMIT sortChanged();
    saveSort();
    filterItems(m_searchKeyword);
}

void HomestockController::clickSearchClose() {
    Q_EMIT requestClearSearch();
    if (!m_searchKeyword.isEmpty()) {
        m_searchKeyword.clear();
        Q_EMIT searchKeywordChanged();
    }
    getDatas();
}

} // namespace vantora
