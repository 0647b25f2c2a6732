/*
 * Runs the stock list: reads rows from the database, sorts and filters them in memory and hands
 * the result to the list model. getDatasTask reads, takeLoad makes that read the current one, and
 * publish derives the shown rows from it with the search word, condition and tags. Row actions
 * write to the database and then read the list again instead of patching rows in place. Selected
 * stocks are kept as copies and mirrored into the model by id. onInit starts the first read;
 * onResume either relies on it or starts another.
 */
#include "modules/homestock/HomestockController.h"

#include "common/core/EventBus.h"
#include "common/core/Logging.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/extension/StockItemExt.h"
#include "common/https/HttpGet.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/QuoteRefresh.h"
#include "modules/homestock/HomeListEarlyRead.h"
#include "routes/Navigator.h"

#include <QCoro/QCoroTask>
#include <algorithm>

#include <QTimer>

namespace vantora {

namespace {

constexpr auto kDateSourceKey = "selectedDateSourceKey";
constexpr int kDeletedList = 3;
// Turns the future into a task, so that a read can go through alive() like the database writes do.
QCoro::Task<HomeListLoad> awaitRead(QFuture<HomeListLoad> read) {
    co_return co_await read;
}

} // namespace

HomestockController::HomestockController(HomestockServices services, QObject* parent)
    : ListPageController(parent)
    , m_services(std::move(services))
    , m_items(new HomestockListModel(this)) {
    setFeedback(m_services.feedback);
    setDatabases(m_services.databases);
    rebuildTitles();
    loadSavedChoices();
    // Comes after loadSavedChoices, so the sort index the model starts with is the one in force
    // once that has run.
    m_items->setSortField(m_selectedSortIndex);
    // The choosers, the chosen condition and the rows follow a change of language at once.
    if (m_services.texts)
        connect(m_services.texts, &TextsBridge::langChanged, this, [this] {
            rebuildTitles();
            // m_selCondition holds a title in the old language, while publish compares it with the
            // current translation. Left as it is, it would match neither title and count as index
            // -1, as if no condition were chosen.
            if (m_selConditionIndex == 0 || m_selConditionIndex == 1)
                setCondition(m_selConditionIndex);
            m_items->retranslate();
        });
}

HomestockController::~HomestockController() = default;

// An absent cache and a key without a value both give an empty string; callers cannot tell them
// apart.
QString HomestockController::cachedText(const char* key) const {
    if (!m_services.cache)
        return {};
    return m_services.cache->getString(QLatin1String(key)).value_or(QString());
}

// ---- state helpers ------------------------------------------------------------------------------

QVariantList HomestockController::operateItemIds() const {
    QVariantList out;
    for (const auto& s : m_operateItems)
        out.append(s.id);
    return out;
}

// Records the state and notifies bindings, nothing more. openDrawer and closeDrawer also send the
// view the request to move.
void HomestockController::setDrawerOpen(bool open) {
    if (m_drawerOpen == open)
        return;
    m_drawerOpen = open;
    Q_EMIT drawerOpenChanged();
}

// Probes by calling database() and takes an exception for a no. Nothing is thrown on, so onResume
// and the event handler can simply return on false.
bool HomestockController::databaseShown() {
    try {
        database();
        return true;
    } catch (...) {
        qCDebug(lcCore) << "stock list:" << failureText(std::current_exception());
        showFailure(std::current_exception());
        return false;
    }
}

// Searches the rows as read, not the shown ones, so a stock hidden by a search or filter is still
// found. The result is a copy and stays usable after a reload replaces the rows.
std::optional<StockItem> HomestockController::findStock(qint64 stockId) const {
    for (const auto& row : m_dbItems)
        if (row->stock.id == stockId)
            return row->stock;
    return std::nullopt;
}

// ---- loading ------------------------------------------------------------------------------------

QCoro::Task<void> HomestockController::getDatasTask() {
    auto db = database();
    // A snapshot of the choices. They may change while the read is under way, and takeLoad needs
    // to know which sort the rows were really made with.
    const HomeListQuery query{m_selectedOrderIndex, m_selConditionIndex == 0,
                              m_selConditionIndex == 1, m_selectedSortIndex, m_sortAscending};
    // The first read may have started at start-up already, before this list existed.
    auto early = m_dbItems.isEmpty() && m_services.earlyRead ? m_services.earlyRead->take(db, query)
                                                             : std::nullopt;
    // The job captures its own copy of the row list, as m_dbItems may be replaced while it runs.
    // The copy shares the row objects, which is how a read can hand the same ones back.
    QFuture<HomeListLoad> read =
        early ? early->all : db->submit([query, previous = m_dbItems](DbConnection& c) {
            return loadHomeList(c, query, previous);
        });
    // Taken before the first co_await, so whatever is issued while the read is waited for shows up
    // as a difference when onResume compares the counts.
    const quint64 issuedAfter = db->issuedCount();
    // A large list shows its first screenful while the rest is read; the whole read then adds
    // the rows below it (the same row objects on top, so nothing above moves or is redrawn).
    if (early && early->first) {
        auto first = alive(awaitRead(*early->first));
        HomeListLoad head = co_await first;
        // The list may have been filled while the head was awaited; showing a screenful then would
        // cut it back to fewer rows.
        if (!head.complete && m_dbItems.isEmpty()) {
            // Set before takeLoad because publish emits datasLoaded, and hasLoadedAll() must
            // already say false to whoever asks then. For the same reason it is cleared before the
            // whole read is taken.
            m_showsFirstRows = true;
            takeLoad(std::move(head), query, db, issuedAfter);
        } else {
            // The whole read hands these rows back as they are.
            for (const qsizetype i : std::as_const(head.retagRows))
                StockItemExt::setTagList(head.rows[i]->stock, head.rows[i]->tags);
        }
    }
    auto task = alive(awaitRead(std::move(read)));
    HomeListLoad loaded = co_await task;
    m_showsFirstRows = false;
    QList<HomeRowPtr> old = takeLoad(std::move(loaded), query, db, issuedAfter);
    // The old rows are given up last: by now publish has passed the model its new ones.
    retireRows(db, std::move(old));
}

QList<HomeRowPtr> HomestockController::takeLoad(HomeListLoad loaded, const HomeListQuery& query,
                                                const std::shared_ptr<AppDatabase>& db,
                                                quint64 issuedAfter) {
    // Rows of the last read's stocks with the same tags have them in place already.
    for (const qsizetype i : std::as_const(loaded.retagRows))
        StockItemExt::setTagList(loaded.rows[i]->stock, loaded.rows[i]->tags);
    QList<HomeRowPtr> old = std::exchange(m_dbItems, std::move(loaded.rows));
    m_sortedItems = std::move(loaded.sorted);
    // searchedRows compares this number with the one its steps were made from, so steps narrowed
    // from the old list are dropped.
    ++m_sortedRevision;
    m_sortedValid = true;
    // The sort of the query is recorded, not the one chosen now. If the user moved from field 1 to
    // field 2 during the read, publish sees 1 against 2 and sorts again.
    m_sortedField = query.sortField;
    m_sortedAscending = query.sortAscending;
    if (loaded.allTags != m_tags) {
        m_tags = loaded.allTags;
        Q_EMIT tagsChanged();
    }
    if (loaded.unread != m_unreadMessageCount) {
        m_unreadMessageCount = int(loaded.unread);
        Q_EMIT unreadMessageCountChanged();
    }
    // Set before publish, so hasLoaded() is already true for receivers of datasLoaded.
    m_loaded = true;
    m_readDb = db;
    m_readIssuedAfter = issuedAfter;
    publish(true);
    return old;
}

void HomestockController::getDatas() {
    // A file another program holds is waited for; the rows come when it lets go.
    launchReading([this] { return getDatasTask(); });
}

void HomestockController::filterItems(const QString& text) {
    if (text != m_searchKeyword) {
        m_searchKeyword = text;
        Q_EMIT searchKeywordChanged();
    }
    // No database read: false says the rows are the same, so the search steps are kept and the new
    // keyword can narrow them.
    publish(false);
}

// Brings the model in line with the current rows and choices. contentChanged is true when the rows
// themselves may differ, and false when just the keyword or a choice does.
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
    // The stored list is sorted once per read and choice of sort; a keystroke only filters it
    // (filtering a stably sorted list gives the order sorting the filtered rows would).
    if (!m_sortedValid || m_sortedField != m_selectedSortIndex ||
        m_sortedAscending != m_sortAscending) {
        // Starts from the order of the read, not from the previous sort, so rows that tie keep
        // their read order whatever was chosen before.
        m_sortedItems = m_dbItems;
        applySortToList(m_sortedItems, m_selectedSortIndex, m_sortAscending);
        ++m_sortedRevision;
        m_sortedValid = true;
        m_sortedField = m_selectedSortIndex;
        m_sortedAscending = m_sortAscending;
    }
    // The steps go even if the sorted list has kept its revision: a row whose content changed may
    // pass the filters differently.
    if (contentChanged)
        m_searchSteps.clear();
    QList<HomeRowPtr> shown = searchedRows(filter);
    // These three are set ahead of the rows, so they are in place when setRows brings the new
    // ones.
    m_items->setSortField(m_selectedSortIndex);
    m_items->setConditionIndex(m_selConditionIndex);
    m_items->setDeletedList(m_selectedOrderIndex == kDeletedList);
    m_items->setRows(std::move(shown), contentChanged);
    syncSelection();
    Q_EMIT datasLoaded();
}

