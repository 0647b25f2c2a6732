#pragma once

#include <memory>

namespace vantora {

class AppStyle;
class DatabaseManager;
class EventBus;
class GlobalService;
class HomeListEarlyRead;
class LinkOpener;
class LofService;
class LxApi;
class LxCache;
class LxHud;
class Navigator;
class QuoteRefresher;
class RichTextClipboard;
class TextsBridge;

// The app-wide services. The composition root (main/) builds each one once, in the order of the
// start, and hands this to the route table; every screen's binding fills its controller's
// Services struct from it, and nothing below looks a service up. A field is null until its step
// of the start has run (the hud, style and navigator come with the first screen, before any
// binding runs).
struct AppContext {
    GlobalService* settings = nullptr;
    LxCache* cache = nullptr;
    EventBus* events = nullptr;
    DatabaseManager* databases = nullptr;
    LxApi* quotes = nullptr;
    LofService* lof = nullptr;
    LinkOpener* links = nullptr;
    // The host's clipboard (null where the host has none).
    RichTextClipboard* clipboard = nullptr;
    // The one quote refresher: a refresh outlives the list that asked for it.
    QuoteRefresher* refresher = nullptr;
    // The stock list's first read, started as soon as the database exists.
    std::shared_ptr<HomeListEarlyRead> earlyHomeList;
    // Tells the screens that the language changed.
    TextsBridge* texts = nullptr;
    Navigator* navigator = nullptr;
    AppStyle* style = nullptr;
    LxHud* hud = nullptr;
};

} // namespace vantora
