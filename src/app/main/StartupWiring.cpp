// Where the entry meets the subsystems that own steps 4 to 7 and 9 of the start.
#include "main/AppEntry.h"

#include "common/core/EventBus.h"
#include "common/core/GlobalService.h"
#include "common/core/Logging.h"
#include "common/core/LxCache.h"
#include "common/database/DatabaseManager.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/QuoteRefresh.h"
#include "common/services/LofService.h"
#include "common/services/StockNameService.h"
#include "main/ServiceRegistry.h"
#include "modules/homestock/HomeListEarlyRead.h"
#include "pages/AppContext.h"
#include "pages/AppPages.h"
#include "platform/NativeServices.h"
#include "routes/DeepLink.h"
#include "utils/LinkOpener.h"
#include "utils/hud/LxHud.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace vantora {

namespace {
// When the key-value box had to be restored, or the selected data source could not be opened as
// stored, the user learns what came back and what is open now in a dialog that stays until they
// close it, with the other data sources to open instead. The hud comes with the first screen, a
// few steps after the database manager, so this waits for it.
void tellWhatWasOpened(AppContext* app, DatabaseManager* manager, int triesLeft = 50) {
    LxHud* hud = app->hud;
    if (!hud) {
        if (triesLeft > 0)
            QTimer::singleShot(100, manager, [app, manager, triesLeft] {
                tellWhatWasOpened(app, manager, triesLeft - 1);
            });
        return;
    }
    const DatabaseManager::StartNotice notice = manager->startNotice();
    if (notice.text.isEmpty())
        return;
    QList<std::pair<QString, std::function<void()>>> choices;
    choices.append({tr(notice.others.isEmpty() ? QStringLiteral("queding")
                                               : QStringLiteral("storageSourceKeep")),
                    nullptr});
    for (const QVariant& other : notice.others) {
        const QVariantMap entry = other.toMap();
        choices.append({trArgs(QStringLiteral("storageSourceOpen"),
                               {entry.value(QStringLiteral("name")).toString()}),
                        [app, manager, entry] {
                            QCoro::connect(manager->openOffered(entry), manager, [app] {
                                if (app->events)
                                    app->events->emit(QLatin1String(kEventBusDbChanged));
                            });
                        }});
    }
    hud->showChoiceDialog(notice.text, std::move(choices));
}

// A data source of a newer build opens read-only; the user learns it in a dialog that stays.
void tellReadOnly(AppContext* app, DatabaseManager* manager, const QString& message,
                  int triesLeft = 50) {
    if (LxHud* hud = app->hud) {
        hud->showError(message);
        return;
    }
    if (triesLeft > 0)
        QTimer::singleShot(100, manager, [app, manager, message, triesLeft] {
            tellReadOnly(app, manager, message, triesLeft - 1);
        });
}

QCoro::Task<void> createDatabaseManager(AppContext* app) {
    auto* manager = new DatabaseManager(QCoreApplication::instance());
    QObject::connect(
        manager, &DatabaseManager::openedReadOnly, manager,
        [app, manager](const QString& message) { tellReadOnly(app, manager, message); });
    manager->init(app->cache);
    if (manager->boxRestore().kind != DatabaseManager::BoxRestore::Kind::None ||
        manager->fallback().reason != DatabaseManager::Fallback::Reason::None)
        QTimer::singleShot(0, manager, [app, manager] { tellWhatWasOpened(app, manager); });
    // Screens take the current database from the manager each time they need it.
    app->databases = manager;
    services().put(manager);
    // The stock list's rows are read while its screen is being built.
    app->earlyHomeList = std::make_shared<HomeListEarlyRead>();
    app->earlyHomeList->start(manager, app->cache);
    co_return;
}

// The quote client knows nothing of the screen: its failures become the server-error toast here.
void createQuoteClient(AppContext* app) {
    auto* quotes = new LxApi(QCoreApplication::instance());
    QObject::connect(quotes, &LxApi::requestFailed, quotes, [app] {
        if (LxHud* hud = app->hud)
            hud->showToastSerTXError();
    });
    app->quotes = quotes;
    services().put(quotes);
}

// Outside pages open through one opener; pages it wrote go when the program quits, and those an
// earlier run left behind (a crash) are removed now, off the UI thread.
void createLinkOpener(AppContext* app) {
    auto* opener = new LinkOpener(
        LinkOpenerServices{
            .launcher = services().get<UrlLauncher>(),
            .webView = services().get<WebViewService>(),
            .feedback = [app]() -> UserFeedback* { return app->hud; },
        },
        QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, opener,
                     [opener] { opener->removePages(); });
    QCoro::connect(opener->removeStalePages(), opener, [](int) {});
    app->links = opener;
    services().put(opener);
}

// The app's one quote refresher, for every screen that refreshes: a refresh outlives the list
// that asked for it and every new list joins it.
void createQuoteRefresher(AppContext* app) {
    const GlobalService* settings = app->settings;
    app->refresher = new QuoteRefresher(
        QuoteRefresher::Deps{
            .quotes = app->quotes,
            .settings =
                [settings] {
                    return RefreshSettings{
                        .nearBSPoint = settings ? settings->nearBSPoint() : kDefaultNearBSPoint,
                        .holdFilter = settings ? settings->msgHoldFilterEnabled() : true,
                    };
                },
            .now = {},
        },
        QCoreApplication::instance());
    services().put(app->refresher);
}

QCoro::Task<void> refreshDirectory(LxCache* cache) {
    auto task = StockNameService::refreshStockMap(cache);
    co_await task;
}
} // namespace

StartupHooks appStartupHooks(AppContext& context) {
    AppContext* app = &context;
    StartupHooks hooks;
    hooks.createDatabaseManager = [app] { return createDatabaseManager(app); };
    hooks.createLofService = [app] {
        // The other reader of the network, needed from the first screen on.
        createQuoteClient(app);
        createLinkOpener(app);
        createQuoteRefresher(app);
        auto* lof = new LofService(app->settings, QCoreApplication::instance());
        app->lof = lof;
        services().put(lof);
        lof->onInit();
    };
    // Sayings are read from the key-value cache when first shown; nothing to preload yet.
    hooks.startLoadingSayings = {};
    hooks.handleDeepLink = [app](const QString& link) {
        AppPages::handleDeepLink(*app, deepLinkUrl(link, QCoreApplication::applicationDirPath()));
    };
    hooks.stockDirectory = StockDirectorySource{
        .isEmpty = [app] { return StockNameService::cachedStockMap(app->cache).isEmpty(); },
        .lastUpdateTime = [app] { return StockNameService::lastUpdateTime(app->cache); },
        .refreshStockMap = [app] { return refreshDirectory(app->cache); },
    };
    return hooks;
}

} // namespace vantora
