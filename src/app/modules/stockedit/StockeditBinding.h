#pragma once

namespace vantora {

class DatabaseManager;
class LinkOpener;
class LxCache;
class LxHud;
class Navigator;
class RichTextClipboard;
class RouteEntry;
class UserFeedback;
struct AppContext;
struct StockeditExtLinksServices;
struct StockeditServices;
struct StockeditTradesServices;

// The stock editor's services and those of its two sections, taken from the app's services
// (confirmations go to the hud's dialogs, pages to the link opener).
StockeditServices stockeditServices(const AppContext& app, Navigator* navigator);
StockeditTradesServices stockeditTradesServices(DatabaseManager* databases, LxCache* cache,
                                                LxHud* hud);
StockeditExtLinksServices stockeditExtLinksServices(LxCache* cache, UserFeedback* feedback,
                                                    LinkOpener* links,
                                                    RichTextClipboard* clipboard);

// The binding of "/stockedit": registers the editor's controller, started (onInit) with the
// route's argument when its view first asks for it. The route's back command asks before
// unsaved changes are dropped. The context outlives every route.
void stockeditBinding(RouteEntry& entry, const AppContext& app);

} // namespace vantora