// Keeps a stack of results in which each word contains the one before it. Typing "a", "ab", "abc"
// leaves the steps "", "a", "ab", "abc". Going back to "ab" drops "abc" and returns the stored
// rows; changing to "xb" drops all but the first step and searches from there.
QList<HomeRowPtr> HomestockController::searchedRows(const HomeFilter& filter) {
    if (m_searchSteps.isEmpty() || m_searchRevision != m_sortedRevision ||
        m_searchConditionType != filter.conditionType || m_searchTagIds != filter.tagIds) {
        // The first step applies the condition and tags without the keyword, so word searches run
        // over rows that already pass the rest. With neither set, the sorted list is used as it
        // is.
        HomeFilter others = filter;
        others.keyword.clear();
        const bool none = others.conditionType == 0 && others.tagIds.isEmpty();
        m_searchSteps = {{QString(), none ? m_sortedItems : filterRows(m_sortedItems, others)}};
        m_searchRevision = m_sortedRevision;
        m_searchConditionType = filter.conditionType;
        m_searchTagIds = filter.tagIds;
    }
    // Rows that hold a keyword hold every part of it: the last step this keyword holds has all
    // of its rows.
    const QString word = foldForSearch(filter.keyword);
    // The test is for containing, not for starting with, so going from "bc" to "abc" narrows too.
    // The first step is never removed here, which keeps constLast() valid.
    while (m_searchSteps.size() > 1 && !word.contains(m_searchSteps.constLast().word))
        m_searchSteps.removeLast();
    // An empty keyword ends here with the first step, since a null and an empty QString compare
    // equal.
    if (m_searchSteps.constLast().word == word)
        return m_searchSteps.constLast().rows;
    QList<HomeRowPtr> rows = searchRows(m_searchSteps.constLast().rows, word);
    constexpr qsizetype kMaxSteps = 16;
    // At 16 steps the newest one makes room, not the first, which must stay as the base. The rows
    // were already narrowed from it, and the new word still contains the word of the step below.
    if (m_searchSteps.size() == kMaxSteps)
        m_searchSteps.removeLast();
    m_searchSteps.append({word, rows});
    return rows;
}

