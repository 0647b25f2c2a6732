#include "modules/homestock/HomestockController.h"

#include "common/core/EventBus.h"
#include "common/core/Logging.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseError.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockTagOperations.h"
#include "common/extension/StockItemExt.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/QuoteRefresh.h"
#include "routes/Navigator.h"

#include <QCoro/QCoroTask>

#include <QTimer>

namespace vantora {

namespace {

constexpr auto kOrderIndexKey = "homestockSelectedOrderIndexKey";
constexpr auto kSortIndexKey = "homestockSelectedSortIndexKeyV2";
constexpr auto kSortAscendingKey = "homestockSortAscendingKey";
constexpr auto kDateSourceKey = "selectedDateSourceKey";
constexpr int kDeletedList = 3;

} // namespace

HomestockController::HomestockController(HomestockServices services, QObject* parent)
    : ListPageController(parent)
    , m_services(std::move(services))
    , m_items(new HomestockListModel(this)) {
    setFeedback(m_services.feedback);
    rebuildTitles();
    loadSavedChoices();
    m_items->setSortField(m_selectedSortIndex);
}

HomestockController::~HomestockController() = default;

QString HomestockController::cachedText(const char* key) const {
    if (!m_services.cache)
        return {};
    return m_services.cache->getString(QLatin1String(key)).value_or(QString());
}

int HomestockController::cachedIndex(const char* key, int max) const {
    const qint64 v =
        m_services.cache ? m_services.cache->getInt(QLatin1String(key)).value_or(0) : 0;
    return int(std::clamp<qint64>(v, 0, max));
}

void HomestockController::loadSavedChoices() {
    m_selectedOrderIndex = cachedIndex(kOrderIndexKey, 3);
    m_selectedSortIndex = cachedIndex(kSortIndexKey, kSortFieldCount - 1);
    m_sortAscending = m_services.cache
                          ? m_services.cache->getBool(QLatin1String(kSortAscendingKey)).value_or(false)
                          : false;
}

// ---- state helpers ------------------------------------------------------------------------------

QVariantList HomestockController::operateItemIds() const {
    QVariantList out;
    for (const auto& s : m_operateItems)
        out.append(s.id);
    return out;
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

static QVariantList tagsToVariant(const QList<StockItemTag>& tags) {
    QVariantList out;
    for (const auto& t : tags)
        out.append(QVariantMap{{QStringLiteral("id"), t.id}, {QStringLiteral("name"), t.name}});
    return out;
}

QVariantList HomestockController::tagsVariant() const {
    return tagsToVariant(m_tags);
}

QVariantList HomestockController::selTagIds() const {
    QVariantList out;
    for (const auto& t : m_selTags)
        out.append(t.id);
    return out;
}

void HomestockController::setDrawerOpen(bool open) {
    if (m_drawerOpen == open)
        return;
    m_drawerOpen = open;
    Q_EMIT drawerOpenChanged();
}

void HomestockController::rebuildTitles() {
    m_orderTitles = {vantora::tr(QStringLiteral("all")), vantora::tr(QStringLiteral("chiyou")),
                     vantora::tr(QStringLiteral("collect")), vantora::tr(QStringLiteral("delete"))};
    m_sortTitles.clear();
    for (const QString& key : sortTitleKeys())
        m_sortTitles.append(vantora::tr(key));
    m_conditionTitles = {vantora::tr(QStringLiteral("mangzumaimai")),
                         vantora::tr(QStringLiteral("lingjinmaimai"))};
    Q_EMIT titlesChanged();
}

std::shared_ptr<AppDatabase> HomestockController::database() {
    if (!m_db)
        takeCurrentDatabase();
    return m_db;
}

void HomestockController::takeCurrentDatabase() {
    if (!m_services.databases)
        throw DatabaseError(QStringLiteral("Database not initialized"));
    m_db = m_services.databases->database();
}

std::optional<StockItem> HomestockController::findStock(qint64 stockId) const {
    for (const auto& row : m_dbItems)
        if (row->stock.id == stockId)
            return row->stock;
    return std::nullopt;
}

// ---- loading ------------------------------------------------------------------------------------

namespace {
struct LoadedList {
    QList<HomeRowPtr> rows;
    QList<StockItemTag> allTags;
    qint64 unread = 0;
};
} // namespace

QCoro::Task<void> HomestockController::getDatasTask() {
    auto db = database();
    const int order = m_selectedOrderIndex;
    const bool byMeet = m_selConditionIndex == 0;
    const bool byNear = m_selConditionIndex == 1;
    // The list, its tags, all tags and the unread count in one round trip.
    auto task = db->run([order, byMeet, byNear](DbConnection& c) {
        QList<StockItem> stocks;
        switch (order) {
        case 1:
            stocks = c.getStockItemsOnHomeWithBuy(byMeet, byNear);
            break;
        case 2:
            stocks = c.getStockItemsOnHomeWithCollect(byMeet, byNear);
            break;
        case 3:
            stocks = c.getStockItemsOnHomeWithDelete(byMeet, byNear);
            break;
        default:
            stocks = c.getStockItemsOnHome(byMeet, byNear);
            break;
        }
        QList<qint64> ids;
        ids.reserve(stocks.size());
        for (const auto& s : stocks)
            ids.append(s.id);
        const QHash<qint64, QList<StockItemTag>> tagsOf =
            ids.isEmpty() ? QHash<qint64, QList<StockItemTag>>() : c.stockTagsOf(ids);
        // The rows and their sort keys are built here, off the UI thread.
        LoadedList out;
        out.rows.reserve(stocks.size());
        for (auto& stock : stocks) {
            QList<StockItemTag> tags = tagsOf.value(stock.id);
            out.rows.append(makeHomeRow(std::move(stock), std::move(tags)));
        }
        out.allTags = c.getStockItemTags();
        out.unread = c.getUnreadMessageCount();
        return out;
    });
    LoadedList loaded = co_await alive(std::move(task));

    for (const auto& row : std::as_const(loaded.rows))
        StockItemExt::setTagList(row->stock, row->tags);
    QList<HomeRowPtr> rows = std::move(loaded.rows);
    m_dbItems = std::move(rows);
    if (loaded.allTags != m_tags) {
        m_tags = loaded.allTags;
        Q_EMIT tagsChanged();
    }
    if (loaded.unread != m_unreadMessageCount) {
        m_unreadMessageCount = int(loaded.unread);
        Q_EMIT unreadMessageCountChanged();
    }
    publish(true);
}

void HomestockController::getDatas() {
    launch(getDatasTask());
}

void HomestockController::filterItems(const QString& text) {
    if (text != m_searchKeyword) {
        m_searchKeyword = text;
        Q_EMIT searchKeywordChanged();
    }
    publish(false);
}

void HomestockController::publish(bool contentChanged) {
    HomeFilter filter;
    filter.keyword = m_searchKeyword;
    // The chosen condition is recognised by its title in the current language.
    const int conditionIndex = m_selCondition.isEmpty()                                        ? -1
                               : m_selCondition == vantora::tr(QStringLiteral("mangzumaimai")) ? 0
                               : m_selCondition == vantora::tr(QStringLiteral("lingjinmaimai"))
                                   ? 1
                                   : -1;
    filter.conditionType = conditionFilterType(conditionIndex, m_selConditionSegment);
    for (const auto& tag : m_selTags)
        filter.tagIds.insert(tag.id);
    QList<HomeRowPtr> shown = filterRows(m_dbItems, filter);
    applySortToList(shown, m_selectedSortIndex, m_sortAscending);
    m_items->setSortField(m_selectedSortIndex);
    m_items->setConditionIndex(m_selConditionIndex);
    m_items->setDeletedList(m_selectedOrderIndex == kDeletedList);
    m_items->setRows(std::move(shown), contentChanged);
    syncSelection();
    Q_EMIT datasLoaded();
}

void HomestockController::syncSelection() {
    QSet<qint64> ids;
    for (const auto& s : m_operateItems)
        ids.insert(s.id);
    m_items->setSelectedIds(ids);
}

QCoro::Task<void> HomestockController::dbSyncSerDataTask(bool showLoading) {
    // The chosen list as read, before search and filters.
    QList<StockItem> stocks;
    stocks.reserve(m_dbItems.size());
    for (const auto& row : std::as_const(m_dbItems))
        stocks.append(row->stock);
    if (stocks.isEmpty()) {
        if (showLoading)
            toast(vantora::tr(QStringLiteral("noData")));
        co_return;
    }
    auto db = database();
    if (!m_services.refresher)
        co_return;
    // The loading indicator belongs to the app, not to this page: it goes away even when the
    // page is gone by then.
    UserFeedback* feedback = showLoading ? this->feedback() : nullptr;
    if (feedback)
        feedback->startLoading();
    try {
        auto refresh = m_services.refresher->refresh(db, std::move(stocks));
        co_await refresh;
    } catch (...) {
        if (feedback)
            feedback->stopLoading();
        throw;
    }
    if (feedback)
        feedback->stopLoading();
    auto reload = alive(getDatasTask());
    co_await reload;
}

void HomestockController::dbSyncSerData(bool showLoading) {
    launch(dbSyncSerDataTask(showLoading));
}

// ---- filters and sort ---------------------------------------------------------------------------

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

void HomestockController::setCondition(int index) {
    m_selConditionIndex = index;
    m_selCondition =
        index >= 0 && index < m_conditionTitles.size() ? m_conditionTitles[index] : QString();
    Q_EMIT conditionChanged();
}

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

void HomestockController::setSelTags(QList<StockItemTag> tags) {
    if (tags == m_selTags)
        return;
    m_selTags = std::move(tags);
    Q_EMIT selTagsChanged();
}

void HomestockController::onTapTagTab(qint64 tagId) {
    const qsizetype at = indexOfId(m_tags, tagId);
    if (tagId < 0 || at < 0 || indexOfId(m_selTags, tagId) >= 0)
        setSelTags({});
    else
        setSelTags({m_tags[at]});
    filterItems(m_searchKeyword);
    Q_EMIT requestScrollTagIntoView(tagId < 0 ? QStringLiteral("all") : QString::number(tagId));
}

void HomestockController::clickFilterPop() {
    launch([](HomestockController* self) -> QCoro::Task<void> {
        auto reload = self->alive(self->reloadTags());
        co_await reload;
        Q_EMIT self->requestOpenTagPop();
    }(this));
}

void HomestockController::onTapSelTag(qint64 tagId) {
    QList<StockItemTag> sel = m_selTags;
    if (const qsizetype at = indexOfId(sel, tagId); at >= 0)
        sel.removeAt(at);
    else if (const qsizetype tag = indexOfId(m_tags, tagId); tag >= 0)
        sel.append(m_tags[tag]);
    setSelTags(std::move(sel));
    getDatas();
    Q_EMIT requestCloseTagPop();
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

// ---- rows ---------------------------------------------------------------------------------------

void HomestockController::setOperateItems(QList<StockItem> items) {
    m_operateItems = std::move(items);
    Q_EMIT operateItemsChanged();
    syncSelection();
}

void HomestockController::clickCell(qint64 stockId) {
    if (!isOperate()) {
        pushDetailPage(stockId);
        return;
    }
    QList<StockItem> sel = m_operateItems;
    if (const qsizetype at = indexOfId(sel, stockId); at >= 0)
        sel.removeAt(at);
    else if (const auto stock = findStock(stockId))
        sel.append(*stock);
    setOperateItems(std::move(sel));
}

void HomestockController::longPressCell(qint64 stockId) {
    QList<StockItem> sel = isOperate() ? m_operateItems : QList<StockItem>();
    dealUIisOperate(true);
    if (indexOfId(sel, stockId) < 0)
        if (const auto stock = findStock(stockId))
            sel.append(*stock);
    setOperateItems(std::move(sel));
}

void HomestockController::pushDetailPage(qint64 stockId) {
    cancelUIoP();
    const auto stock = findStock(stockId);
    if (!stock)
        return;
    if (m_services.navigator)
        m_services.navigator->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(*stock));
}

QCoro::Task<void> HomestockController::writeThenReload(StockItem stock) {
    auto db = database();
    auto write = alive(db->updateStockWithOp(std::move(stock)));
    co_await write;
    co_await getDatasTask();
}

void HomestockController::clickOpTop(qint64 stockId) {
    if (const auto s = findStock(stockId))
        launch(writeThenReload(s->copyWith({.opTop = !s->opTop})));
}

void HomestockController::clickOpCollect(qint64 stockId) {
    if (const auto s = findStock(stockId))
        launch(writeThenReload(s->copyWith({.opCollect = !s->opCollect})));
}

void HomestockController::clickOpBuy(qint64 stockId) {
    if (const auto s = findStock(stockId))
        launch(writeThenReload(s->copyWith({.opBuy = !s->opBuy})));
}

QCoro::Task<void> HomestockController::clickOpDeleteTask(StockItem stock) {
    auto db = database();
    if (m_selectedOrderIndex == kDeletedList) {
        auto remove = alive(db->deleteStock(std::move(stock)));
        co_await remove;
    } else {
        auto write = alive(db->updateStockWithOp(stock.copyWith({.opDelete = true})));
        co_await write;
    }
    co_await getDatasTask();
}

void HomestockController::clickOpDelete(qint64 stockId) {
    if (const auto s = findStock(stockId))
        launch(clickOpDeleteTask(*s));
}

void HomestockController::clickOpRestore(qint64 stockId) {
    if (const auto s = findStock(stockId))
        launch(writeThenReload(s->copyWith({.opDelete = false})));
}

void HomestockController::runRowAction(qint64 stockId, const QString& key) {
    if (key == QLatin1String("buy"))
        clickOpBuy(stockId);
    else if (key == QLatin1String("top"))
        clickOpTop(stockId);
    else if (key == QLatin1String("tags"))
        openTagAssign(stockId);
    else if (key == QLatin1String("collect"))
        clickOpCollect(stockId);
    else if (key == QLatin1String("delete"))
        clickOpDelete(stockId);
    else if (key == QLatin1String("restore"))
        clickOpRestore(stockId);
}

void HomestockController::refreshItemTags(qint64 stockId) {
    if (const auto s = findStock(stockId))
        refreshItemTags(*s, StockItemExt::tagList(*s));
}

void HomestockController::refreshItemTags(const StockItem& stock, const QList<StockItemTag>& tags) {
    for (auto& row : m_dbItems) {
        if (row->stock.id != stock.id)
            continue;
        StockItemExt::setTagList(row->stock, tags);
        row = makeHomeRow(row->stock, tags);
        publish(true);
        return;
    }
}

QVariantList HomestockController::stockCellMetrics(qint64 stockId) const {
    for (const auto& row : m_dbItems)
        if (row->stock.id == stockId)
            return vantora::stockCellMetrics(*row, m_selectedSortIndex);
    return {};
}

// ---- operation mode -----------------------------------------------------------------------------

void HomestockController::dealUIisOperate(bool on) {
    setOperate(on);
    if (!on && !m_operateItems.isEmpty())
        setOperateItems({});
}

void HomestockController::clickTabOpAllCheck() {
    QList<StockItem> sel = m_operateItems;
    for (const auto& row : m_items->rows())
        if (indexOfId(sel, row->stock.id) < 0)
            sel.append(row->stock);
    setOperateItems(std::move(sel));
}

void HomestockController::clickTabOpBack() {
    dealUIisOperate(false);
}

QCoro::Task<void> HomestockController::batchDeleteTask(QList<StockItem> stocks, bool forGood) {
    auto db = database();
    if (forGood) {
        auto remove = alive(db->deleteStockList(std::move(stocks)));
        co_await remove;
    } else {
        for (auto& s : stocks)
            s = s.copyWith({.opDelete = true});
        auto write = alive(db->updateBatchStockWithOp(std::move(stocks)));
        co_await write;
    }
    dealUIisOperate(false);
    co_await getDatasTask();
}

void HomestockController::clickTabOpBatchDelete() {
    launch(batchDeleteTask(m_operateItems, m_selectedOrderIndex == kDeletedList));
}

void HomestockController::cancelUIoP() {
    Q_EMIT requestCloseSwipe();
    Q_EMIT requestSearchBlur();
}

// ---- drawer and deep links ----------------------------------------------------------------------

void HomestockController::openDrawer() {
    if (m_drawerOpen)
        return;
    setDrawerOpen(true);
    Q_EMIT requestOpenDrawer();
}

void HomestockController::closeDrawer() {
    if (!m_drawerOpen)
        return;
    setDrawerOpen(false);
    Q_EMIT requestCloseDrawer();
}

void HomestockController::deeplinkMeetBS() {
    cancelUIoP();
    rebuildTitles();
    setCondition(0);
}

void HomestockController::deeplinkNearBS() {
    cancelUIoP();
    rebuildTitles();
    setCondition(1);
}

void HomestockController::deeplinkSearch() {
    cancelUIoP();
    QTimer::singleShot(500, this, [this] { Q_EMIT requestSearchFocus(); });
}

// ---- tags ---------------------------------------------------------------------------------------

QCoro::Task<void> HomestockController::reloadTags() {
    auto db = database();
    QList<StockItemTag> tags = co_await alive(db->getStockItemTags());
    if (tags == m_tags)
        co_return;
    m_tags = std::move(tags);
    Q_EMIT tagsChanged();
}

QCoro::Task<void> HomestockController::reloadUnreadCount() {
    auto db = database();
    const qint64 count = co_await alive(db->getUnreadMessageCount());
    if (count == m_unreadMessageCount)
        co_return;
    m_unreadMessageCount = int(count);
    Q_EMIT unreadMessageCountChanged();
}

namespace {
// Whether to go on after a tag edit; a taken name is said, not failed.
bool tagEditDone(StockTagOperations::Outcome outcome, UserFeedback* feedback) {
    if (outcome == StockTagOperations::Outcome::NameTaken && feedback)
        feedback->toast(vantora::tr(QStringLiteral("biaoqianmingyicunzai")));
    return outcome == StockTagOperations::Outcome::Done;
}
} // namespace

QCoro::Task<void> HomestockController::createNewTagTask(QString name) {
    auto edit = alive(StockTagOperations::create(database(), std::move(name), m_tags.size()));
    if (tagEditDone(co_await edit, feedback()))
        co_await reloadTags();
}

QCoro::Task<void> HomestockController::reorderTagTask(int oldIndex, int newIndex) {
    auto edit = alive(StockTagOperations::reorder(database(), m_tags, oldIndex, newIndex));
    if (tagEditDone(co_await edit, feedback()))
        co_await reloadTags();
}

QCoro::Task<void> HomestockController::deleteTagTask(qint64 tagId) {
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
    if (tagEditDone(co_await edit, feedback()))
        co_await afterTagChanged(tagId);
}

QCoro::Task<void> HomestockController::afterTagChanged(qint64 tagId) {
    co_await reloadTags();
    QList<StockItemTag> sel = m_selTags;
    if (const qsizetype s = indexOfId(sel, tagId); s >= 0) {
        if (const qsizetype fresh = indexOfId(m_tags, tagId); fresh >= 0)
            sel[s] = m_tags[fresh];
        else
            sel.removeAt(s);
    }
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

// ---- other screens and lifecycle ----------------------------------------------------------------

void HomestockController::clickMessage() {
    cancelUIoP();
    Navigator* nav = m_services.navigator;
    if (!nav || !nav->toNamed(QStringLiteral("/messagelist")))
        return;
    // The unread count is read again when the message list closes.
    RouteEntry* pushed = nav->top();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(nav, &Navigator::entryLeft, this, [this, pushed, connection](RouteEntry* entry) {
            if (entry != pushed)
                return;
            disconnect(*connection);
            launch(reloadUnreadCount());
        });
}

QCoro::Task<void> HomestockController::firstRefresh() {
    co_await getDatasTask();
    QTimer::singleShot(m_firstRefreshDelayMs, this, [this] { dbSyncSerData(false); });
}

void HomestockController::onInit() {
    if (m_initialised)
        return;
    m_initialised = true;
    m_selectedDateSource = cachedText(kDateSourceKey);
    Q_EMIT selectedDateSourceChanged();
    m_famousText = m_services.famousText ? m_services.famousText() : QString();
    Q_EMIT famousTextChanged();
    launch(firstRefresh());

    if (!m_services.events)
        return;
    // Both subscriptions end with this controller.
    m_services.events->on(QLatin1String(kEventBusFamous), this, [this](const QString&) {
        m_famousText = m_services.famousText ? m_services.famousText() : QString();
        Q_EMIT famousTextChanged();
    });
    m_services.events->on(QLatin1String(kEventBusDbChanged), this, [this](const QString&) {
        try {
            takeCurrentDatabase();
        } catch (const DatabaseError& e) {
            toast(e.message());
            return;
        }
        m_selectedDateSource = cachedText(kDateSourceKey);
        Q_EMIT selectedDateSourceChanged();
        getDatas();
    });
}

void HomestockController::onResume() {
    try {
        takeCurrentDatabase();
    } catch (const DatabaseError& e) {
        qCDebug(lcCore) << "stock list:" << e.message();
        toast(e.message());
        return;
    }
    const QString source = cachedText(kDateSourceKey);
    if (source != m_selectedDateSource) {
        m_selectedDateSource = source;
        Q_EMIT selectedDateSourceChanged();
    }
    rebuildTitles();
    if (m_selConditionIndex == 0 || m_selConditionIndex == 1)
        setCondition(m_selConditionIndex);
    BaseController::onResume();
    getDatas();
}

void HomestockController::onPause() {
    cancelUIoP();
    BaseController::onPause();
}

} // namespace vantora
