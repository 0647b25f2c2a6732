// The tab frame, the double-back rule and links handed to the running application.

#include "StocklistSupport.h"
#include "common/database/StockOps.h"

#include "common/langs/TranslationLibrary.h"
#include "common/services/StockNameService.h"
#include "modules/homestock/HomestockController.h"
#include "modules/tabs/DoublePressBack.h"
#include "modules/tabs/TabsController.h"
#include "pages/AppPages.h"
#include "routes/Navigator.h"

#include <QSignalSpy>

using namespace vantora;
using namespace stocklisttest;

namespace {
// The fixed clock each test starts from. Tests that need time to pass add milliseconds to it
// through env->setNow() instead of waiting.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 30));

// Bottom of the stack first, so {"/tabs", "/stockedit"} means the editor lies on top of the frame.
QStringList routeNames(const Navigator& nav) {
    QStringList out;
    for (const RouteEntry* e : nav.stack())
        out.append(e->name());
    return out;
}
} // namespace

// The environment, with its cache and toast display, lives for the whole run, while the database,
// clock and navigator are renewed before each test. State kept in the environment therefore has to
// be reset by hand in init() or cleanup().
class TestTabsFrame : public QObject {
    Q_OBJECT

    Environment* env = nullptr;
    Navigator* nav = nullptr;
    AppContext app; // outlives the navigator its routes are bound in

    // Looked up on every call and not stored: a "/tabs" link puts a new frame in place of the old
    // one, so a pointer taken before such a link must not be used after it.
    TabsController* tabs() { return nav->find<TabsController>(); }
    HomestockController* homestock() { return nav->find<HomestockController>(); }

private Q_SLOTS:
    void initTestCase() {
        env = new Environment;
        setCurrentLanguage(QStringLiteral("zh_CN"));
        StockNameService::resetForTesting();
        AppPages::setDeepLinkTimingForTesting(1, 1);
    }
    void cleanupTestCase() { delete env; }
    // The order matters: database and clock are in place before "/tabs" opens and its controllers
    // start, and app is filled from the new navigator before the routes are bound to it.
    void init() {
        env->newDatabase();
        env->setNow(kNow);
        nav = new Navigator;
        app = env->appContext(nav);
        registerAppPages(*nav, app);
        nav->offAllNamed(QStringLiteral("/tabs"));
        // deepLinks() sets this key and the cache outlives the test. Left there, it would make a
        // later row with sourceSelected false run as if a source were chosen.
        env->cache()->remove(QStringLiteral("selectedDateSourceKey"));
    }
    void cleanup() {
        delete nav;
        nav = nullptr;
        // The hook set by a test may capture that test's local variables by reference, so it must
        // not outlive it. Qt Test runs cleanup() after a failed check too.
        setCloseApplicationHook({});
    }

    void routeTable() {
        const auto pages = AppPages::routes(app);
        QCOMPARE(pages.size(), 18);
        QCOMPARE(pages.first().name, QStringLiteral("/tabs"));
        QCOMPARE(pages.last().name, QStringLiteral("/messagesetting"));
        for (const auto& page : pages)
            QVERIFY2(nav->hasRoute(page.name), qPrintable(page.name));
        // Checked by position, counted from 0: a page inserted earlier in the table shifts both
        // indexes as well as the total above.
        QCOMPARE(pages[10].transition, QStringLiteral("downToUp")); // "/stocknote"
        QCOMPARE(pages[11].transition, QStringLiteral("zoom"));     // "/noteedit"
        QVERIFY(tabs());
        QVERIFY(homestock());
    }

