#include "modules/stockedit/StockeditBinding.h"

#include "common/core/GlobalService.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/DatabaseManager.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"
#include "common/services/StockNameService.h"
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "modules/stockedit/StockeditTrades.h"
#include "routes/Navigator.h"
#include "routes/RouteEntry.h"
#include "utils/LinkOpener.h"
#include "utils/hud/LxHud.h"

#include <QPointer>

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
        .confirm =
            [](const QString& title, const QString& content, const QString& confirmText,
               std::function<void()> onConfirm) {
                if (LxHud* hud = LxHud::to())
                    hud->showConfirmDialog(content, std::move(onConfirm), title,
                                           vantora::tr(QStringLiteral("quxiao")), confirmText);
            },
        .askUnsaved =
            [](std::function<void()> onSave, std::function<void()> onDiscard) {
                if (LxHud* hud = LxHud::to())
                    hud->showThreeBtnDialog(vantora::tr(QStringLiteral("baochun")),
                                            std::move(onSave), std::move(onDiscard), {},
                                            vantora::tr(QStringLiteral("bu")) +
                                                vantora::tr(QStringLiteral("baochun")),
                                            vantora::tr(QStringLiteral("quxiao")),
                                            vantora::tr(QStringLiteral("shifoubaocungenggai")));
            },
        .openWebLink =
            [](const QString& url) {
                // The opener checks the address and shows it (the browser on this desktop).
                if (LinkOpener* opener = LinkOpener::to())
                    opener->openLink(url);
            },
    };
}

void stockeditBinding(RouteEntry& entry) {
    entry.lazyPut<StockeditController>([](RouteEntry& e) -> QObject* {
        auto* controller = new StockeditController(stockeditServices(e.navigator()));
        controller->attachSections(
            new StockeditTrades(stockeditTradesServices()),
            new StockeditExtLinks(stockeditExtLinksServices(services().get<LxHud>())));
        controller->onInit(e.argument());
        if (Navigator* nav = e.navigator()) {
            QPointer<StockeditController> guard(controller);
            nav->setWillPop(&e, [guard] { return !guard || guard->mayLeave(); });
        }
        return controller;
    });
}

} // namespace vantora