void HomestockController::syncSelection() {
    QSet<qint64> ids;
    for (const auto& s : m_operateItems)
        ids.insert(s.id);
    m_items->setSelectedIds(ids);
}

// ---- rows ---------------------------------------------------------------------------------------

void HomestockController::setOperateItems(QList<StockItem> items) {
    m_operateItems = std::move(items);
    Q_EMIT operateItemsChanged();
    syncSelection();
}

// Outside operation mode a click opens the stock; inside, it toggles the row. The change is made
// on a copy and set in one go, and an id that was not read changes nothing in the selection.
void HomestockController::clickCell(qint64 stockId) {
    if (!isOperate()) {
        pushDetailPage(stockId);
        return;
    }
    // The anchor moves even when the click deselects the row.
    m_selectionAnchor = stockId;
    QList<StockItem> sel = m_operateItems;
    if (const qsizetype at = indexOfId(sel, stockId); at >= 0)
        sel.removeAt(at);
    else if (const auto stock = findStock(stockId))
        sel.append(*stock);
    setOperateItems(std::move(sel));
}

void HomestockController::longPressCell(qint64 stockId) {
    // Decided before the mode is switched on, since isOperate() no longer tells a fresh start from
    // a running selection afterwards. Unlike clickCell, a row that is already selected stays
    // selected.
    QList<StockItem> sel = isOperate() ? m_operateItems : QList<StockItem>();
    dealUIisOperate(true);
    m_selectionAnchor = stockId;
    if (indexOfId(sel, stockId) < 0)
        if (const auto stock = findStock(stockId))
            sel.append(*stock);
    setOperateItems(std::move(sel));
}