    // Every rule of the link handler, in order; "stack" is the route stack afterwards and
    // "argument" the text form of the top route's argument.
    void deepLinks_data() {
        QTest::addColumn<QString>("uri");
        // Whether the cache names a data source before the link runs.
        QTest::addColumn<bool>("sourceSelected");
        // The translation key of the one expected toast; empty means that no toast may appear.
        QTest::addColumn<QString>("toastKey");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("argument");
        const QStringList tabsOnly{"/tabs"};

        // database files
        QTest::addRow("file without vantora_")
            << "file:///home/u/backup.db" << true << "errorwjmbhsn" << tabsOnly << "";
        QTest::addRow("file not ending in db")
            << "file:///home/u/vantora_x.sqlite" << true << "errorwjmbhsn" << tabsOnly << "";
        // The name is the one the next row accepts, so the missing data source alone causes this
        // refusal.
        QTest::addRow("file, no data source") << "file:///home/u/vantora_x.db" << false
                                              << "errortishixianchushihuasjy" << tabsOnly << "";
        QTest::addRow("file") << "file:///home/u/vantora_x.db" << true << ""
                              << QStringList{"/tabs", "/datesource"}
                              << "file:///home/u/vantora_x.db";
        // The ending looked for is "db", not ".db": "vantora_xdb" has both the prefix and the
        // ending and is accepted.
        QTest::addRow("file ending in db without dot")
            << "file:///home/u/vantora_xdb" << true << "" << QStringList{"/tabs", "/datesource"}
            << "file:///home/u/vantora_xdb";
        QTest::addRow("content skips the name test")
            << "content://provider/doc/42" << true << "" << QStringList{"/tabs", "/datesource"}
            << "content://provider/doc/42";
        // Content links are spared the name test but still need a data source.
        QTest::addRow("content, no data source") << "content://provider/doc/42" << false
                                                 << "errortishixianchushihuasjy" << tabsOnly << "";

        // fragments
        QTest::addRow("new stock") << "vantora://open#/stockedit" << false << ""
                                   << QStringList{"/tabs", "/stockedit"} << "";
        // QUrl counts everything after '#' as the fragment, so this one is "/stockedit?x=1". It
        // doesn't equal "/stockedit", and nothing opens.
        QTest::addRow("new stock with a query")
            << "vantora://open#/stockedit?x=1" << false << "" << tabsOnly << "";
        QTest::addRow("new note") << "vantora://open#/noteedit" << false << ""
                                  << QStringList{"/tabs", "/noteedit"} << "";
        QTest::addRow("use") << "vantora://open#/use" << false << "" << QStringList{"/tabs", "/use"}
                             << "";
        QTest::addRow("splash") << "vantora://open#/splash" << false << ""
                                << QStringList{"/tabs", "/splash"} << "";
        QTest::addRow("setting") << "vantora://open#/setting" << false << ""
                                 << QStringList{"/tabs", "/setting"} << "";
        QTest::addRow("about does nothing")
            << "vantora://open#/about" << false << "" << tabsOnly << "";
        QTest::addRow("unknown fragment")
            << "vantora://open#/nowhere" << false << "" << tabsOnly << "";
        QTest::addRow("no fragment") << "vantora://open" << false << "" << tabsOnly << "";
        QTest::addRow("shared text with a code")
            << "vantora://open#/sharetext?text=look%20at%20600519%20today" << false << ""
            << QStringList{"/tabs", "/stockedit"} << "600519";
        // The code is handed on as text: read as a number, 000001 would lose its zeros and become
        // 1.
        QTest::addRow("shared text with + for spaces")
            << "vantora://open#/sharetext?text=buy+000001+now" << false << ""
            << QStringList{"/tabs", "/stockedit"} << "000001";
        QTest::addRow("shared text without a code")
            << "vantora://open#/sharetext?text=hello" << false << "weishibiedaogupiao" << tabsOnly
            << "";
        QTest::addRow("shared text missing")
            << "vantora://open#/sharetext" << false << "weishibiedaogupiao" << tabsOnly << "";
    }
    void deepLinks() {
        QFETCH(QString, uri);
        QFETCH(bool, sourceSelected);
        QFETCH(QString, toastKey);
        QFETCH(QStringList, stack);
        QFETCH(QString, argument);
        if (sourceSelected)
            env->cache()->set(QStringLiteral("selectedDateSourceKey"), QStringLiteral("mine"));
        // A spy records only what is emitted after its construction, so it is made before the link
        // runs and misses the toasts of earlier rows.
        QSignalSpy toasts(&env->hud, &LxHud::toastShown);

        // The task has to finish for refused and unknown links too, not just for those that open a
        // page.
        QVERIFY(runTask(AppPages::handleDeepLink(app, QUrl(uri))));

        QCOMPARE(routeNames(*nav), stack);
        if (toastKey.isEmpty()) {
            QCOMPARE(toasts.size(), 0);
        } else {
            // Exactly one toast for each refusal. The missing data source message stays for 4 s,
            // the others for 2 s.
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(env->hud.toastText(), vantora::tr(toastKey));
            QCOMPARE(env->hud.toastDurationMs(),
                     toastKey == QLatin1String("errortishixianchushihuasjy") ? 4000 : 2000);
        }
        // File links pass a QUrl and shared text passes a string. canConvert<QUrl>() is true for a
        // string as well, so the type id decides which it is. A route without an argument gives an
        // empty string, which matches the empty column.
        const QVariant arg = nav->top()->argument();
        QCOMPARE(arg.canConvert<QUrl>() && arg.typeId() == QMetaType::QUrl ? arg.toUrl().toString()
                                                                           : arg.toString(),
                 argument);
    }

