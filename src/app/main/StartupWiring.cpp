// Where the entry meets the subsystems that own steps 4 to 7 and 9 of the start.
#include "main/AppEntry.h"

#include "common/core/Logging.h"

namespace vantora {

StartupHooks appStartupHooks() {
    StartupHooks hooks;
    // INTEGRATION: step 4, database manager (common/database/DatabaseManager.h).
    // INTEGRATION: step 5, LOF service (common/services/LofService.h).
    // INTEGRATION: step 6, sayings (FamousDataHelp.loadFamous).
    // INTEGRATION: step 7, AppPages.handleDeepLink; until then links are only logged.
    hooks.handleDeepLink = [](const QString& link) {
        qCInfo(lcCore) << "incoming link, no handler yet:" << link;
    };
    // INTEGRATION: step 9, stock name directory (common/services/StockNameService.h):
    //   isEmpty = StockNameService::cachedStockMap().isEmpty(), lastUpdateTime, refreshStockMap.
    return hooks;
}

} // namespace vantora
