/*
 * Tests the startup sequence, the rule that decides when the stock directory is refreshed, and the
 * registration of native services. Each startup and refresh test fills a struct of callbacks with
 * lambdas that log, count or throw, hands it to the code under test and drives the returned task
 * with finish, which turns the event loop until the task ends. The log or counter, captured by
 * reference, then shows which callbacks ran and in what order. The registry test instead passes
 * pointers to fakes and compares the names and pointers that come back.
 */
#include "common/core/StartupSequence.h"
#include "main/NativeServiceRegistrar.h"
#include "main/ServiceRegistry.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace vantora;

namespace {

// Runs a task to its end inside the test's event loop (with a time-out, so a stuck task fails
// the test instead of hanging it).
template <typename T> std::optional<T> finish(QCoro::Task<T> task) {
    // Stays empty when the time-out strikes, so a stuck task gives std::nullopt, which compares
    // unequal to whatever value a test expects.
    std::optional<T> result;
    bool done = false;
    QCoro::connect(std::move(task), QCoreApplication::instance(), [&](T value) {
        result = value;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 5000);
    return result;
}

// With no value to hand over, this overload reports completion itself: true once the task has
// ended, false after five seconds without an end. That is why callers wrap it in QVERIFY.
bool finish(QCoro::Task<void> task) {
    bool done = false;
    QCoro::connect(std::move(task), QCoreApplication::instance(), [&] { done = true; });
    return QTest::qWaitFor([&] { return done; }, 5000);
}

// The timer lives in the coroutine frame and so survives the suspension. Awaiting it gives control
// back to the event loop, which a step that merely returned at once would not do.
QCoro::Task<void> waitMs(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Stands in for the current time in the refresh tests. The data rows are computed from the same
// value, so a limit can be hit to the exact second.
const QDateTime kNow(QDate(2024, 3, 10), QTime(9, 30));

// Fakes of the native services, only to see them land in the registry.
struct FakeDeepLinks : DeepLinkSource {
    QStringList takePendingLinks() override { return {}; }
};
struct FakeConnectivity : ConnectivityMonitor {
    bool isOnline() const override { return true; }
};
struct FakeDevice : DeviceInfo {
    QString platformName() const override { return {}; }
    QString osVersion() const override { return {}; }
    QString model() const override { return {}; }
};
// One object serves three interfaces, so the registry test passes its address three times, and
// each use converts it to a different base class.
struct FakeFiles : FilePicker, FileSelector, ShareSheet {
    QCoro::Task<std::optional<QString>> pickFile(FilePickOptions) override { co_return {}; }
    QCoro::Task<std::optional<QString>> saveLocation(QString, QString) override { co_return {}; }
    QCoro::Task<std::optional<QString>> openLocation(FilePickOptions) override { co_return {}; }
    QCoro::Task<void> share(ShareRequest) override { co_return; }
};
struct FakePhotos : PhotoLibrarySaver {
    bool saveImage(const QString&) override { return true; }
};
struct FakePackage : PackageInfo {
    QString appName() const override { return {}; }
    QString version() const override { return {}; }
    QString buildNumber() const override { return {}; }
};
struct FakeClipboard : RichTextClipboard {
    QString html() const override { return {}; }
    QString plainText() const override { return {}; }
    QImage image() const override { return {}; }
    QList<QUrl> files() const override { return {}; }
    void setHtml(const QString&, const QString&) override {}
    void setImage(const QImage&) override {}
};
struct FakePrefs : PreferencesStore {
    QSettings* open(QObject*) override { return nullptr; }
};
struct FakeLauncher : UrlLauncher {
    bool canLaunch(const QUrl&) const override { return true; }
    bool launch(const QUrl&) override { return true; }
};
struct FakeVideo : VideoPlayer {
    bool play(const QUrl&) override { return true; }
};
struct FakeWeb : WebViewService {
    bool embedded() const override { return false; }
    bool openUrl(const QUrl&, const QString&) override { return true; }
    bool openHtml(const QString&, const QString&) override { return true; }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Of the nine steps, the two coroutine steps log both a begin and an end, which makes eleven
    // entries. Their 20 ms waits matter: if the start did not await them, "database begin" would
    // land before "cache+settings end".
    void stepsRunInOrderAndWaitWhereTheyMust() {
        QStringList log;
        StartupSteps steps;
        steps.bringUpToolkit = [&] { log << "toolkit"; };
        steps.requestPortraitOrientation = [&] { log << "orientation"; };
        steps.openCacheAndSettings = [&]() -> QCoro::Task<void> {
            log << "cache+settings begin";
            auto wait = waitMs(20);
            co_await wait;
            log << "cache+settings end";
        };
        steps.createDatabaseManager = [&]() -> QCoro::Task<void> {
            log << "database begin";
            auto wait = waitMs(20);
            co_await wait;
            log << "database end";
        };
        steps.createLofService = [&] { log << "lof"; };
        steps.startLoadingSayings = [&] { log << "sayings"; };
        steps.subscribeDeepLinks = [&] { log << "deep links"; };
        steps.showApp = [&] { log << "show"; };
        steps.registerFirstFrameCallback = [&] { log << "first frame"; };

        QVERIFY(finish(runStartup(std::move(steps))));
        // Deep links are subscribed in a task of their own, right after the start.
        QTRY_COMPARE(log.size(), 11);
        // "deep links" is expected last, after "first frame", because its own task gets its turn
        // only once the main sequence has gone through.
        QCOMPARE(log, (QStringList{"toolkit", "orientation", "cache+settings begin",
                                   "cache+settings end", "database begin", "database end", "lof",
                                   "sayings", "show", "first frame", "deep links"}));
    }

    // Only three steps are set. The others stay empty and have to be skipped without a warning or
    // a crash, so "show" is the sole entry in the log.
    void aFailingStepDoesNotStopTheStart() {
        QStringList log;
        StartupSteps steps;
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. Its
        // exception is therefore stored in the task and appears when that is awaited, while the
        // LOF step below throws straight from the call. Both ways have to be caught.
        steps.createDatabaseManager = []() -> QCoro::Task<void> {
            throw std::runtime_error("disk full");
            co_return;
        };
        steps.createLofService = [] { throw std::runtime_error("no network"); };
        steps.showApp = [&] { log << "show"; };
        // QtTest also fails the test when an announced message does not arrive, so these lines
        // demand that each failure is logged with its step and its reason.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database manager.*disk full"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LOF service.*no network"));
        QVERIFY(finish(runStartup(std::move(steps))));
        QCOMPARE(log, QStringList{"show"});
    }

    void stockDirectoryRefreshRule_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<std::optional<QDateTime>>("lastUpdate");
        QTest::addColumn<bool>("refreshes");

        // Counts hours back from kNow, so a negative argument gives a time ahead of it: ago(-48)
        // is two days in the future.
        const auto ago = [](qint64 hours) {
            return std::optional<QDateTime>(kNow.addSecs(-hours * 3600));
        };
        QTest::addRow("empty, never updated") << true << std::optional<QDateTime>() << true;
        QTest::addRow("empty, updated just now") << true << ago(0) << true;
        QTest::addRow("no known update time is never refreshed")
            << false << std::optional<QDateTime>() << false;
        QTest::addRow("1 day old") << false << ago(24) << false;
        QTest::addRow("6 days 23 hours old") << false << ago(6 * 24 + 23) << false;
        // The limit is inclusive: 168 hours, or 604800 seconds, is due, while the next row at
        // 604799 seconds is not.
        QTest::addRow("exactly 7 x 24 hours old") << false << ago(7 * 24) << true;
        QTest::addRow("one second short of 7 days")
            << false << std::optional<QDateTime>(kNow.addSecs(-7 * 24 * 3600 + 1)) << false;
        QTest::addRow("a year old") << false << ago(365 * 24) << true;
        QTest::addRow("update time in the future") << false << ago(-48) << false;
    }

    void stockDirectoryRefreshRule() {
        QFETCH(bool, empty);
        QFETCH(std::optional<QDateTime>, lastUpdate);
        QFETCH(bool, refreshes);

        // Counts real calls of the refresh, so that the returned flag and the action are checked
        // separately: returning true without refreshing would fail.
        int refreshed = 0;
        StockDirectorySource source{
            .isEmpty = [=] { return empty; },
            .lastUpdateTime = [=] { return lastUpdate; },
            .refreshStockMap = [&]() -> QCoro::Task<void> {
                ++refreshed;
                co_return;
            },
        };
        QCOMPARE(finish(refreshStockDirectoryIfDue(source, [] { return kNow; })), refreshes);
        QCOMPARE(refreshed, refreshes ? 1 : 0);
    }

    void stockDirectoryFailuresAreSwallowed() {
        // Reading the state throws before a decision is made, so the two empty callbacks are not
        // needed. The outcome is false, not an exception.
        StockDirectorySource throwingRead{
            .isEmpty = []() -> bool { throw std::runtime_error("bad cache"); },
            .lastUpdateTime = {},
            .refreshStockMap = {},
        };
        QCOMPARE(finish(refreshStockDirectoryIfDue(throwingRead, [] { return kNow; })), false);

        // The refresh is due because the directory is empty, and it throws only after a
        // suspension. The failure can be caught only if the refresh is awaited, and the result is
        // false although it was started.
        StockDirectorySource failingRefresh{
            .isEmpty = [] { return true; },
            .lastUpdateTime = {},
            .refreshStockMap = []() -> QCoro::Task<void> {
                auto wait = waitMs(5);
                co_await wait;
                throw std::runtime_error("network down");
            },
        };
        QCOMPARE(finish(refreshStockDirectoryIfDue(failingRefresh, [] { return kNow; })), false);
    }

    void nativeServicesAreRegisteredInTheFixedOrder() {
        FakeDeepLinks links;
        FakeConnectivity net;
        FakeDevice device;
        FakeFiles files;
        FakePhotos photos;
        FakePackage package;
        FakeClipboard clipboard;
        FakePrefs prefs;
        FakeLauncher launcher;
        FakeVideo video;
        FakeWeb web;
        ServiceRegistry registry;
        // The argument order is fixed by position; the three uses of files are the picker, the
        // selector and the share sheet.
        const QStringList order =
            registerNativeServices({&links, &net, &device, &files, &files, &photos, &package,
                                    &clipboard, &files, &prefs, &launcher, &video, &web},
                                   registry);
        QCOMPARE(order, (QStringList{"deep_links", "connectivity", "device_info", "file_picker",
                                     "file_selector", "photo_library", "package_info",
                                     "rich_text_clipboard", "share_sheet", "preferences",
                                     "url_launcher", "video_player", "web_view"}));
        QCOMPARE(registeredNativeServices(), order);
        QCOMPARE(registry.get<DeepLinkSource>(), &links);
        // The cast gives both sides one pointer type and selects the ShareSheet part, whose
        // address can differ from that of the whole object.
        QCOMPARE(registry.get<ShareSheet>(), static_cast<ShareSheet*>(&files));
        QCOMPARE(registry.get<WebViewService>(), &web);

        // A missing service is skipped (and logged); the others keep their order.
        for (int i = 0; i < 11; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("native service missing"));
        // Two of the thirteen services are given, which leaves the eleven warnings announced
        // above.
        ServiceRegistry partial;
        const QStringList some =
            registerNativeServices({.deepLinks = &links, .webView = &web}, partial);
        QCOMPARE(some, (QStringList{"deep_links", "web_view"}));
        QVERIFY(!partial.get<VideoPlayer>());
    }
};

// Runs the tests under a QCoreApplication without a GUI. finish needs that instance as the context
// of its callbacks.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
