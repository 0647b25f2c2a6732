// The stock list of the real application driven by real mouse and key events: the row menu
// (right-click, Menu key, Shift+F10, arrows, Enter, Escape), drop-downs that show their whole
// titles, row texts that follow a change of language, and the empty states.
#include "QuickItems.h"
#include "RealApp.h"

#include "common/core/GlobalService.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"
#include "common/langs/TranslationLibrary.h"
#include "main/ServiceRegistry.h"
#include "modules/homestock/HomestockListModel.h"
#include "routes/Navigator.h"

#include <QLocale>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>

#include <QCoro/QCoroTask>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::RealApp;

namespace {

// Takes null, so the result of a lookup can go straight in. isVisible() already takes hidden
// parents into account, but opacity() is the item's own value: an item under a fully transparent
// parent still counts as shown.
bool shown(QQuickItem* item) {
    return item && item->isVisible() && item->opacity() > 0;
}

} // namespace

// The slots run in the order they are declared, on one window and one database, so each one starts
// from what the slots before it left behind. hiddenPopupsAreBuiltOnFirstUse has to come before any
// slot that opens a menu, and emptyStates has to stay last because it deletes the three seeded
// stocks the others count on.
class TestStocklistMenus : public QObject {
    Q_OBJECT

    RealApp m_app;

    QQuickView* view() const { return m_app.view(); }
    QQuickItem* item(const QString& name) const { return m_app.item(name); }
    static Navigator* nav() { return RealApp::navigator(); }
    static QObject* controller() {
        return RealApp::controller(QStringLiteral("HomestockController"));
    }
    static HomestockListModel* model() {
        return controller()->property("items").value<HomestockListModel*>();
    }
    // The menu is built the first time it opens.
    QObject* menu() const { return view()->rootObject()->findChild<QObject*>("rowMenu"); }
    // False as well while the menu has not been built yet. "visible" stays true through the
    // closing transition, so waiting for !menuOpen() means the menu has really gone, while
    // menuReady() waits for the end of the opening one.
    bool menuOpen() const { return menu() && menu()->property("visible").toBool(); }
    // Open and done with its opening transition.
    bool menuReady() const { return menu() && menu()->property("opened").toBool(); }
    QQuickItem* list() const { return item(QStringLiteral("stockList")); }
    // Asks the ListView through the meta-object system. The result is null when the view holds no
    // item for that index. The view owns the item, so fetch it again after the list has changed
    // instead of keeping the pointer.
    QQuickItem* row(int index) const {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found),
                                  Q_ARG(int, index));
        return found;
    }
    // A controller that does not exist yet counts as not idle, so this can be polled from the very
    // start of the application.
    static bool idle() { return controller() && !controller()->property("busy").toBool(); }
    // Looks the stock up by id and not by row number, so the answer is about the same stock even
    // if it has moved in the list. An id that is not in the model gives false, which lets a
    // waiting check go on polling.
    static bool flag(qint64 id, int role) {
        const int r = model()->indexOfId(id);
        return r >= 0 && model()->data(model()->index(r), role).toBool();
    }
    // Changes the language of the running application and checks that it took effect by the first
    // two letters, so "zh_CN" must give "zh". A failed QCOMPARE returns from this helper only: the
    // calling slot goes on, but is reported as failed.
    void setLanguage(const char* locale) {
        services().get<GlobalService>()->changeLocale(QLocale(QString::fromLatin1(locale)));
        QCOMPARE(TranslationLibrary::languageCode(currentLanguage()),
                 QString::fromLatin1(locale).left(2));
    }
    // Sends a real press and release to the window at the target's centre, so whatever lies on top
    // there receives them. An open pop-up would catch the click, so close it and wait before
    // calling this.
    void rightClick(QQuickItem* target) {
        QTest::mouseClick(view(), Qt::RightButton, {}, centreOf(target));
    }

