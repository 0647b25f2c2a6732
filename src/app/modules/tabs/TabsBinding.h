#pragma once

namespace vantora {

class RouteEntry;

// The binding of "/tabs": the frame's controller and the two home lists' controllers.
void tabsBinding(RouteEntry& entry);

} // namespace vantora
