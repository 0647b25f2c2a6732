#pragma once

namespace vantora {

class Navigator;
class RouteEntry;
struct HomestockServices;

// The stock list's services, taken from the app's registry.
HomestockServices homestockServices(Navigator* navigator);

// Registers the stock list controller on a route; it starts (onInit) when first asked for.
void putHomestockController(RouteEntry& entry);
// The binding of "/homestock".
void homestockBinding(RouteEntry& entry);

} // namespace vantora
