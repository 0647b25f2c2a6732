#pragma once

namespace vantora {

class Navigator;
class RouteEntry;
struct AppContext;
struct HomestockServices;

// The stock list's services, taken from the app's services.
HomestockServices homestockServices(const AppContext& app, Navigator* navigator);

// Registers the stock list controller on a route; it starts (onInit) when first asked for. The
// context outlives every route.
void putHomestockController(RouteEntry& entry, const AppContext& app);
// The binding of "/homestock".
void homestockBinding(RouteEntry& entry, const AppContext& app);

} // namespace vantora
