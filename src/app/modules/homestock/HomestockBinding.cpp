#include "modules/homestock/HomestockBinding.h"

#include "modules/homestock/HomestockController.h"
#include "routes/RouteEntry.h"

namespace vantora {

void putHomestockController(RouteEntry& entry) {
    entry.lazyPut<HomestockController>([](RouteEntry& e) -> QObject* {
        auto* controller = new HomestockController(&e);
        controller->onInit();
        return controller;
    });
}

void homestockBinding(RouteEntry& entry) {
    putHomestockController(entry);
}

} // namespace vantora
