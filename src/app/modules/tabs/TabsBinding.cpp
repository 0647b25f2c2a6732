#include "modules/tabs/TabsBinding.h"

#include "common/core/ServiceRegistry.h"
#include "modules/homestock/HomestockBinding.h"
#include "modules/tabs/TabsController.h"
#include "routes/RouteEntry.h"
#include "utils/hud/LxHud.h"

namespace vantora {

void tabsBinding(RouteEntry& entry) {
    entry.lazyPut<TabsController>([](RouteEntry& e) -> QObject* {
        auto* tabs = new TabsController(&e);
        tabs->setFeedback(services().get<LxHud>());
        return tabs;
    });
    putHomestockController(entry);
    // The note list registers its controller here once it exists.
}

} // namespace vantora
