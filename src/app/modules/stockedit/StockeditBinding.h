#pragma once

namespace vantora {

class Navigator;
class RouteEntry;
struct StockeditServices;

// The stock editor's services, taken from the app's registry.
StockeditServices stockeditServices(Navigator* navigator);

// The binding of "/stockedit": registers the editor's controller, started (onInit) with the
// route's argument when its view first asks for it. The route's back command asks before
// unsaved changes are dropped.
void stockeditBinding(RouteEntry& entry);

} // namespace vantora
