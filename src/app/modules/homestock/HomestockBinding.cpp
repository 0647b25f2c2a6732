#include "modules/homestock/HomestockBinding.h"

#include "common/core/EventBus.h"
#include "common/core/GlobalService.h"
#include "common/core/LxCache.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/DatabaseManager.h"
#include "common/https/LxApi.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/QuoteRefresh.h"
#include "common/services/Sayings.h"
#include "modules/homestock/HomestockController.h"
#include "routes/RouteEntry.h"
#include "utils/hud/LxHud.h"

#include <QCoreApplication>

namespace vantora {

namespace {
// The app's one refresher (see QuoteRefresher): made on first use and kept for the life of the
// app, so a refresh outlives the list that asked for it and every new list joins it.
std::shared_ptr<QuoteRefresher> appQuoteRefresher() {
    auto* refresher = services().get<QuoteRefresher>();
    if (!refresher || refresher->quoteService() != LxApi::instance()) {
        refresher = new QuoteRefresher(
            QuoteRefresher::Deps{
                .quotes = LxApi::instance(),
                .settings =
                    [] {
                        const auto* settings = services().get<GlobalService>();
                        return RefreshSettings{
                            .nearBSPoint = settings ? settings->nearBSPoint() : kDefaultNearBSPoint,
                            .holdFilter = settings ? settings->msgHoldFilterEnabled() : true,
                        };
                    },
                .now = {},
            },
            QCoreApplication::instance());
        services().put(refresher);
    }
    // Owned by the application object, not by the lists that share it.
    return std::shared_ptr<QuoteRefresher>(refresher, [](QuoteRefresher*) {});
}
} // namespace

HomestockServices homestockServices(Navigator* navigator) {
    LxCache* cache = LxCache::getInstance();
    return HomestockServices{
        .databases = services().get<DatabaseManager>(),
        .cache = cache,
        .events = services().get<EventBus>(),
        .navigator = navigator,
        .feedback = services().get<LxHud>(),
        .refresher = appQuoteRefresher(),
        .famousText = [cache] { return chosenFamousText(cache); },
    };
}

void putHomestockController(RouteEntry& entry) {
    entry.lazyPut<HomestockController>([](RouteEntry& e) -> QObject* {
        auto* controller = new HomestockController(homestockServices(e.navigator()));
        controller->onInit();
        return controller;
    });
}

void homestockBinding(RouteEntry& entry) {
    putHomestockController(entry);
}

} // namespace vantora
