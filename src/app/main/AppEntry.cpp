#include "main/AppEntry.h"

#include "common/core/Clock.h"
#include "common/core/EventBus.h"
#include "common/core/GlobalService.h"
#include "common/core/Logging.h"
#include "common/core/LxCache.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppFont.h"
#include "main/MyApp.h"
#include "main/ServiceRegistry.h"
#include "pages/AppContext.h"
#include "platform/NativeServices.h"

#include <QCoreApplication>
#include <QQuickView>
#include <QTimer>

#include <memory>

namespace vantora {

namespace {

constexpr int kFirstFrameDelayMs = 500;

// The host's preference store when it gave one, else the default file.
QSettings* openPreferences(QObject* parent) {
    if (auto* store = services().get<PreferencesStore>())
        if (QSettings* prefs = store->open(parent))
            return prefs;
    return defaultPreferenceStore(parent);
}

// Owns the app's services record. It outlives the window: a late link or timer still finds it,
// with the window's objects (navigator, style, hud) cleared once the window is gone.
class AppRoot : public QObject {
public:
    using QObject::QObject;
    AppContext context;
};

QCoro::Task<void> openCacheAndSettings(AppContext* app) {
    // Both stores are small local files, read once before the first frame.
    app->cache = new LxCache(QCoreApplication::instance());
    app->cache->init(openPreferences(app->cache));
    services().put(app->cache);
    app->settings = new GlobalService(QCoreApplication::instance());
    app->settings->init(openPreferences(app->settings));
    services().put(app->settings);
    app->texts = TextsBridge::instance();
    app->events = new EventBus(QCoreApplication::instance());
    services().put(app->events);
    co_return;
}

void subscribeDeepLinks(const std::function<void(const QString&)>& handle) {
    auto* source = services().get<DeepLinkSource>();
    if (!source || !handle)
        return;
    auto deliver = [handle](const QString& link) {
        if (!link.isEmpty())
            handle(link);
    };
    QObject::connect(source, &DeepLinkSource::linkReceived, source, deliver);
    for (const QString& link : source->takePendingLinks())
        deliver(link);
}

QCoro::Task<void> afterFirstFrame(StartupHooks hooks) {
    auto refresh = refreshStockDirectoryIfDue(hooks.stockDirectory, &clock::now);
    co_await refresh;
    if (hooks.afterFirstFrame)
        hooks.afterFirstFrame();
}

} // namespace

void startApp(QQuickView* view, EntryOptions options) {
    // Every app-wide service is built here, by the steps below, into one record.
    AppContext* app = &(new AppRoot(QCoreApplication::instance()))->context;
    // The host's own services are registered before the start.
    app->clipboard = services().get<RichTextClipboard>();
    const StartupHooks hooks = options.hooks ? *options.hooks : appStartupHooks(*app);
    auto onFirstFrame = options.onFirstFrame;

    StartupSteps steps;
    steps.bringUpToolkit = [] { applyAppFont(); };
    // A desktop window has no orientation to lock.
    steps.requestPortraitOrientation = {};
    steps.openCacheAndSettings = [app] { return openCacheAndSettings(app); };
    steps.createDatabaseManager = hooks.createDatabaseManager;
    steps.createLofService = hooks.createLofService;
    steps.startLoadingSayings = hooks.startLoadingSayings;
    steps.subscribeDeepLinks = [handle = hooks.handleDeepLink] { subscribeDeepLinks(handle); };
    steps.showApp = [view, app] {
        auto* myApp = new MyApp(view, app);
        if (!myApp->build()) {
            qCCritical(lcCore) << "the first screen could not be loaded";
            QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
        }
    };
    steps.registerFirstFrameCallback = [view, hooks, onFirstFrame] {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(view, &QQuickWindow::frameSwapped, view, [=] {
            QObject::disconnect(*connection);
            if (onFirstFrame)
                onFirstFrame(view);
            QTimer::singleShot(kFirstFrameDelayMs, view, [hooks] {
                QCoro::connect(afterFirstFrame(hooks), QCoreApplication::instance(), [] {});
            });
        });
    };

    QCoro::connect(runStartup(std::move(steps)), view, [] {});
}

} // namespace vantora
