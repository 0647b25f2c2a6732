#pragma once

namespace vantora {

class RouteEntry;
struct AppContext;

// The binding of "/tabs": the frame's controller and the two home lists' controllers.
void tabsBinding(RouteEntry& entry, const AppContext& app);

} // namespace vantora
