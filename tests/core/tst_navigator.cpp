/*
 * Runs the Navigator's route stack without a window: entries are pushed, popped and replaced, and
 * the tests then check the stack, the emitted signals and how long the controllers of an entry
 * live. A controller comes into being at its first lookup and goes through a posted delete, so the
 * tests hold it in a QPointer and call flushDeletes() before asking whether it is gone.
 * Data-driven tests repeat the stack rules in one-stack and two-column mode. The resume and pause
 * test at the end uses no navigator and feeds visible fractions straight to a BaseController.
 */
#include "common/core/BaseController.h"
#include "routes/Navigator.h"

#include <QPointer>
#include <QtTest>

using namespace vantora;

namespace {

// Counts live instances so the test sees exactly when a route's controllers go.
class PageController : public BaseController {
    Q_OBJECT
public:
    // Keeps the argument of the entry it is created for, so a test can tell which push a
    // controller belongs to.
    explicit PageController(RouteEntry* entry)
        : argument(entry->argument()) {}
    QVariant argument;
};

// Registered by "/tabs" alone, so finding it from another route shows that the lookup went down
// the stack.
class SharedController : public QObject {
    Q_OBJECT
};

// Delivers the deletions posted by deleteLater() for all objects at once. A test function does not
// return to an event loop between its steps, so without this call a QPointer could still point to
// an object already due for deletion.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

    std::unique_ptr<Navigator> nav;

private Q_SLOTS:
    // Runs before each test function and again before each data row, so no stack, mode or dialog
    // closer carries over.
    void init() {
        nav = std::make_unique<Navigator>();
        nav->addRoute(
            {.name = "/tabs", .view = QUrl("qrc:/tabs.qml"), .binding = [](RouteEntry& e) {
                 // Only registers the type; the instance is made when a lookup first asks for it.
                 e.lazyPut<SharedController>();
                 e.lazyPut<PageController>();
             }});
        nav->addRoute({.name = "/stockedit",
                       .view = QUrl("qrc:/stockedit.qml"),
                       .binding = [](RouteEntry& e) { e.lazyPut<PageController>(); }});
        // Has no controllers, and is the one route with a transition, which a later test reads
        // back from the popped entry.
        nav->addRoute({.name = "/noteedit",
                       .view = QUrl("qrc:/noteedit.qml"),
                       .binding = {},
                       .transition = "zoom"});
    }
    // Runs after the test function has returned, when locals captured by reference in a dialog
    // closer or a willPop check no longer exist.
    void cleanup() { nav.reset(); }

    void controllerIsCreatedOnFirstRequestAndDiesWithItsRoute() {
        QVERIFY(nav->offAllNamed("/tabs"));
        RouteEntry* tabs = nav->top();
        QVERIFY(tabs->createdControllers().isEmpty()); // nothing until a view asks

        QVERIFY(nav->toNamed("/stockedit", QStringLiteral("600519")));
        RouteEntry* edit = nav->top();
        // The first lookup creates the controller for this entry; the repeated one below must
        // return the same object.
        QPointer<QObject> editCtrl = nav->find("PageController", edit);
        QVERIFY(editCtrl);
        QCOMPARE(nav->find("PageController", edit), editCtrl.data()); // same one again
        QCOMPARE(qobject_cast<PageController*>(editCtrl)->argument, QVariant("600519"));
        // The nearest route from the top answers a lookup without a route.
        QCOMPARE(nav->find<PageController>(), editCtrl.data());
        // A controller only the frame registers is found from the page above it.
        QPointer<QObject> shared = nav->find("SharedController", edit);
        // The page's lookup returned the very object held by the frame's entry, not a second copy
        // made for the page.
        QCOMPARE(shared.data(), tabs->controller("SharedController"));
        QVERIFY(!nav->find("UnknownController"));

        // No views are attached here, so the entry goes with back() itself and one flush is enough
        // to delete its controller.
        QVERIFY(nav->back());
        flushDeletes();
        QVERIFY(editCtrl.isNull());
        QVERIFY(!shared.isNull()); // the frame is still on the stack
        QCOMPARE(nav->currentRoute(), QStringLiteral("/tabs"));
    }

