#include "modules/stockedit/StockeditBinding.h"

#include "common/core/GlobalService.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/ConditionRules.h"
#include "common/services/StockNameService.h"
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "modules/stockedit/StockeditTrades.h"
#include "pages/AppContext.h"
#include "routes/Navigator.h"
#include "routes/RouteEntry.h"
#include "utils/LinkOpener.h"
#include "utils/hud/LxHud.h"

#include <QPointer>

namespace vantora {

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
                return StockNameService::search(text, StockNameService::cachedStockMap(cache));
            },
        .holdFilter = [settings] { return settings ? settings->msgHoldFilterEnabled() : true; },
        .nearBSPoint =
            [settings] { return settings ? settings->nearBSPoint() : kDefaultNearBSPoint; },
        .confirm =
            [hud](const QString& title, const QString& content, const QString& confirmText,
                  std::function<void()> onConfirm) {
                if (hud)
                    hud->showConfirmDialog(content, std::move(onConfirm), title,
                                           vantora::tr(QStringLiteral("quxiao")), confirmText);
            },
        .askUnsaved =
            [hud](std::function<void()> onSave, std::function<void()> onDiscard) {
                if (hud)
                    hud->showThreeBtnDialog(vantora::tr(QStringLiteral("baochun")),
                                            std::move(onSave), std::move(onDiscard), {},
                                            vantora::tr(QStringLiteral("bu")) +
                                                vantora::tr(QStringLiteral("baochun")),
                                            vantora::tr(QStringLiteral("quxiao")),
                                            vantora::tr(QStringLiteral("shifoubaocungenggai")));
            },
        .openWebLink =
            [links](const QString& url) {
                // The opener checks the address and shows it (the browser on this desktop).
                if (links)
                    links->openLink(url);
            },
    };
}

StockeditTradesServices stockeditTradesServices(DatabaseManager* databases, LxCache* cache,
                                                LxHud* hud) {
    return StockeditTradesServices{
        .databases = databases,
        .cache = cache,
        .feedback = hud,
        .confirm =
            [hud](const QString& title, std::function<void()> onConfirm) {
                if (hud)
                    hud->showConfirmDialog(QString(), std::move(onConfirm), title,
                                           vantora::tr(QStringLiteral("quxiao")),
                                           vantora::tr(QStringLiteral("queding")));
            },
    };
}

StockeditExtLinksServices stockeditExtLinksServices(LxCache* cache, UserFeedback* feedback,
                                                    LinkOpener* links) {
    return StockeditExtLinksServices{
        .cache = cache,
        .feedback = feedback,
        .openPage = [links](WebPageArgs page) -> QCoro::Task<bool> {
            if (!links)
                co_return false;
            auto opening = links->openPage(std::move(page));
            co_return co_await opening;
        },
        .loadResource = {},
    };
}

void stockeditBinding(RouteEntry& entry, const AppContext& app) {
    entry.lazyPut<StockeditController>([&app](RouteEntry& e) -> QObject* {
        auto* controller = new StockeditController(stockeditServices(app, e.navigator()));
        controller->attachSections(
            new StockeditTrades(stockeditTradesServices(app.databases, app.cache, app.hud)),
            new StockeditExtLinks(stockeditExtLinksServices(app.cache, app.hud, app.links)));
        controller->onInit(e.argument());
        if (Navigator* nav = e.navigator()) {
            QPointer<StockeditController> guard(controller);
            nav->setWillPop(&e, [guard] { return !guard || guard->mayLeave(); });
        }
        return controller;
    });
}

} // namespace vantora
