#pragma once

#include "common/core/StartupSequence.h"

#include <QString>
#include <QtCore/qglobal.h>

#include <functional>

class QQuickView;
class QQuickWindow;

namespace vantora {

struct AppContext;

// The parts of the start that belong to other subsystems. appStartupHooks() (StartupWiring.cpp)
// connects them; an empty hook is skipped.
struct StartupHooks {
    // Step 4: create the database manager, wait for its init(), hand it to the app.
    std::function<QCoro::Task<void>()> createDatabaseManager;
    // Step 5: create the quote client, the link opener, the quote refresher and the LOF service.
    std::function<void()> createLofService;
    // Step 6: start loading the sayings, without waiting.
    std::function<void()> startLoadingSayings;
    // Step 7: where every non-empty incoming link goes (the route table's deep-link handler).
    std::function<void(const QString& link)> handleDeepLink;
    // Step 9: the stock name directory, refreshed 500 ms after the first frame when due.
    StockDirectorySource stockDirectory;
    // Step 9: other work 500 ms after the first frame (the stock list's first quote fetch).
    std::function<void()> afterFirstFrame;
};

// The hooks of the application: each builds its services into `app`, which outlives them.
StartupHooks appStartupHooks(AppContext& app);

struct EntryOptions {
    // Called once, at the end of the first frame of the first route (host diagnostics).
    std::function<void(QQuickWindow* window)> onFirstFrame;
    // Replaces appStartupHooks(app) (tests).
    std::optional<StartupHooks> hooks;
};

// The application's entry: runs the start-up sequence inside the window the host created, then
// shows the first route. Returns at once; the start goes on in the event loop. When the first
// screen cannot be loaded the application quits with exit code 1.
Q_DECL_EXPORT void startApp(QQuickView* view, EntryOptions options = {});

} // namespace vantora