    // The check goes by route name alone: a different argument does not make it a new page, and
    // the open page keeps the argument it has.
    void pushOfTheRouteOnTopIsIgnored() {
        QSignalSpy pushed(nav.get(), &Navigator::pushed);
        nav->offAllNamed("/tabs");
        QVERIFY(nav->toNamed("/stockedit"));
        QVERIFY(!nav->toNamed("/stockedit", QStringLiteral("other")));
        QCOMPARE(nav->depth(), 2);
        // The spy was there before offAllNamed(), so the count of 1 also shows that replacing the
        // stack does not emit pushed.
        QCOMPARE(pushed.count(), 1);
        QVERIFY(!nav->top()->argument().isValid()); // the first push's argument stays
        QVERIFY(!nav->toNamed("/nowhere"));         // unknown routes push nothing
        QCOMPARE(nav->depth(), 2);
    }

    void replaceAllRebuildsTheFrame() {
        nav->offAllNamed("/tabs");
        QPointer<QObject> oldFrame = nav->find("SharedController");
        nav->toNamed("/stockedit");
        QPointer<QObject> editCtrl = nav->find("PageController");
        nav->toNamed("/noteedit");
        // Made only now, so that the first offAllNamed() is not counted: the replacement below
        // gives one replacedAll and three entryLeft, for "/tabs", "/stockedit" and "/noteedit".
        QSignalSpy replaced(nav.get(), &Navigator::replacedAll);
        QSignalSpy left(nav.get(), &Navigator::entryLeft);

        const QVariantMap op{{"op", "meetbs"}};
        QVERIFY(nav->offAllNamed("/tabs", op));
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(left.count(), 3);
        QCOMPARE(nav->arguments(), QVariant(op));
        flushDeletes();
        QVERIFY(oldFrame.isNull());
        QVERIFY(editCtrl.isNull());
        // The old controller is already deleted, so this lookup can only answer with one created
        // for the new frame entry.
        QVERIFY(nav->find("SharedController") != nullptr); // a new frame controller
    }

    void backAtTheFirstRouteDoesNothing() {
        nav->offAllNamed("/tabs");
        QVERIFY(!nav->back());
        QCOMPARE(nav->depth(), 1);

        nav->toNamed("/noteedit");
        QSignalSpy popped(nav.get(), &Navigator::popped);
        QVERIFY(nav->back());
        QCOMPARE(popped.count(), 1);
        // The signal carries a bare pointer to the popped entry, so read it before any
        // flushDeletes().
        QCOMPARE(popped.first().first().value<RouteEntry*>()->transition(), QStringLiteral("zoom"));
    }

    void backClosesADialogFirstAndTheRouteMayRefuseTheBackCommand() {
        nav->offAllNamed("/tabs");
        nav->toNamed("/stockedit");
        int openDialogs = 1;
        // Reports whether it closed something. With one dialog open the first call counts down to
        // 0 and returns true, which ends the back step there; later calls return false and back
        // goes on to the route.
        nav->setDialogCloser([&] { return openDialogs > 0 ? (--openDialogs, true) : false; });
        QVERIFY(nav->back());
        QCOMPARE(nav->depth(), 2); // only the dialog closed

        bool allow = false;
        // Captures allow by reference, so changing the variable below changes the answer without
        // setting the check again.
        nav->setWillPop(nav->top(), [&] { return allow; });
        QVERIFY(!nav->backCommand());
        QCOMPARE(nav->depth(), 2);
        allow = true;
        QVERIFY(nav->backCommand());
        QCOMPARE(nav->depth(), 1);
    }

