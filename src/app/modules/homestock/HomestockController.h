#pragma once

#include "common/core/ListPageController.h"
#include "common/database/Records.h"
#include "modules/homestock/HomestockListModel.h"

#include <QCoro/QCoroTask>

#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace vantora {

class AppDatabase;
class DatabaseManager;
class EventBus;
class HomeListEarlyRead;
class TextsBridge;
class LxCache;
class Navigator;
class QuoteRefresher;

// What the stock list works with, handed in by its binding.
struct HomestockServices {
    DatabaseManager* databases = nullptr; // the current database
    LxCache* cache = nullptr;             // the list's saved choices
    EventBus* events = nullptr;           // data source and saying changes
    Navigator* navigator = nullptr;       // pages the list opens
    UserFeedback* feedback = nullptr;     // toasts and the loading indicator
    std::shared_ptr<QuoteRefresher> refresher;
    std::function<QString()> famousText;    // the chosen saying
    HomeListEarlyRead* earlyRead = nullptr; // the first read started at start-up, if any
    TextsBridge* texts = nullptr;           // changes of language
};

// The stock list: which list is shown, search, condition and tag filters, sort, quote refresh,
// row operations, operation (multi-select) mode and the tag operations of the tag manager.
//
// Rows, tags and stocks are named by their ids across the QML boundary. Operations that touch the
// database start at once and finish later as jobs of the controller (see BaseController): `busy`
// is true while any is running, and a failure ends in a toast (and never leaves the loading
// indicator up).
class HomestockController : public vantora::ListPageController {
    Q_OBJECT
    Q_PROPERTY(vantora::HomestockListModel* items READ items CONSTANT)
    Q_PROPERTY(QString searchKeyword READ searchKeyword NOTIFY searchKeywordChanged)
    Q_PROPERTY(QStringList orderTitles READ orderTitles NOTIFY titlesChanged)
    Q_PROPERTY(int selectedOrderIndex READ selectedOrderIndex NOTIFY selectedOrderIndexChanged)
    // The deleted list is shown (its rows offer restore and delete for good).
    Q_PROPERTY(bool deletedList READ deletedList NOTIFY selectedOrderIndexChanged)
    Q_PROPERTY(QStringList sortTitles READ sortTitles NOTIFY titlesChanged)
    Q_PROPERTY(int selectedSortIndex READ selectedSortIndex NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
    Q_PROPERTY(int operateCount READ operateCount NOTIFY operateItemsChanged FINAL)
    Q_PROPERTY(QVariantList operateItems READ operateItemIds NOTIFY operateItemsChanged FINAL)
    Q_PROPERTY(QStringList conditionTitles READ conditionTitles NOTIFY titlesChanged)
    Q_PROPERTY(QString selCondition READ selCondition NOTIFY conditionChanged)
    Q_PROPERTY(int selConditionIndex READ selConditionIndex NOTIFY conditionChanged FINAL)
    Q_PROPERTY(QString selConditionSegment READ selConditionSegment NOTIFY conditionChanged)
    Q_PROPERTY(QVariantList conditionSegments READ conditionSegments NOTIFY titlesChanged)
    Q_PROPERTY(QVariantList tags READ tagsVariant NOTIFY tagsChanged)
    Q_PROPERTY(QVariantList selTags READ selTagIds NOTIFY selTagsChanged)
    Q_PROPERTY(int unreadMessageCount READ unreadMessageCount NOTIFY unreadMessageCountChanged)
    Q_PROPERTY(
        QString selectedDateSource READ selectedDateSource NOTIFY selectedDateSourceChanged FINAL)
    Q_PROPERTY(QString famousText READ famousText NOTIFY famousTextChanged FINAL)
    Q_PROPERTY(bool drawerOpen READ drawerOpen WRITE setDrawerOpen NOTIFY drawerOpenChanged)
public:
    explicit HomestockController(HomestockServices services, QObject* parent = nullptr);
    ~HomestockController() override;

    // --- state ---------------------------------------------------------------------------------
    HomestockListModel* items() const { return m_items; }
    QString searchKeyword() const { return m_searchKeyword; }
    QStringList orderTitles() const { return m_orderTitles; }
    int selectedOrderIndex() const { return m_selectedOrderIndex; }
    bool deletedList() const { return m_selectedOrderIndex == 3; }
    QStringList sortTitles() const { return m_sortTitles; }
    int selectedSortIndex() const { return m_selectedSortIndex; }
    bool sortAscending() const { return m_sortAscending; }
    const QList<StockItem>& operateItems() const { return m_operateItems; }
    int operateCount() const { return int(m_operateItems.size()); }
    QVariantList operateItemIds() const;
    QStringList conditionTitles() const { return m_conditionTitles; }
    QString selCondition() const { return m_selCondition; }
    int selConditionIndex() const { return m_selConditionIndex; }
    QString selConditionSegment() const { return m_selConditionSegment; }
    QVariantList conditionSegments() const;
    const QList<StockItemTag>& tags() const { return m_tags; }
    QVariantList tagsVariant() const;
    const QList<StockItemTag>& selTags() const { return m_selTags; }
    QVariantList selTagIds() const;
    int unreadMessageCount() const { return m_unreadMessageCount; }
    QString selectedDateSource() const { return m_selectedDateSource; }
    QString famousText() const { return m_famousText; }
    bool drawerOpen() const { return m_drawerOpen; }
    void setDrawerOpen(bool open);
    // The rows of the chosen list as read, before search and filters.
    const QList<HomeRowPtr>& dbItems() const { return m_dbItems; }
    // A read of the list has been published at least once.
    bool hasLoaded() const { return m_loaded; }
    // ... and the last one was the whole list, not its first screenful.
    bool hasLoadedAll() const { return m_loaded && !m_showsFirstRows; }

    // --- loading -------------------------------------------------------------------------------
    QCoro::Task<void> getDatasTask();
    QCoro::Task<void> dbSyncSerDataTask(bool showLoading);
    Q_INVOKABLE void getDatas();
    Q_INVOKABLE void filterItems(const QString& text);
    Q_INVOKABLE void dbSyncSerData(bool showLoading);
    Q_INVOKABLE void clickRefresh() { dbSyncSerData(true); }
    // Stops waiting for the refresh the user started: the indicator goes and its result is
    // ignored. Nothing is half-written: the quotes are written in one job, after they arrived.
    Q_INVOKABLE void cancelRefresh();

    // --- filters and sort ----------------------------------------------------------------------
    Q_INVOKABLE void changeSelectedOrderIndex(int index);
    Q_INVOKABLE void onTapSelCondition(const QString& title);
    Q_INVOKABLE void onTapSelConditionSegment(const QString& key);
    // tagId < 0: the "all" tab.
    Q_INVOKABLE void onTapTagTab(qint64 tagId);
    Q_INVOKABLE void clickFilterPop();
    Q_INVOKABLE void onTapSelTag(qint64 tagId);
    Q_INVOKABLE void clickFilterClose();
    Q_INVOKABLE void onSortChanged(int index);
    Q_INVOKABLE void toggleSortDirection();
    Q_INVOKABLE void clickSearchClose();

    // --- rows ----------------------------------------------------------------------------------
    Q_INVOKABLE void clickCell(qint64 stockId);
    Q_INVOKABLE void longPressCell(qint64 stockId);
    // Desktop selection: `toggle` (Ctrl+click) adds or removes one row and starts operation mode
    // when needed; `range` (Shift+click) adds every shown row from the last clicked one to this.
    Q_INVOKABLE void clickCellWith(qint64 stockId, bool toggle, bool range);
    Q_INVOKABLE void pushDetailPage(qint64 stockId);
    Q_INVOKABLE void clickOpTop(qint64 stockId);
    Q_INVOKABLE void clickOpCollect(qint64 stockId);
    Q_INVOKABLE void clickOpBuy(qint64 stockId);
    Q_INVOKABLE void clickOpDelete(qint64 stockId);
    Q_INVOKABLE void clickOpRestore(qint64 stockId);
    // Runs the row action `key` of the row's `actions` role.
    Q_INVOKABLE void runRowAction(qint64 stockId, const QString& key);
    // After the tag assignment screen changed a stock's tags (its side state holds them).
    Q_INVOKABLE void refreshItemTags(qint64 stockId);
    void refreshItemTags(const StockItem& stock, const QList<StockItemTag>& tags);
    Q_INVOKABLE QVariantList stockCellMetrics(qint64 stockId) const;
    Q_INVOKABLE void openTagAssign(qint64 stockId) { Q_EMIT requestOpenTagAssign(stockId); }
    Q_INVOKABLE void openTagManager() { Q_EMIT requestOpenTagManager(); }

    // --- operation mode, called by the tab frame -----------------------------------------------
    void dealUIisOperate(bool on) override;
    void clickTabOpAllCheck() override;
    void clickTabOpBack() override;
    void clickTabOpBatchDelete() override;
    void cancelUIoP() override;
    void clickScrollToTop() override { Q_EMIT requestScrollToTop(); }

    // --- drawer and deep links -----------------------------------------------------------------
    Q_INVOKABLE void openDrawer();
    Q_INVOKABLE void closeDrawer();
    Q_INVOKABLE void deeplinkMeetBS();
    Q_INVOKABLE void deeplinkNearBS();
    Q_INVOKABLE void deeplinkSearch();

    // --- tags, for the tag manager -------------------------------------------------------------
    QCoro::Task<void> createNewTagTask(QString name);
    QCoro::Task<void> reorderTagTask(int oldIndex, int newIndex);
    QCoro::Task<void> deleteTagTask(qint64 tagId);
    QCoro::Task<void> renameTagTask(qint64 tagId, QString name);
    Q_INVOKABLE void createNewTag(const QString& name);
    Q_INVOKABLE void reorderTag(int oldIndex, int newIndex);
    Q_INVOKABLE void deleteTag(qint64 tagId);
    Q_INVOKABLE void renameTag(qint64 tagId, const QString& name);

    // --- other screens and lifecycle -----------------------------------------------------------
    Q_INVOKABLE void clickMessage();
    Q_INVOKABLE void onInit();
    void onResume() override;
    void onPause() override;

    // Delay between the first load and the first quote refresh (tests shorten it).
    void setFirstRefreshDelayMs(int ms) { m_firstRefreshDelayMs = ms; }

Q_SIGNALS:
    void searchKeywordChanged();
    void titlesChanged();
    void selectedOrderIndexChanged();
    void sortChanged();
    void operateItemsChanged();
    void conditionChanged();
    void tagsChanged();
    void selTagsChanged();
    void unreadMessageCountChanged();
    void selectedDateSourceChanged();
    void famousTextChanged();
    void drawerOpenChanged();
    // A load published its rows.
    void datasLoaded();

    // Requests to the view.
    void requestScrollToTop();
    void requestCloseSwipe();
    void requestSearchFocus();
    void requestSearchBlur();
    void requestClearSearch();
    void requestOpenDrawer();
    void requestCloseDrawer();
    void requestScrollTagIntoView(const QString& key);
    void requestOpenTagPop();
    void requestCloseTagPop();
    void requestOpenTagManager();
    void requestOpenTagAssign(qint64 stockId);

private:
    QCoro::Task<void> writeThenReload(StockItem stock);
    QCoro::Task<void> clickOpDeleteTask(StockItem stock);
    QCoro::Task<void> batchDeleteTask(QList<StockItem> stocks, bool forGood);
    // Asks before `count` stocks are removed for good; true when the user confirmed.
    QCoro::Task<bool> mayDeleteForGood(qsizetype count);
    QCoro::Task<void> reloadTags();
    QCoro::Task<void> reloadUnreadCount();
    QCoro::Task<void> firstRefresh();
    // Reloads the tags, then follows the change of one tag in the chosen tags: a deleted tag
    // leaves the choice, a renamed one is replaced by its reloaded version.
    QCoro::Task<void> afterTagChanged(qint64 tagId);
    QString cachedText(const char* key) const;

    // Makes a read the list's rows and shows them; the rows it replaced.
    QList<HomeRowPtr> takeLoad(HomeListLoad loaded, const HomeListQuery& query,
                               const std::shared_ptr<AppDatabase>& db, quint64 issuedAfter);
    // Frees an old read's rows; a large one off the UI thread (HomestockMemory.cpp).
    void retireRows(std::shared_ptr<AppDatabase> db, QList<HomeRowPtr> rows);
    // Whether a current database is there; when not, the user is told why.
    bool databaseShown();
    void rebuildTitles();
    void publish(bool contentChanged);
    // The rows of m_sortedItems that pass `filter`, narrowed from the rows of an earlier keyword
    // where one is held in this one.
    QList<HomeRowPtr> searchedRows(const HomeFilter& filter);
    void syncSelection();
    std::optional<StockItem> findStock(qint64 stockId) const;
    void setOperateItems(QList<StockItem> items);
    void setSelTags(QList<StockItemTag> tags);
    void setCondition(int index);
    void saveSort();
    void loadSavedChoices();

    HomestockServices m_services;
    HomestockListModel* m_items;
    QList<HomeRowPtr> m_dbItems;
    // m_dbItems in the order of the sort chosen when it was made.
    QList<HomeRowPtr> m_sortedItems;
    bool m_sortedValid = false;
    quint64 m_sortedRevision = 0; // moves on with every new m_sortedItems
    // The rows shown for the keywords typed since the other filters last changed, each held in
    // the next: typing on narrows the last rows, Backspace finds earlier ones again.
    struct SearchStep {
        QString word; // folded
        QList<HomeRowPtr> rows;
    };
    QList<SearchStep> m_searchSteps; // the first: no keyword
    quint64 m_searchRevision = 0;    // the m_sortedRevision they were made from
    int m_searchConditionType = 0;
    QSet<qint64> m_searchTagIds;
    int m_sortedField = 0;
    bool m_sortedAscending = false;
    QString m_searchKeyword;
    QStringList m_orderTitles;
    int m_selectedOrderIndex = 0;
    QStringList m_sortTitles;
    int m_selectedSortIndex = 0;
    bool m_sortAscending = false;
    QList<StockItem> m_operateItems;
    qint64 m_selectionAnchor = -1; // the row a Shift+click range starts from
    QStringList m_conditionTitles;
    QString m_selCondition;
    int m_selConditionIndex = -1;
    QString m_selConditionSegment = QStringLiteral("all");
    QList<StockItemTag> m_tags;
    QList<StockItemTag> m_selTags;
    int m_unreadMessageCount = 0;
    QString m_selectedDateSource;
    QString m_famousText;
    bool m_drawerOpen = false;
    int m_firstRefreshDelayMs = 500;
    // Counts the refreshes the user waits for; a cancel moves it on, so the one running is
    // ignored when it ends.
    int m_refreshRun = 0;
    bool m_refreshWaited = false;
    bool m_initialised = false;
    bool m_loaded = false;
    bool m_showsFirstRows = false; // the first screenful is shown, the rest still being read
    // The first read, started by onInit, is still running: the first onResume waits for it
    // instead of reading the same rows again.
    JobFlag m_firstLoad;
    bool m_resumeWaited = false;
    // Not resumed since onInit: the first onResume shows the rows already read when nothing was
    // issued to their database since that read (a pause before it, as the view reports "hidden"
    // before "shown", changes nothing there).
    bool m_firstShow = false;
    // The database of the last published read and its issued count right after that read.
    std::weak_ptr<AppDatabase> m_readDb;
    quint64 m_readIssuedAfter = 0;
};

} // namespace vantora