void HomestockController::pushDetailPage(qint64 stockId) {
    // Done before the lookup, so swipe and search are closed even if the stock is not found and no
    // page opens.
    cancelUIoP();
    const auto stock = findStock(stockId);
    if (!stock)
        return;
    if (m_services.navigator)
        m_services.navigator->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(*stock));
}

// Takes the stock by value because the task goes on after the caller has returned. The read starts
// once the write has ended, so it finds the new values; if the write throws, there is no reload.
QCoro::Task<void> HomestockController::writeThenReload(StockItem stock) {
    auto db = database();
    auto write = alive(db->run(StockOps::updateStockWithOp, std::move(stock)));
    co_await write;
    co_await getDatasTask();
}

void HomestockController::clickOpTop(qint64 stockId) {
    // The new value is the opposite of the one last read: a row read with opTop false is written
    // with true. clickOpCollect and clickOpBuy work the same way.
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

// The count replaces the "%s" in the translated text, so 3 stocks are asked about as "3". Any
// answer other than Confirmed counts as no.
QCoro::Task<bool> HomestockController::mayDeleteForGood(qsizetype count) {
    auto asking = confirm(vantora::tr(QStringLiteral("yongjiushanchu")),
                          vantora::tr(QStringLiteral("yongjiushanchuShuliang"))
                              .replace(QLatin1String("%s"), QString::number(count)),
                          vantora::tr(QStringLiteral("delete")));
    co_return co_await alive(std::move(asking)) == Answer::Confirmed;
}

// In the deleted list the stock is removed from the database; in the other lists it just gets the
// opDelete flag, which clickOpRestore clears again.
QCoro::Task<void> HomestockController::clickOpDeleteTask(StockItem stock) {
    auto db = database();
    if (m_selectedOrderIndex == kDeletedList) {
        // Out of the deleted list there is no way back: asked first.
        if (!co_await mayDeleteForGood(1))
            co_return;
        auto remove = alive(db->run(StockOps::deleteStock, std::move(stock)));
        co_await remove;
    } else {
        auto write =
            alive(db->run(StockOps::updateStockWithOp, stock.copyWith({.opDelete = true})));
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

// Maps the key of a row action to its method. An unknown key does nothing.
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

void HomestockController::clickCellWith(qint64 stockId, bool toggle, bool range) {
    // Positions are those of the shown rows, so a range cannot take in rows that a search or
    // filter hides.
    const int to = m_items->indexOfId(stockId);
    if (to < 0)
        return;
    // A range wins when both flags are set; toggle is looked at only without one.
    if (!range) {
        if (toggle && !isOperate())
            longPressCell(stockId);
        else
            clickCell(stockId);
        return;
    }
    // With the anchor at row 5, a range click on row 2 adds rows 2 to 5. The anchor stays at 5, so
    // a further one on row 7 adds 5 to 7, and the earlier rows remain selected. An anchor that is
    // no longer shown gives a negative index.
    int from = m_items->indexOfId(m_selectionAnchor);
    if (from < 0 || !isOperate()) {
        // Without an anchor the range starts at the row itself.
        from = to;
        m_selectionAnchor = stockId;
    }
    QList<StockItem> sel = isOperate() ? m_operateItems : QList<StockItem>();
    dealUIisOperate(true);
    const auto& rows = m_items->rows();
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        if (indexOfId(sel, rows[i]->stock.id) < 0)
            sel.append(rows[i]->stock);
    setOperateItems(std::move(sel));
}

// The call below needs its vantora:: prefix: inside the class the plain name finds this member and
// hides the free function. An unknown id gives an empty list.
QVariantList HomestockController::stockCellMetrics(qint64 stockId) const {
    for (const auto& row : m_dbItems)
        if (row->stock.id == stockId)
            return vantora::stockCellMetrics(*row, m_selectedSortIndex);
    return {};
}

// ---- operation mode -----------------------------------------------------------------------------

void HomestockController::dealUIisOperate(bool on) {
    setOperate(on);
    // Leaving the mode drops the selection; the check for an empty one spares a needless signal.
    if (!on && !m_operateItems.isEmpty())
        setOperateItems({});
}

// Adds the shown rows to the selection. Rows selected earlier and now hidden by a search stay in
// it.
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

// forGood is fixed when the user clicks, so switching lists while the question is open does not
// change the kind of deletion.
QCoro::Task<void> HomestockController::batchDeleteTask(QList<StockItem> stocks, bool forGood) {
    auto db = database();
    if (forGood) {
        // An empty selection is not asked about. Here and after a refusal, operation mode and the
        // selection stay as they are.
        if (stocks.isEmpty() || !co_await mayDeleteForGood(stocks.size()))
            co_return;
        auto remove = alive(db->run(StockOps::deleteStockList, std::move(stocks)));
        co_await remove;
    } else {
        for (auto& s : stocks)
            s = s.copyWith({.opDelete = true});
        auto write = alive(db->run(StockOps::updateBatchStockWithOp, std::move(stocks)));
        co_await write;
    }
    // Reached after the write has succeeded; a failure throws before this and leaves the selection
    // in place.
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
    // The state changes before the request goes out, so a view that answers by setting drawerOpen
    // to true finds it set already and causes no second signal.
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
    // Index 0 is the title publish looks up as "mangzumaimai", and 1, used by deeplinkNearBS, is
    // "lingjinmaimai". getDatasTask turns the same two indexes into flags of its query.
    setCondition(0);
}

void HomestockController::deeplinkNearBS() {
    cancelUIoP();
    rebuildTitles();
    setCondition(1);
}

void HomestockController::deeplinkSearch() {
    cancelUIoP();
    // Focus is requested half a second later. With this as the context object, the request lapses
    // if the controller is destroyed first.
    QTimer::singleShot(500, this, [this] { Q_EMIT requestSearchFocus(); });
}

// ---- other screens and lifecycle ----------------------------------------------------------------

QCoro::Task<void> HomestockController::reloadUnreadCount() {
    // Reads the count alone, so coming back from the messages does not reload the rows.
    auto db = database();
    const qint64 count = co_await alive(db->run(MessageOps::getUnreadMessageCount));
    if (count == m_unreadMessageCount)
        co_return;
    m_unreadMessageCount = int(count);
    Q_EMIT unreadMessageCountChanged();
}

void HomestockController::clickMessage() {
    cancelUIoP();
    Navigator* nav = m_services.navigator;
    if (!nav || !nav->toNamed(QStringLiteral("/messagelist")))
        return;
    // The unread count is read again when the message list closes.
    RouteEntry* pushed = nav->top();
    // The handler has to disconnect itself, but its connection exists only once connect has
    // returned. The shared pointer can be captured first and filled in afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(nav, &Navigator::entryLeft, this, [this, pushed, connection](RouteEntry* entry) {
            // Other pages may leave while the message list is open; the pointer is compared, not
            // followed.
            if (entry != pushed)
                return;
            // Works once: each opening of the message list makes its own connection, and they
            // would pile up otherwise.
            disconnect(*connection);
            launch(reloadUnreadCount());
        });
}

QCoro::Task<void> HomestockController::firstRefresh() {
    // While this is held, onResume notes its wish in m_resumeWaited instead of starting a second
    // read.
    std::optional<JobFlag::Hold> first = m_firstLoad.tryHold();
    try {
        co_await getDatasTask();
    } catch (const ControllerGone&) {
        throw; // nothing of this list is left to touch
    } catch (...) {
        // Released before catching up, so a resume from here on starts its own read.
        first.reset();
        // A page that showed up meanwhile still gets its own read.
        if (std::exchange(m_resumeWaited, false))
            getDatas();
        throw;
    }
    // The rows just read also serve a page that showed up meanwhile, so its wish is dropped
    // without another read.
    first.reset();
    m_resumeWaited = false;
    // Reached only when the first read succeeded; a failed one starts no quote refresh from here.
    QTimer::singleShot(m_firstRefreshDelayMs, this, [this] { dbSyncSerData(false); });
}

void HomestockController::onInit() {
    // A second call must not subscribe to the events again or start another first read.
    if (m_initialised)
        return;
    m_initialised = true;
    m_firstShow = true;
    m_selectedDateSource = cachedText(kDateSourceKey);
    Q_EMIT selectedDateSourceChanged();
    m_famousText = m_services.famousText ? m_services.famousText() : QString();
    Q_EMIT famousTextChanged();
    // Started before the check for an event bus, so the list also loads without one.
    launchReading([this] { return firstRefresh(); });

    if (!m_services.events)
        return;
    // Both subscriptions end with this controller.
    m_services.events->on(QLatin1String(kEventBusFamous), this, [this](const QString&) {
        m_famousText = m_services.famousText ? m_services.famousText() : QString();
        Q_EMIT famousTextChanged();
    });
    m_services.events->on(QLatin1String(kEventBusDbChanged), this, [this](const QString&) {
        // Checked first, so without a usable database the shown source and rows stay as they are.
        if (!databaseShown())
            return;
        m_selectedDateSource = cachedText(kDateSourceKey);
        Q_EMIT selectedDateSourceChanged();
        getDatas();
    });
}

void HomestockController::onResume() {
    // Without a database the resume ends here and m_firstShow is not used up, so the next one
    // still counts as the first.
    if (!databaseShown())
        return;
    const QString source = cachedText(kDateSourceKey);
    if (source != m_selectedDateSource) {
        m_selectedDateSource = source;
        Q_EMIT selectedDateSourceChanged();
    }
    rebuildTitles();
    if (m_selConditionIndex == 0 || m_selConditionIndex == 1)
        setCondition(m_selConditionIndex);
    BaseController::onResume();
    // Used up even while the first read is running, so the shortcut below can apply to one resume
    // at most.
    const bool firstShow = std::exchange(m_firstShow, false);
    // At start the page shows up while the first read is still under way: that read serves both.
    if (m_firstLoad.isSet()) {
        m_resumeWaited = true;
        return;
    }
    // Or after it: a read now would find the same rows unless something was issued since.
    const auto db = database();
    // The rows are kept if the same database object is still current and its count has not moved.
    // With 7 recorded after the read and 8 now, something was issued in between and the list is
    // read again. The weak pointer does not keep a replaced database alive.
    if (firstShow && m_loaded && db && m_readDb.lock() == db &&
        db->issuedCount() == m_readIssuedAfter)
        return;
    getDatas();
}

void HomestockController::onPause() {
    cancelUIoP();
    BaseController::onPause();
}

} // namespace vantora