    // Entries made by pushPage() have an empty name, and the rule against pushing the route on top
    // twice does not apply to them: the same URL twice gives depth 3 with the frame.
    void pageWithoutANameIsPushedEvenOnTopOfAnother() {
        nav->offAllNamed("/tabs");
        auto* first = nav->pushPage(QUrl("qrc:/web.qml"), {{"url", "https://example.org"}});
        auto* second = nav->pushPage(QUrl("qrc:/web.qml"));
        QVERIFY(first && second && first != second);
        QCOMPARE(nav->depth(), 3);
        QCOMPARE(first->properties().value("url"), QVariant("https://example.org"));
        QVERIFY(first->name().isEmpty());
    }

    void attachedViewsKeepALeftRouteUntilItsPageIsGone() {
        nav->attachViews();
        nav->offAllNamed("/tabs");
        nav->toNamed("/stockedit");
        // Taken before back(), because top() no longer returns this entry afterwards and
        // releaseEntry() needs it.
        RouteEntry* edit = nav->top();
        QPointer<QObject> ctrl = nav->find("PageController");
        nav->back();
        flushDeletes();
        QVERIFY(!ctrl.isNull()); // the page still slides out
        // Stands in for the view reporting that the page is gone; only then may the entry's
        // controller be deleted.
        nav->releaseEntry(edit);
        flushDeletes();
        QVERIFY(ctrl.isNull());
    }

    // The stack's rules do not depend on how the window shows it.
    void stackRulesHoldInBothModes_data() {
        QTest::addColumn<bool>("twoColumn");
        QTest::addRow("one stack") << false;
        QTest::addRow("two columns") << true;
    }
    void stackRulesHoldInBothModes() {
        QFETCH(bool, twoColumn);
        nav->setTwoColumn(twoColumn);
        QVERIFY(nav->offAllNamed("/tabs"));
        RouteEntry* frame = nav->frame();
        QCOMPARE(nav->columnDepth(), 0);

        // Pushes stack on top of each other (in the right column when wide).
        QVERIFY(nav->toNamed("/stockedit", QStringLiteral("600519")));
        QVERIFY(nav->toNamed("/noteedit"));
        QVERIFY(!nav->toNamed("/noteedit")); // the route on top is not pushed twice
        QCOMPARE(nav->depth(), 3);
        // Counts the entries above the frame, in one-stack mode too: depth 3 gives 2.
        QCOMPARE(nav->columnDepth(), 2);
        QCOMPARE(nav->frame(), frame);

        // Back: a dialog first, then a refusing page stays, then pages go down to the frame.
        int openDialogs = 1;
        nav->setDialogCloser([&] { return openDialogs > 0 ? (--openDialogs, true) : false; });
        QVERIFY(nav->backCommand());
        QCOMPARE(nav->depth(), 3);
        bool allow = false;
        // The check belongs to the "/noteedit" entry and goes with it, so the later back() from
        // "/stockedit" meets no refusal.
        nav->setWillPop(nav->top(), [&] { return allow; });
        QVERIFY(!nav->backCommand());
        allow = true;
        QVERIFY(nav->backCommand());
        QCOMPARE(nav->currentRoute(), QStringLiteral("/stockedit"));
        QVERIFY(nav->back());
        QCOMPARE(nav->columnDepth(), 0);
        QVERIFY(!nav->back());
        QCOMPARE(nav->top(), frame);

        // A deep link to the frame replaces everything, pages included.
        nav->toNamed("/stockedit");
        // Made after the pages above were popped, so it counts just the frame and the one
        // "/stockedit" pushed again.
        QSignalSpy left(nav.get(), &Navigator::entryLeft);
        const QVariantMap op{{"op", "meetbs"}};
        QVERIFY(nav->offAllNamed("/tabs", op));
        QCOMPARE(left.count(), 2);
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(nav->columnDepth(), 0);
        QCOMPARE(nav->frame()->argument(), QVariant(op));
        QCOMPARE(nav->twoColumn(), twoColumn);
    }

