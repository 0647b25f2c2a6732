/*
 * Holds the process's one registry in a function-local static, built on first call.
 */
#include "main/ServiceRegistry.h"

namespace vantora {

ServiceRegistry& services() {
    static ServiceRegistry registry;
    return registry;
}

} // namespace vantora
