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
    explicit PageController(RouteEntry* entry)
        : argument(entry->argument()) {}
    QVariant argument;
};

class SharedController : public QObject {
    Q_OBJECT
};

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

    std::unique_ptr<Navigator> nav;

private Q_SLOTS:
    void init() {
        nav = std::make_unique<Navigator>();
        nav->addRoute(
            {.name = "/tabs", .view = QUrl("qrc:/tabs.qml"), .binding = [](RouteEntry& e) {
                 e.lazyPut<SharedController>();
                 e.lazyPut<PageController>();
             }});
        nav->addRoute({.name = "/stockedit",
                       .view = QUrl("qrc:/stockedit.qml"),
                       .binding = [](RouteEntry& e) { e.lazyPut<PageController>(); }});
        nav->addRoute({.name = "/noteedit",
                       .view = QUrl("qrc:/noteedit.qml"),
                       .binding = {},
                       .transition = "zoom"});
    }
    void cleanup() { nav.reset(); }

    void controllerIsCreatedOnFirstRequestAndDiesWithItsRoute() {
        QVERIFY(nav->offAllNamed("/tabs"));
        RouteEntry* tabs = nav->top();
        QVERIFY(tabs->createdControllers().isEmpty()); // nothing until a view asks

        QVERIFY(nav->toNamed("/stockedit", QStringLiteral("600519")));
        RouteEntry* edit = nav->top();
        QPointer<QObject> editCtrl = nav->find("PageController", edit);
        QVERIFY(editCtrl);
        QCOMPARE(nav->find("PageController", edit), editCtrl.data()); // same one again
        QCOMPARE(qobject_cast<PageController*>(editCtrl)->argument, QVariant("600519"));
        // The nearest route from the top answers a lookup without a route.
        QCOMPARE(nav->find<PageController>(), editCtrl.data());
        // A controller only the frame registers is found from the page above it.
        QPointer<QObject> shared = nav->find("SharedController", edit);
        QCOMPARE(shared.data(), tabs->controller("SharedController"));
        QVERIFY(!nav->find("UnknownController"));

        QVERIFY(nav->back());
        flushDeletes();
        QVERIFY(editCtrl.isNull());
        QVERIFY(!shared.isNull()); // the frame is still on the stack
        QCOMPARE(nav->currentRoute(), QStringLiteral("/tabs"));
    }

    void pushOfTheRouteOnTopIsIgnored() {
        QSignalSpy pushed(nav.get(), &Navigator::pushed);
        nav->offAllNamed("/tabs");
        QVERIFY(nav->toNamed("/stockedit"));
        QVERIFY(!nav->toNamed("/stockedit", QStringLiteral("other")));
        QCOMPARE(nav->depth(), 2);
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
        QCOMPARE(popped.first().first().value<RouteEntry*>()->transition(), QStringLiteral("zoom"));
    }

    void backClosesADialogFirstAndTheRouteMayRefuseTheBackCommand() {
        nav->offAllNamed("/tabs");
        nav->toNamed("/stockedit");
        int openDialogs = 1;
        nav->setDialogCloser([&] { return openDialogs > 0 ? (--openDialogs, true) : false; });
        QVERIFY(nav->back());
        QCOMPARE(nav->depth(), 2); // only the dialog closed

        bool allow = false;
        nav->setWillPop(nav->top(), [&] { return allow; });
        QVERIFY(!nav->backCommand());
        QCOMPARE(nav->depth(), 2);
        allow = true;
        QVERIFY(nav->backCommand());
        QCOMPARE(nav->depth(), 1);
    }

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
        RouteEntry* edit = nav->top();
        QPointer<QObject> ctrl = nav->find("PageController");
        nav->back();
        flushDeletes();
        QVERIFY(!ctrl.isNull()); // the page still slides out
        nav->releaseEntry(edit);
        flushDeletes();
        QVERIFY(ctrl.isNull());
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
        QTest::addRow("back on screen resumes again")
            << QList<double>{1, 0, 0.3, 1} << QList<bool>{true, false, false, true} << 2;
    }

    void visibleFractionDrivesResumeAndPause() {
        QFETCH(QList<double>, fractions);
        QFETCH(QList<bool>, visibleAfterEach);
        QFETCH(int, resumes);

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

QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