    void windowWidthSelectsTheMode_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("twoColumn");
        QTest::addRow("phone-like") << 460.0 << false;
        QTest::addRow("just below") << 959.0 << false;
        // The threshold itself is already wide: 959 stays one stack, 960 gives two columns.
        QTest::addRow("at the threshold") << 960.0 << true;
        QTest::addRow("desktop") << 1440.0 << true;
    }
    void windowWidthSelectsTheMode() {
        QFETCH(qreal, width);
        QFETCH(bool, twoColumn);
        QSignalSpy changed(nav.get(), &Navigator::twoColumnChanged);
        nav->setWindowWidth(width);
        QCOMPARE(nav->twoColumn(), twoColumn);
        // A new navigator starts with one stack, so a narrow width changes nothing and emits
        // nothing, while a wide one emits once.
        QCOMPARE(changed.count(), twoColumn ? 1 : 0);
    }

    void switchingModesWithPagesOpenKeepsTheStack() {
        nav->offAllNamed("/tabs");
        nav->toNamed("/stockedit", QStringLiteral("600519"));
        QPointer<QObject> editCtrl = nav->find("PageController");
        nav->pushPage(QUrl("qrc:/web.qml"));
        const QList<RouteEntry*> before = nav->stack();
        QSignalSpy pushed(nav.get(), &Navigator::pushed);
        QSignalSpy popped(nav.get(), &Navigator::popped);
        QSignalSpy left(nav.get(), &Navigator::entryLeft);

        // Crosses the threshold of 960 at every step: wide, narrow, wide, narrow.
        for (const qreal width : {1440.0, 460.0, 1280.0, 375.0}) {
            nav->setWindowWidth(width);
            QCOMPARE(nav->stack(), before);
        }
        // Had a switch dropped the entry, its controller would be deleted here and the QPointer
        // would be null.
        flushDeletes();
        QVERIFY(editCtrl);
        QCOMPARE(pushed.count() + popped.count() + left.count(), 0);
        // And back still walks the same pages.
        QVERIFY(nav->back());
        QCOMPARE(nav->currentRoute(), QStringLiteral("/stockedit"));
    }

    // Picking another row in the frame of a wide window shows that row's page instead of
    // stacking on the page already open (which would even be refused for the same route).
    void pushFromTheFrame_data() {
        QTest::addColumn<bool>("twoColumn");
        QTest::addColumn<QString>("origin"); // "frame", "page" or "" (none)
        // The answer of the top page's willPop check, inverted when the check is set.
        QTest::addColumn<bool>("pageRefuses");
        QTest::addColumn<bool>("pushedOk");
        QTest::addColumn<QStringList>("stackAfter");

        const QStringList open{"/tabs", "/stockedit", "/noteedit"};
        QTest::addRow("wide, from the frame: replaces the column")
            << true << "frame" << false << true << QStringList{"/tabs", "/stockedit"};
        // "/stockedit" is already open but lies under "/noteedit", and only the route on top
        // blocks a push of the same name.
        QTest::addRow("wide, from a page: stacks")
            << true << "page" << false << true << (open + QStringList{"/stockedit"});
        QTest::addRow("wide, no origin (a deep link): stacks")
            << true << "" << false << true << (open + QStringList{"/stockedit"});
        // The refusal has to come before the first pop, since the expected stack still holds both
        // pages.
        QTest::addRow("wide, a page with unsaved work refuses: nothing pushed")
            << true << "frame" << true << false << open;
        QTest::addRow("narrow, the frame cannot be pressed under a page: stacks")
            << false << "frame" << false << true << (open + QStringList{"/stockedit"});
    }
    // Starts each row from "/tabs", "/stockedit", "/noteedit" and pushes "/stockedit" again with
    // another argument, which tells the new entry from the first one.
    void pushFromTheFrame() {
        QFETCH(bool, twoColumn);
        QFETCH(QString, origin);
        QFETCH(bool, pageRefuses);
        QFETCH(bool, pushedOk);
        QFETCH(QStringList, stackAfter);

        nav->setTwoColumn(twoColumn);
        nav->offAllNamed("/tabs");
        nav->toNamed("/stockedit", QStringLiteral("600519"));
        QPointer<QObject> firstEdit = nav->find("PageController");
        nav->toNamed("/noteedit");
        nav->setWillPop(nav->top(), [pageRefuses] { return !pageRefuses; });

        QList<bool> clearingWhenPopped;
        // Samples the flag while each pop is under way; after the push it is false again and could
        // no longer tell a replacement from an ordinary back.
        connect(nav.get(), &Navigator::popped, this,
                [&] { clearingWhenPopped.append(nav->isClearingColumn()); });
        nav->setPushOrigin(origin == "frame"  ? nav->frame()
                           : origin == "page" ? nav->top()
                                              : nullptr);
        QCOMPARE(nav->toNamed("/stockedit", QStringLiteral("000001")), pushedOk);

        QStringList names;
        for (RouteEntry* entry : nav->stack())
            names << entry->name();
        QCOMPARE(names, stackAfter);
        // Only the replacing row ends with two entries; the refused one keeps 3 and the stacking
        // ones reach 4. Replacing pops "/noteedit" and the first "/stockedit", hence two true
        // samples.
        const bool replaced = stackAfter.size() == 2;
        const QList<bool> expectedClearing = replaced ? QList<bool>{true, true} : QList<bool>{};
        QCOMPARE(clearingWhenPopped, expectedClearing);
        QVERIFY(!nav->isClearingColumn());
        if (pushedOk)
            QCOMPARE(nav->top()->argument(), QVariant("000001"));
        flushDeletes();
        // The first page's controller goes only when the column is replaced; in the other rows its
        // entry is still in the stack.
        QCOMPARE(firstEdit.isNull(), replaced);

        // The origin served one push: the next one stacks.
        if (pushedOk) {
            const int depth = nav->depth();
            // In the replacing row the depth goes from 2 to 3. An origin still in force would
            // replace "/stockedit" and leave it at 2.
            QVERIFY(nav->toNamed("/noteedit"));
            QCOMPARE(nav->depth(), depth + 1);
        }
    }

    void visibleFractionDrivesResumeAndPause_data() {
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<QList<bool>>("visibleAfterEach");
        QTest::addColumn<int>("resumes");

        QTest::addRow("fully shown") << QList<double>{1} << QList<bool>{true} << 1;
        QTest::addRow("in between changes nothing")
            << QList<double>{0.5, 0.99} << QList<bool>{false, false} << 0;
        QTest::addRow("shown, partly covered, hidden")
            << QList<double>{1, 0.4, 0} << QList<bool>{true, true, false} << 1;
        QTest::addRow("the same report twice resumes once")
            << QList<double>{1, 1} << QList<bool>{true, true} << 1;
        // After 0 the report of 0.3 is not enough to show the screen again; the final 1 is, which
        // makes the second resume.
        QTest::addRow("back on screen resumes again")
            << QList<double>{1, 0, 0.3, 1} << QList<bool>{true, false, false, true} << 2;
    }

    // Visibility turns on at 1 and off at 0, and a value in between keeps the state it finds. So
    // 0.4 after 1 stays visible, while 0.5 on a new controller stays hidden.
    void visibleFractionDrivesResumeAndPause() {
        QFETCH(QList<double>, fractions);
        QFETCH(QList<bool>, visibleAfterEach);
        QFETCH(int, resumes);

        // Adds a count to onResume() and passes the call on, so the base class still does its own
        // part.
        struct Counting : BaseController {
            int resumed = 0;
            void onResume() override {
                ++resumed;
                BaseController::onResume();
            }
        } controller;
        QVERIFY(!controller.isVisible());
        for (qsizetype i = 0; i < fractions.size(); ++i) {
            controller.reportVisibleFraction(fractions[i]);
            QCOMPARE(controller.isVisible(), visibleAfterEach[i]);
        }
        QCOMPARE(controller.resumed, resumes);
    }
};

// A QCoreApplication is enough, since these tests open no window and show no page.
QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
