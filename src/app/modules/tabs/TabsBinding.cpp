#include "modules/tabs/TabsBinding.h"

#include "modules/homestock/HomestockBinding.h"
#include "modules/tabs/TabsController.h"
#include "pages/AppContext.h"
#include "routes/RouteEntry.h"
#include "utils/hud/LxHud.h"

namespace vantora {

void tabsBinding(RouteEntry& entry, const AppContext& app) {
    entry.lazyPut<TabsController>([&app](RouteEntry& e) -> QObject* {
        auto* tabs = new TabsController(&e);
        tabs->setFeedback(app.hud);
        return tabs;
    });
    putHomestockController(entry, app);
    // The note list registers its controller here once it exists.
}

} // namespace vantora
