#include "common/core/EventBus.h"

namespace vantora {

EventBus& eventBus() {
    static EventBus bus;
    return bus;
}

} // namespace vantora
