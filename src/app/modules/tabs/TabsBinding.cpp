#include "modules/tabs/TabsBinding.h"

#include "modules/homestock/HomestockBinding.h"
#include "modules/tabs/TabsController.h"
#include "routes/RouteEntry.h"

namespace vantora {

void tabsBinding(RouteEntry& entry) {
    entry.lazyPut<TabsController>();
    putHomestockController(entry);
    // The note list registers its controller here once it exists.
}

} // namespace vantora
