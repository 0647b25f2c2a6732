/*
 * Builds the stock list controller for a route out of the app-wide services. The binding registers
 * a factory on the route entry; when that factory runs, it gathers the services from the context,
 * constructs the controller and calls onInit before handing it back, so whoever asks for it gets a
 * started one.
 */
#include "modules/homestock/HomestockBinding.h"

#include "common/services/Sayings.h"
#include "modules/homestock/HomestockController.h"
#include "pages/AppContext.h"
#include "routes/RouteEntry.h"
#include "utils/hud/LxHud.h"

namespace vantora {

HomestockServices homestockServices(const AppContext& app, Navigator* navigator) {
    LxCache* cache = app.cache;
    return HomestockServices{
        .databases = app.databases,
        .cache = cache,
        .events = app.events,
        .navigator = navigator,
        .feedback = app.hud,
        // Owned by the composition root, not by the lists that share it.
        .refresher = std::shared_ptr<QuoteRefresher>(app.refresher, [](QuoteRefresher*) {}),
        .famousText = [cache] { return chosenFamousText(cache); },
        .earlyRead = app.earlyHomeList.get(),
        .texts = app.texts,
    };
}

void putHomestockController(RouteEntry& entry, const AppContext& app) {
    entry.lazyPut<HomestockController>([&app](RouteEntry& e) -> QObject* {
        auto* controller = new HomestockController(homestockServices(app, e.navigator()));
        controller->onInit();
        return controller;
    });
}

void homestockBinding(RouteEntry& entry, const AppContext& app) {
    putHomestockController(entry, app);
}

} // namespace vantora