    // A stock link from outside, the form notes hold: a stored stock opens in the editor (by its
    // lower-cased code too), any other gets the "not found" toast and leaves the list as it is.
    void stockLinks_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("opens");
        QTest::addRow("stored") << "vantora://stock/sh600519" << true;
        QTest::addRow("stored, upper case") << "vantora://stock/SH600519" << true;
        QTest::addRow("not stored") << "vantora://stock/sz000001" << false;
        // The encoded part stands for "<b>". It is dropped without a toast, unlike a well-formed
        // code that isn't stored.
        QTest::addRow("not a code") << "vantora://stock/%3Cb%3E" << false;
    }
    void stockLinks() {
        QFETCH(QString, uri);
        QFETCH(bool, opens);
        // Stored for every row, so the rows that must not open fail because of their code and not
        // because the list is empty.
        runValue(env->db->run(StockOps::addStock, stockItemsInsert("sh", "A", "sh600519")));
        QSignalSpy toasts(&env->hud, &LxHud::toastShown);
        QVERIFY(runTask(AppPages::handleDeepLink(app, QUrl(uri))));
        if (opens) {
            QCOMPARE(routeNames(*nav), (QStringList{"/tabs", "/stockedit"}));
            // The argument is the stored item, not the text of the link: "SH600519" has to arrive
            // as "sh600519".
            QCOMPARE(nav->top()->argument().value<StockItem>().code, QStringLiteral("sh600519"));
            QCOMPARE(toasts.size(), 0);
        } else {
            QCOMPARE(routeNames(*nav), QStringList{"/tabs"});
            // A percent sign occurs only in the "not a code" row, so it tells the silent refusal
            // from the one with a toast.
            const bool plausible = !uri.contains(QLatin1Char('%'));
            QCOMPARE(toasts.size(), plausible ? 1 : 0);
            if (plausible)
                QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("gupiaobucunzai")));
        }
    }

    // "/tabs" links rebuild the frame and hand their query to the new frame once it is ready.
    void tabsLinks_data() {
        QTest::addColumn<QString>("op");
        // Index into conditionTitles(); -1 when the link selects no condition.
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<bool>("searchFocus");
        QTest::addRow("meet") << "meetbs" << 0 << false << false;
        QTest::addRow("near") << "nearbs" << 1 << false << false;
        QTest::addRow("saying") << "saying" << -1 << true << false;
        QTest::addRow("search") << "search" << -1 << false << true;
        // An unknown value still rebuilds the frame and reaches it as the argument, but changes
        // nothing in the list.
        QTest::addRow("other value") << "what" << -1 << false << false;
    }
    void tabsLinks() {
        QFETCH(QString, op);
        QFETCH(int, condition);
        QFETCH(bool, drawer);
        QFETCH(bool, searchFocus);
        // Used later only to compare addresses, never read: by then this entry has left the stack.
        const RouteEntry* before = nav->top();
        QVERIFY(
            runTask(AppPages::handleDeepLink(app, QUrl(QStringLiteral("x://y#/tabs?op=") + op))));
        QCOMPARE(routeNames(*nav), QStringList{"/tabs"});
        QVERIFY(nav->top() != before);
        QCOMPARE(nav->top()->argument().toMap(), (QVariantMap{{QStringLiteral("op"), op}}));

        // Fetched after the link, so it is the new frame's list. The spy has to exist before
        // onReady(), where the query is carried out.
        HomestockController* list = homestock();
        QSignalSpy focus(list, &HomestockController::requestSearchFocus);
        tabs()->onReady();
        QCOMPARE(list->selConditionIndex(), condition);
        QCOMPARE(list->drawerOpen(), drawer);
        if (condition >= 0)
            QCOMPARE(list->selCondition(), list->conditionTitles()[condition]);
        // The focus request must come from the event loop after onReady() has returned, because
        // wait() counts only signals that arrive while it waits.
        if (searchFocus)
            QVERIFY(focus.wait(3000));
        else
            QCOMPARE(focus.size(), 0);
    }

    // Back twice within 2 s closes; 2.5 s apart only warns twice; a close clears the record.
    void doubleBack_data() {
        // Offsets from kNow, not gaps between presses: {0, 3000, 4000} means gaps of 3 s and 1 s.
        QTest::addColumn<QList<int>>("pressesMs");
        QTest::addColumn<QList<int>>("outcomes"); // 1 warned, 2 close
        QTest::addRow("twice in 1 s") << QList<int>{0, 1000} << QList<int>{1, 2};
        // The limit itself still counts as a double press.
        QTest::addRow("exactly 2 s") << QList<int>{0, 2000} << QList<int>{1, 2};
        QTest::addRow("2.5 s apart") << QList<int>{0, 2500} << QList<int>{1, 1};
        // The press at 900 comes only 400 ms after the close, yet it warns, because the close left
        // no press to pair with.
        QTest::addRow("after a close") << QList<int>{0, 500, 900} << QList<int>{1, 2, 1};
        // The press at 3000 is too late for the first but starts a new pair, so the one at 4000, 1
        // s later, closes.
        QTest::addRow("slow then fast") << QList<int>{0, 3000, 4000} << QList<int>{1, 1, 2};
    }
    void doubleBack() {
        QFETCH(QList<int>, pressesMs);
        QFETCH(QList<int>, outcomes);
        DoublePressBack guard;
        for (int i = 0; i < pressesMs.size(); ++i) {
            env->setNow(kNow.addMSecs(pressesMs[i]));
            QCOMPARE(int(guard.backCommand()), outcomes[i]);
        }
    }

    // In operation mode the first back only leaves it; the next two close the application.
    void backLeavesOperationModeFirst() {
        int closed = 0;
        setCloseApplicationHook([&] { ++closed; });
        runValue(env->db->run(StockOps::addStock, stockItemsInsert("sh", "A", "sh600519")));
        HomestockController* list = homestock();
        // The row was written straight to the database, so the list must load it before
        // dbItems().first() can be used.
        QVERIFY(runTask(list->getDatasTask()));
        list->longPressCell(list->dbItems().first()->stock.id);
        QVERIFY(tabs()->isOperate());

        // This press must not count towards the double press. The clock still stands at kNow, so
        // if it were recorded, the next one would follow after 0 ms and close instead of warn.
        QVERIFY(tabs()->backCommand());
        QVERIFY(!tabs()->isOperate());
        QVERIFY(!list->isOperate());
        QCOMPARE(closed, 0);

        QVERIFY(!nav->backCommand()); // the frame refuses to pop and warns
        QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("ercihoutui")));
        // 800 ms after the warning, inside the 2 s limit.
        env->setNow(kNow.addMSecs(800));
        QSignalSpy closing(tabs(), &TabsController::closeRequested);
        nav->backCommand();
        QCOMPARE(closed, 1);
        QCOMPARE(closing.size(), 1);
        // Closing goes through the signal and the hook; the frame itself stays on the stack.
        QCOMPARE(routeNames(*nav), QStringList{"/tabs"});
    }

    // Bottom bar: another page switches (pausing the old list, resuming the new one), the shown
    // page scrolls its list to the top; the central button creates or deletes.
    void tabsAndCentralButton() {
        TabsController* t = tabs();
        HomestockController* list = homestock();
        // Makes the list visible first, so that the switch below has something to pause.
        list->onResume();
        QVERIFY(list->isVisible());
        QSignalSpy jumps(t, &TabsController::requestJumpToPage);
        QSignalSpy toTop(list, &HomestockController::requestScrollToTop);

        t->clickTab(1);
        QCOMPARE(t->currentIndex(), 1);
        QCOMPARE(jumps.size(), 1);
        QVERIFY(!list->isVisible());
        t->clickTab(1); // the note list is not there yet: nothing happens
        t->pushCreatePage();
        QCOMPARE(routeNames(*nav), (QStringList{"/tabs", "/noteedit"}));
        nav->back();

        t->clickTab(0);
        QVERIFY(list->isVisible());
        t->clickTab(0);
        QCOMPARE(toTop.size(), 1);
        // Just the two switches, 0 to 1 and 1 to 0, ask for a jump; clicks on the shown tab don't.
        QCOMPARE(jumps.size(), 2);
        t->pushCreatePage();
        QCOMPARE(routeNames(*nav), (QStringList{"/tabs", "/stockedit"}));
        nav->back();

        // In operation mode the button deletes the chosen rows instead.
        runValue(env->db->run(StockOps::addStock, stockItemsInsert("sh", "A", "sh600519")));
        QVERIFY(runTask(list->getDatasTask()));
        list->longPressCell(list->dbItems().first()->stock.id);
        t->pushCreatePage();
        // The deletion goes on after pushCreatePage() returns, so the checks wait until the list
        // is idle.
        QVERIFY(waitUntil([&] { return !list->busy(); }));
        QCOMPARE(routeNames(*nav), QStringList{"/tabs"});
        QVERIFY(!t->isOperate());
        QCOMPARE(list->items()->count(), 0);

        // The drawer opens once and closes once.
        QSignalSpy opens(list, &HomestockController::requestOpenDrawer);
        t->openDrawer();
        t->openDrawer();
        QCOMPARE(opens.size(), 1);
        // A click on the shown tab also closes an open drawer.
        t->clickTab(0);
        QVERIFY(!list->drawerOpen());
    }
};

// Runs on a QCoreApplication: an event loop is needed, a window isn't. The moc include below
// belongs to it, as the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTabsFrame)
#include "tst_tabsframe.moc"
