#include "modules/stockedit/StockeditBinding.h"

#include "common/core/GlobalService.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/DatabaseManager.h"
#include "common/https/LxApi.h"
#include "common/services/StockNameService.h"
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "modules/stockedit/StockeditTrades.h"
#include "platform/NativeServices.h"
#include "routes/Navigator.h"
#include "routes/RouteEntry.h"
#include "utils/LinkOpener.h"
#include "utils/hud/LxHud.h"

namespace vantora {

StockeditServices stockeditServices(Navigator* navigator) {
    return StockeditServices{
        .databases = services().get<DatabaseManager>(),
        .quotes = LxApi::instance(),
        .navigator = navigator,
        .feedback = services().get<LxHud>(),
        .searchNames = [](const QString& text) { return StockNameService::search(text); },
        .holdFilter =
            [] {
                const auto* settings = services().get<GlobalService>();
                return settings ? settings->msgHoldFilterEnabled() : true;
            },
        .openWebLink =
            [](const QString& url) {
                // The opener checks the address and shows it (the browser on this desktop).
                if (LinkOpener* opener = LinkOpener::to())
                    opener->openLink(url);
            },
        .clipboard = services().get<RichTextClipboard>(),
    };
}

void stockeditBinding(RouteEntry& entry) {
    entry.lazyPut<StockeditController>([](RouteEntry& e) -> QObject* {
        auto* controller = new StockeditController(stockeditServices(e.navigator()));
        controller->attachSections(
            new StockeditTrades(stockeditTradesServices()),
            new StockeditExtLinks(stockeditExtLinksServices(services().get<LxHud>())));
        controller->onInit(e.argument());
        e.guardLeaving(controller);
        return controller;
    });
}

} // namespace vantora
