/*
 * Keeps one process-wide registry, built when services() is first called.
 */
#include "common/core/ServiceRegistry.h"

namespace vantora {

ServiceRegistry& services() {
    static ServiceRegistry registry;
    return registry;
}

} // namespace vantora
