#pragma once

namespace vantora {

class RouteEntry;

// Registers the stock list controller on a route; it starts (onInit) when first asked for.
void putHomestockController(RouteEntry& entry);
// The binding of "/homestock".
void homestockBinding(RouteEntry& entry);

} // namespace vantora
