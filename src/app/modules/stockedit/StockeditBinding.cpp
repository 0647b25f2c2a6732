/*
 * Builds the stock editor's controller out of the app's services when the route asks for it. The
 * service builders only copy pointers and wrap a few of them in small lambdas, so they create and
 * own no service themselves. The factory in the binding then creates the controller, hands it the
 * two sections, starts it with the route's argument and registers it as the guard for leaving.
 */
#include "modules/stockedit/StockeditBinding.h"

#include "common/core/GlobalService.h"
#include "common/database/DatabaseManager.h"
#include "common/plan/ConditionRules.h"
#include "common/services/StockNameService.h"
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "modules/stockedit/StockeditTrades.h"
#include "pages/AppContext.h"
#include "platform/NativeServices.h"
#include "routes/Navigator.h"
#include "routes/RouteEntry.h"
#include "utils/LinkOpener.h"
#include "utils/hud/LxHud.h"

namespace vantora {

// The pointers are copied out of the context first, so the lambdas hold plain pointer values.
// Settings are read at each call, which lets a change made while the editor is open take effect.
StockeditServices stockeditServices(const AppContext& app, Navigator* navigator) {
    LxHud* hud = app.hud;
    const GlobalService* settings = app.settings;
    LinkOpener* links = app.links;
    return StockeditServices{
        .databases = app.databases,
        .quotes = app.quotes,
        .navigator = navigator,
        .feedback = hud,
        .searchNames =
            [cache = app.cache](const QString& text) {
                // The map is asked for at each search, not captured once when the editor opens.
                return StockNameService::search(text, StockNameService::cachedStockMap(cache));
            },
        .holdFilter = [settings] { return settings ? settings->msgHoldFilterEnabled() : true; },
        .nearBSPoint =
            [settings] { return settings ? settings->nearBSPoint() : kDefaultNearBSPoint; },
        .openWebLink =
            [links](const QString& url) {
                // The opener checks the address and shows it (the browser on this desktop).
                if (links)
                    links->openLink(url);
            },
        .clipboard = app.clipboard,
        .cache = app.cache,
    };
}

StockeditTradesServices stockeditTradesServices(DatabaseManager* databases, LxCache* cache,
                                                LxHud* hud) {
    return StockeditTradesServices{
        .databases = databases,
        .cache = cache,
        .feedback = hud,
    };
}

StockeditExtLinksServices stockeditExtLinksServices(LxCache* cache, UserFeedback* feedback,
                                                    LinkOpener* links,
                                                    RichTextClipboard* clipboard) {
    return StockeditExtLinksServices{
        .cache = cache,
        .feedback = feedback,
        .openPage = [links](WebPageArgs page) -> QCoro::Task<bool> {
            if (!links)
                co_return false;
            // The captured pointer is read only before the first suspension, so the rest of the
            // coroutine does not depend on the lambda object.
            auto opening = links->openPage(std::move(page));
            co_return co_await opening;
        },
        .copyAddress =
            [clipboard](const QString& address) {
                // The first argument is markup and needs escaping, the second is the plain text:
                // "a=1&b=2" goes in as "a=1&amp;b=2" and as itself.
                if (clipboard)
                    clipboard->setHtml(address.toHtmlEscaped(), address);
            },
        .loadResource = {},
    };
}

void stockeditBinding(RouteEntry& entry, const AppContext& app) {
    entry.lazyPut<StockeditController>([&app](RouteEntry& e) -> QObject* {
        auto* controller = new StockeditController(stockeditServices(app, e.navigator()));
        controller->attachSections(
            new StockeditTrades(stockeditTradesServices(app.databases, app.cache, app.hud)),
            new StockeditExtLinks(
                stockeditExtLinksServices(app.cache, app.hud, app.links, app.clipboard)));
        // Comes after the sections are attached: with a StockItem argument onInit() emits
        // storedRecordTaken() before it returns, and sections attached later would miss it.
        controller->onInit(e.argument());
        e.guardLeaving(controller);
        return controller;
    });
}

} // namespace vantora
