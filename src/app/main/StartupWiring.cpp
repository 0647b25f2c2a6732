// Where the entry meets the subsystems that own steps 4 to 7 and 9 of the start.
#include "main/AppEntry.h"

#include "common/core/GlobalService.h"
#include "common/core/Logging.h"
#include "common/core/LxCache.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/DatabaseManager.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"
#include "common/services/LofService.h"
#include "common/services/StockNameService.h"
#include "modules/homestock/HomeListEarlyRead.h"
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
// When the key-value box had to be restored, the user learns what came back (and what did not)
// in a dialog that stays until they close it. The hud comes with the first screen, a few steps
// after the database manager, so this waits for it.
void tellWhatWasRestored(DatabaseManager* manager, int triesLeft = 50) {
    auto* hud = LxHud::to();
    if (!hud) {
        if (triesLeft > 0)
            QTimer::singleShot(100, manager, [manager, triesLeft] {
                tellWhatWasRestored(manager, triesLeft - 1);
            });
        return;
    }
    const QString message = DatabaseManager::boxRestoreMessage(manager->boxRestore());
    if (!message.isEmpty())
        hud->showConfirmDialog(message, {}, QString(), QString(), tr(QStringLiteral("queding")));
}

QCoro::Task<void> createDatabaseManager() {
    auto* manager = new DatabaseManager(QCoreApplication::instance());
    manager->init();
    if (manager->boxRestore().kind != DatabaseManager::BoxRestore::Kind::None)
        QTimer::singleShot(0, manager, [manager] { tellWhatWasRestored(manager); });
    // Screens take the current database from the manager each time they need it.
    services().put(manager);
    // The stock list's rows are read while its screen is being built.
    startEarlyHomeListRead(manager, LxCache::getInstance());
    co_return;
}

// The quote client knows nothing of the screen: its failures become the server-error toast here.
void createQuoteClient() {
    auto* quotes = new LxApi(QCoreApplication::instance());
    QObject::connect(quotes, &LxApi::requestFailed, quotes, [] {
        if (LxHud* hud = LxHud::to())
            hud->showToastSerTXError();
    });
    services().put(quotes);
}

// Outside pages open through one opener; pages it wrote go when the program quits, and those an
// earlier run left behind (a crash) are removed now, off the UI thread.
void createLinkOpener() {
    auto* opener = new LinkOpener(
        LinkOpenerServices{
            .launcher = services().get<UrlLauncher>(),
            .webView = services().get<WebViewService>(),
            .feedback = []() -> UserFeedback* { return LxHud::to(); },
        },
        QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, opener,
                     [opener] { opener->removePages(); });
    QCoro::connect(opener->removeStalePages(), opener, [](int) {});
    services().put(opener);
}

QCoro::Task<void> refreshDirectory() {
    auto task = StockNameService::refreshStockMap();
    co_await task;
}
} // namespace

StartupHooks appStartupHooks() {
    StartupHooks hooks;
    hooks.createDatabaseManager = createDatabaseManager;
    hooks.createLofService = [] {
        // The other reader of the network, needed from the first screen on.
        createQuoteClient();
        createLinkOpener();
        auto* lof = new LofService(GlobalService::to(), QCoreApplication::instance());
        services().put(lof);
        lof->onInit();
    };
    // Sayings are read from the key-value cache when first shown; nothing to preload yet.
    hooks.startLoadingSayings = {};
    hooks.handleDeepLink = [](const QString& link) {
        AppPages::handleDeepLink(deepLinkUrl(link, QCoreApplication::applicationDirPath()));
    };
    hooks.stockDirectory = StockDirectorySource{
        .isEmpty = [] { return StockNameService::cachedStockMap().isEmpty(); },
        .lastUpdateTime = [] { return StockNameService::lastUpdateTime(); },
        .refreshStockMap = refreshDirectory,
    };
    return hooks;
}

} // namespace vantora