private Q_SLOTS:
    void initTestCase() {
        // Three stocks; the first has met its buy price.
        auto seed = [](AppDatabase& db) -> QCoro::Task<void> {
            // The seeding function is a coroutine and captures nothing on purpose to keep:
            // captures would live in the lambda object and not in the coroutine's frame, and could
            // be gone when it resumes after a co_await. This stock is the one with a price
            // condition, which conditionLinesFollowTheLanguage finds by its name.
            co_await db.run(StockOps::addStock,
                            stockItemsInsert(
                                "sh", "贵州茅台", "sh600519",
                                {.currentPrice = QStringLiteral("1200.00"), .cPriceCondition = 4}));
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sz", "平安银行", "sz000001",
                                             {.currentPrice = QStringLiteral("10.00")}));
            co_await db.run(StockOps::addStock, stockItemsInsert("sz", "宁德时代", "sz300750", {}));
        };
        QString error;
        // The stocks go in before the application starts, so its first load finds them. If a check
        // in initTestCase fails, Qt Test skips the test slots altogether.
        QVERIFY2(m_app.seed(seed, &error), qPrintable(error));
        QVERIFY(m_app.start({460, 860}));
        // The order of the waits matters: the list must exist before its count can be read, as
        // list() is dereferenced in the next line. The last wait lets the controller finish
        // loading before the language changes.
        QTRY_VERIFY_WITH_TIMEOUT(list(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        // Sets a known language whatever the system's own is, since later slots compare with
        // Chinese texts.
        setLanguage("zh_CN");
    }

    void cleanupTestCase() { m_app.stop(); }

    // The first page is drawn by the app's own controls: no ripple, shadow, glow or shader item
    // of a style anywhere in the window, and no text field menu before one is asked for.
    void firstPageHasNoStyleEffects() {
        QStringList found;
        const QList<QObject*> all = view()->contentItem()->findChildren<QObject*>();
        for (QObject* o : all) {
            // Types defined in QML get class names with a generated suffix, so the names are
            // searched for a banned word and not compared whole.
            const QString type = QString::fromLatin1(o->metaObject()->className());
            for (const char* banned :
                 {"Ripple", "Material", "ShaderEffect", "Glow", "Shadow", "Elevation"})
                if (type.contains(QLatin1String(banned)))
                    found << type;
            if (o->objectName().startsWith(QLatin1String("editMenu_")))
                found << o->objectName();
        }
        // Without this an empty window would pass, because there would be nothing banned to find
        // in it.
        QVERIFY(all.size() > 100); // the page is there
        QVERIFY2(found.isEmpty(), qPrintable(found.join(", ")));
    }

    // The row menu, the drawer, the tag pop-up and the drop-downs' menus are built when they
    // first open: a swipe from the left edge opens the drawer before it exists, and each then
    // works as always.
    void hiddenPopupsAreBuiltOnFirstUse() {
        QObject* root = view()->rootObject();
        // This holds only while nothing has opened these pop-ups in this run. A new slot that uses
        // one of them belongs after this one.
        for (const char* name :
             {"rowMenu", "drawer", "tagPop", "orderChooserMenu", "sortChooserMenu"})
            QVERIFY2(!root->findChild<QObject*>(QLatin1String(name)), name);
        auto drawerOpen = [] { return controller()->property("drawerOpen").toBool(); };
        // A pop-up that has not been built reads as closed, so one wait covers both its creation
        // and its opening transition.
        auto popup = [root](const char* name) {
            QObject* found = root->findChild<QObject*>(QLatin1String(name));
            return found && found->property("opened").toBool();
        };

        const int y = view()->height() / 2;
        // The swipe starts 2 pixels from the left edge and goes on in twelve moves, x = 10, 20, up
        // to 120, with a 10 ms delay for each, so the drag grows step by step as a finger's would.
        QTest::mousePress(view(), Qt::LeftButton, {}, QPoint(2, y));
        for (int x = 10; x <= 120; x += 10)
            QTest::mouseMove(view(), QPoint(x, y), 10);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(120, y));
        QTRY_VERIFY(popup("drawer"));
        QVERIFY(drawerOpen());
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!drawerOpen());
        // The second opening goes through the button, now that the drawer exists. The wait above
        // has to come first, or the click could land while the drawer is still open.
        QTest::mouseClick(view(), Qt::LeftButton, {},
                          centreOf(item(QStringLiteral("drawerButton"))));
        QTRY_VERIFY(popup("drawer"));
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!drawerOpen());

        QQuickItem* filter = item(QStringLiteral("filterButton"));
        QVERIFY(filter);
        // Focus is given as if by Tab, so that Space presses the button from the keyboard. The
        // same button must have the focus again once the pop-up has closed, which is checked
        // below.
        filter->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(view(), Qt::Key_Space);
        QTRY_VERIFY(popup("tagPop"));
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!popup("tagPop"));
        QTRY_VERIFY(filter->hasActiveFocus());
        QVERIFY(!menu());

        QTest::mouseClick(view(), Qt::LeftButton, {},
                          centreOf(item(QStringLiteral("orderChooser"))));
        QTRY_VERIFY(popup("orderChooserMenu"));
        QTest::keyClick(view(), Qt::Key_Escape);
        // The menu is kept after it closes: the lookup is dereferenced without a check and would
        // crash if closing destroyed the object.
        QTRY_VERIFY(!root->findChild<QObject*>(QStringLiteral("orderChooserMenu"))
                         ->property("visible")
                         .toBool());
        // Opening one drop-down must not build the menu of the other.
        QVERIFY(!root->findChild<QObject*>(QStringLiteral("sortChooserMenu")));
    }

    // A right-click opens the row's menu and nothing else: every action shows its icon and its
    // text, the menu stays inside the window even at its edge, and Escape closes it.
    void rightClickOpensOnlyTheMenu() {
        // Opening a row would push a page, so an unchanged depth and route show that the
        // right-click did not also act as a click on the row.
        const int depth = nav()->depth();
        QQuickItem* first = row(0);
        QVERIFY(first);
        rightClick(findItem(first, QStringLiteral("cellName")));
        QTRY_VERIFY(menuReady());
        QCOMPARE(nav()->depth(), depth);
        QCOMPARE(nav()->currentRoute(), QStringLiteral("/tabs"));

        // The two lists are read in step: entry i of the first gives the object name, entry i of
        // the second the translation key. For i = 0 the item "menu_buy" must show tr("chiyou"). A
        // new action needs an entry at the same place in both.
        const QStringList keys = {"buy", "top", "tags", "collect", "delete"};
        const QStringList tips = {"chiyou", "zhiding", "biaoqian", "collect", "delete"};
        for (int i = 0; i < keys.size(); ++i) {
            QQuickItem* entry = item("menu_" + keys[i]);
            QVERIFY2(shown(entry), qPrintable(keys[i]));
            QCOMPARE(entry->property("text").toString(), vantora::tr(tips[i]));
            auto* content = entry->property("contentItem").value<QQuickItem*>();
            // The layout of an entry is fixed here: exactly two children, the icon first and the
            // label second. An extra child, such as a shortcut text, fails the test.
            QVERIFY(content && content->childItems().size() == 2);
            QVERIFY(!content->childItems()[0]->property("name").toString().isEmpty()); // the icon
            QCOMPARE(content->childItems()[1]->property("text").toString(), vantora::tr(tips[i]));
        }
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!menuOpen());
        QCOMPARE(nav()->depth(), depth);
        // The keys go back to the page, not to nowhere.
        QVERIFY(view()->activeFocusItem() && view()->activeFocusItem() != view()->contentItem());

        // At the bottom right corner of the window the menu opens inwards.
        const QPoint corner(view()->width() - 3, int(first->mapToScene(QPointF(0, 0)).y()) + 5);
        // The click is 3 pixels from the right edge, so a menu that simply grew to the right from
        // there would have only those 3 pixels to fit in.
        QTest::mouseClick(view(), Qt::RightButton, {}, corner);
        QTRY_VERIFY(menuReady());
        auto* menuItem = menu()->property("contentItem").value<QQuickItem*>();
        QVERIFY(menuItem);
        // The content item's place is mapped to scene coordinates, which in a QQuickView start at
        // the window's top left corner, so it can be compared with a rectangle from 0,0. Touching
        // the edge still counts as inside.
        const QRectF box(menuItem->mapToScene(QPointF(0, 0)),
                         QSizeF(menuItem->width(), menuItem->height()));
        QVERIFY2(QRectF(0, 0, view()->width(), view()->height()).contains(box),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!menuOpen());
        QCOMPARE(nav()->depth(), depth);
    }

    // The menu from the keyboard works on the current row: arrows move, Enter runs the action.
    void keyboardMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("role");
        // Three Downs from entry 0 reach entry 3, so Enter there must switch on the collect flag.
        // The next row presses no Down, so Enter runs entry 0, the buy action. Reordering the menu
        // means changing these numbers.
        QTest::newRow("Menu key, collect") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << 3
                                           << int(HomestockListModel::OpCollectRole);
        QTest::newRow("Shift+F10, hold")
            << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0
            << int(HomestockListModel::OpBuyRole);
    }
    void keyboardMenu() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, downs);
        QFETCH(int, role);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        // With no current row the first one is taken. The id is read before the menu opens, so the
        // check at the end is about the stock the action ran on.
        auto* current = list()->property("currentItem").value<QQuickItem*>();
        QQuickItem* target = current ? current : row(0);
        QVERIFY(target);
        const qint64 id = target->property("stockId").toLongLong();
        // The flag must start off, or the last check would prove nothing. The data rows use
        // different roles because they share one database and nothing is switched back between
        // them.
        QVERIFY(!flag(id, role));

        QTest::keyClick(view(), Qt::Key(key), modifiers);
        QTRY_VERIFY(menuReady());
        QCOMPARE(menu()->property("currentIndex").toInt(), 0);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(menu()->property("currentIndex").toInt(), downs);
        QTest::keyClick(view(), Qt::Key_Return);
        QTRY_VERIFY(!menuOpen());
        // The menu closes at once but the flag may follow later, so it has its own, longer wait.
        QTRY_VERIFY_WITH_TIMEOUT(flag(id, role), 10000);
        QCOMPARE(nav()->currentRoute(), QStringLiteral("/tabs"));
    }

    // Pop-ups take the window's theme: in the dark theme the row menu and the drop-down lists
    // are dark too (light text on a white menu was unreadable).
    void popupsFollowTheTheme_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << int(GlobalService::ThemeMode::Dark) << true;
        // Light comes last, so the slots after this one run in the light theme.
        QTest::newRow("light") << int(GlobalService::ThemeMode::Light) << false;
    }
    void popupsFollowTheTheme() {
        QFETCH(int, mode);
        QFETCH(bool, dark);
        services().get<GlobalService>()->changeThemeMode(GlobalService::ThemeMode(mode));
        // Compares lightness with the middle of the scale, where black is 0 and white is 1, so the
        // exact shades of a theme can change without breaking the test.
        auto darkBackground = [](QObject* popup) {
            auto* background = popup->property("background").value<QQuickItem*>();
            return background && background->property("color").value<QColor>().lightnessF() < 0.5;
        };
        rightClick(findItem(row(0), QStringLiteral("cellName")));
        QTRY_VERIFY(menuReady());
        QCOMPARE(darkBackground(menu()), dark);
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!menuOpen());

        QQuickItem* box = item(QStringLiteral("orderChooser"));
        QVERIFY(box);
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(box));
        // Read after the click, because the menus of the drop-downs are built when they first
        // open.
        auto* popup = box->property("popup").value<QObject*>();
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(darkBackground(popup), dark);
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        // Escape must close the drop-down without picking anything, so the first title is still
        // the chosen one.
        QCOMPARE(box->property("currentIndex").toInt(), 0);
    }

    // A drop-down opened with the mouse goes on with the keys: Down moves, Enter picks.
    void dropDownKeysAfterAClick() {
        QQuickItem* box = item(QStringLiteral("orderChooser"));
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(box));
        auto* popup = box->property("popup").value<QObject*>();
        QTRY_VERIFY(popup->property("opened").toBool());
        // Down goes from entry 0 to 1 and Enter picks it. The second half goes back Up to 0, so
        // the next slots see the list they expect.
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), Qt::Key_Return);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTRY_COMPARE(controller()->property("selectedOrderIndex").toInt(), 1);
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(box));
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(view(), Qt::Key_Up);
        QTest::keyClick(view(), Qt::Key_Return);
        QTRY_COMPARE(controller()->property("selectedOrderIndex").toInt(), 0);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
    }

    // Ctrl+click starts or changes a selection without opening the row, Shift+click adds the
    // rows between the last clicked one and this, Space toggles the current row, and Escape
    // leaves it all.
    void modifierClicksSelect() {
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        const int depth = nav()->depth();
        QList<qint64> ids;
        // Rows 0 to 2 are translated to ids once, so the steps below can speak of row numbers.
        // Each of the three rows must have its item at this point.
        for (int i = 0; i < 3; ++i)
            ids << row(i)->property("stockId").toLongLong();
        // Both this and expect() sort the ids, so the comparison is about which rows are selected
        // and not about the order they were clicked in.
        auto selected = [&] {
            QList<qint64> out;
            for (const QVariant& v : controller()->property("operateItems").toList())
                out << v.toLongLong();
            std::sort(out.begin(), out.end());
            return out;
        };
        auto expect = [&](std::initializer_list<int> rows) {
            QList<qint64> out;
            for (int r : rows)
                out << ids[r];
            std::sort(out.begin(), out.end());
            return out;
        };
        auto click = [&](int index, Qt::KeyboardModifiers mods) {
            QTest::mouseClick(view(), Qt::LeftButton, mods,
                              centreOf(findItem(row(index), QStringLiteral("cellName"))));
        };

        // The selection goes step by step: Ctrl on 0 gives {0}, Shift on 2 fills the range to {0,
        // 1, 2}, Ctrl on 1 takes it out and leaves {0, 2}. Each step builds on the one before, so
        // none can be moved or dropped alone.
        click(0, Qt::ControlModifier);
        QTRY_VERIFY(controller()->property("isOperate").toBool());
        QCOMPARE(selected(), expect({0}));
        click(2, Qt::ShiftModifier);
        QTRY_COMPARE(selected(), expect({0, 1, 2}));
        click(1, Qt::ControlModifier);
        QTRY_COMPARE(selected(), expect({0, 2}));
        // While a selection is on, a plain click toggles the row instead of opening it, so row 1
        // comes back. The depth check below confirms that none of these clicks opened a page.
        click(1, {});
        QTRY_COMPARE(selected(), expect({0, 1, 2}));
        // Shift+click from the last clicked row (1) up to row 0 adds nothing new.
        click(0, Qt::ShiftModifier);
        QTRY_COMPARE(selected(), expect({0, 1, 2}));
        QCOMPARE(nav()->depth(), depth);

        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!controller()->property("isOperate").toBool());
        QCOMPARE(selected(), QList<qint64>());

        // Space on the current row selects it, from the keyboard alone.
        item(QStringLiteral("rowKeys"))->forceActiveFocus();
        // Home makes row 0 the current one, whatever the clicks above left, so Space has a known
        // target.
        QTest::keyClick(view(), Qt::Key_Home);
        QTest::keyClick(view(), Qt::Key_Space);
        QTRY_VERIFY(controller()->property("isOperate").toBool());
        QCOMPARE(selected(), expect({0}));
        QTest::keyClick(view(), Qt::Key_Escape);
        QTRY_VERIFY(!controller()->property("isOperate").toBool());
        QCOMPARE(nav()->depth(), depth);
    }

    // The drop-downs and their pop-ups show every title whole, in both languages and after the
    // text grows.
    void dropDownsShowWholeTitles_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("zoomSteps");
        QTest::newRow("zh") << "zh_CN" << 0;
        QTest::newRow("en") << "en_US" << 0;
        QTest::newRow("en, larger") << "en_US" << 3;
    }
    void dropDownsShowWholeTitles() {
        QFETCH(QString, locale);
        QFETCH(int, zoomSteps);
        setLanguage(locale.toLatin1().constData());
        for (int i = 0; i < zoomSteps; ++i)
            QTest::keyClick(view(), Qt::Key_Equal, Qt::ControlModifier);
        // The guard also runs when a failed check leaves the slot early, so an enlarged text does
        // not spill over into later slots. It is needed even with zero steps only as a harmless
        // reset.
        auto restoreZoom =
            qScopeGuard([this] { QTest::keyClick(view(), Qt::Key_0, Qt::ControlModifier); });

        for (const QString& name :
             {QStringLiteral("orderChooser"), QStringLiteral("sortChooser")}) {
            QQuickItem* box = item(name);
            QVERIFY(box);
            const QStringList titles = box->property("model").toStringList();
            QVERIFY(!titles.isEmpty());
            const int chosen = box->property("currentIndex").toInt();
            // Each title is picked in turn so that the closed box is seen showing it, and each
            // time the pop-up is open its entries are checked too.
            for (int i = 0; i < titles.size(); ++i) {
                // Picking a title can make the controller load again, so the next click waits
                // until it is idle.
                QTRY_VERIFY(idle());
                QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(box));
                auto* popup = box->property("popup").value<QObject*>();
                QTRY_VERIFY(popup->property("visible").toBool());
                for (int j = 0; j < titles.size(); ++j) {
                    // The pop-up's list may make its entries a frame after it shows.
                    QQuickItem* entry = nullptr;
                    // The search starts at the window's content item because an open pop-up is not
                    // a child of its box. The lookup is repeated on each poll, so entry is set as
                    // soon as the item exists.
                    QTRY_VERIFY(
                        (entry = findItem(view()->contentItem(), "entry_" + QString::number(j))));
                    auto* label = entry->property("contentItem").value<QQuickItem*>();
                    QVERIFY2(!label->property("truncated").toBool(), qPrintable(titles[j]));
                }
                QQuickItem* entry = findItem(view()->contentItem(), "entry_" + QString::number(i));
                QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(entry));
                // Both drop-downs name their entries "entry_0", "entry_1" and so on, so one pop-up
                // must have gone before the next is searched.
                QTRY_VERIFY(!popup->property("visible").toBool());
                QTRY_COMPARE(box->property("currentIndex").toInt(), i);
                auto* shownTitle = box->property("contentItem").value<QQuickItem*>();
                QCOMPARE(shownTitle->property("text").toString(), titles[i]);
                QVERIFY2(!shownTitle->property("truncated").toBool(), qPrintable(titles[i]));
            }
            // Back to the list and sort the test started with.
            QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(box));
            QTRY_VERIFY(box->property("popup").value<QObject*>()->property("visible").toBool());
            QTest::mouseClick(
                view(), Qt::LeftButton, {},
                centreOf(findItem(view()->contentItem(), "entry_" + QString::number(chosen))));
            QTRY_COMPARE(box->property("currentIndex").toInt(), chosen);
        }
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        setLanguage("zh_CN");
    }

    // A change of language redraws the condition lines of the shown rows at once.
    void conditionLinesFollowTheLanguage() {
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        // The stock's name is data and is not translated, so it finds the row in either language
        // and at any place in the list. With no such row the result is empty and the waits below
        // go on polling.
        const auto conditions = [this]() -> QString {
            for (int i = 0; i < 3; ++i)
                if (QQuickItem* r = row(i); r && r->property("name").toString() == "贵州茅台")
                    return findItem(r, QStringLiteral("cellConditions"))
                        ->property("text")
                        .toString();
            return {};
        };
        QTRY_VERIFY(conditions().contains(QStringLiteral("价格:")));
        setLanguage("en_US");
        QTRY_VERIFY(conditions().contains(vantora::tr(QStringLiteral("stockCellP")) + ":"));
        // Comes after the wait for the English label, since before the redraw the Chinese text
        // would still be there.
        QVERIFY(!conditions().contains(QStringLiteral("价格")));
        // The list chooser's titles too.
        QCOMPARE(item(QStringLiteral("orderChooser"))->property("model").toStringList().first(),
                 QStringLiteral("All"));
        setLanguage("zh_CN");
        QTRY_VERIFY(conditions().contains(QStringLiteral("价格:")));
    }

    // A search that matches nothing says so and offers to clear it; an empty journal tells how
    // to add the first stock.
    void emptyStates() {
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        QQuickItem* search = item(QStringLiteral("searchField"));
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(search));
        // None of the three seeded stocks matches this letter, so the list must empty. Seeding a
        // stock that does match would break this step.
        QTest::keyClick(view(), Qt::Key_Q);
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), 0, 5000);
        QQuickItem* empty = item(QStringLiteral("emptyView"));
        QTRY_VERIFY(shown(empty));
        QCOMPARE(findItem(empty, "emptyText")->property("text").toString(),
                 vantora::tr("emptyNoMatch"));
        QQuickItem* clear = findItem(empty, QStringLiteral("emptyAction"));
        QVERIFY(shown(clear));
        QCOMPARE(clear->property("text").toString(), vantora::tr("clearFilters"));
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(clear));
        // Clearing has to reset three things together: the rows shown, the text in the field and
        // the controller's keyword.
        QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), 3, 5000);
        QCOMPARE(search->property("text").toString(), QString());
        QCOMPARE(controller()->property("searchKeyword").toString(), QString());

        // Delete every stock through its menu.
        for (int left = 3; left > 0; --left) {
            // Each round starts from a settled page: the controller idle, the count down to left,
            // an item made for row 0 and the last menu closed. The count goes 3, 2, 1 and ends at
            // 0, and row 0 is fetched anew because its old item belonged to a deleted stock.
            QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
            QTRY_COMPARE(list()->property("count").toInt(), left);
            QTRY_VERIFY(row(0));
            QTRY_VERIFY(!menuOpen());
            rightClick(findItem(row(0), QStringLiteral("cellName")));
            QTRY_VERIFY(menuReady());
            QQuickItem* remove = item(QStringLiteral("menu_delete"));
            QTRY_VERIFY(shown(remove));
            QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(remove));
            QTRY_COMPARE_WITH_TIMEOUT(list()->property("count").toInt(), left - 1, 5000);
        }
        // The same empty view serves both cases, so its text has to change from "no match" to "no
        // stocks".
        QTRY_VERIFY(shown(empty));
        QCOMPARE(findItem(empty, "emptyText")->property("text").toString(),
                 vantora::tr("emptyNoStocks"));
        QQuickItem* hint = findItem(empty, QStringLiteral("emptyHint"));
        QVERIFY(shown(hint));
        QVERIFY(hint->property("text").toString().contains(QStringLiteral("Ctrl+N")));
        // With no filter set there is nothing to clear. The check passes whether the button is
        // hidden or was not made at all.
        QVERIFY(!shown(findItem(empty, QStringLiteral("emptyAction"))));
    }
};

// Makes the main function that creates the application object and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestStocklistMenus)
#include "tst_stocklist_menus.moc"
