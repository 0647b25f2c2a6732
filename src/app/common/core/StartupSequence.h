#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>

namespace vantora {

// The application's start, step by step. The entry fills in each step; a step left empty is
// skipped. The order is fixed here:
//   1 bring up the toolkit, 2 ask for portrait orientation, 3 open the cache and load the global
//   settings (waited for), 4 create the database manager (waited for), 5 create the LOF service,
//   6 start loading the sayings (not waited for), 7 subscribe to incoming deep links (scheduled
//   to run right after the current task, still before the first frame), 8 show the app,
//   9 register the one-time callback for the end of the first frame.
struct StartupSteps {
    std::function<void()> bringUpToolkit;
    std::function<void()> requestPortraitOrientation;
    std::function<QCoro::Task<void>()> openCacheAndSettings;
    std::function<QCoro::Task<void>()> createDatabaseManager;
    std::function<void()> createLofService;
    std::function<void()> startLoadingSayings;
    std::function<void()> subscribeDeepLinks;
    std::function<void()> showApp;
    std::function<void()> registerFirstFrameCallback;
};

// Runs the steps in order. A step that throws is logged and the start goes on, so the window
// still opens (screens then report what is missing themselves).
QCoro::Task<void> runStartup(StartupSteps steps);

// What the stock-directory refresh rule reads and calls (the stock name directory).
struct StockDirectorySource {
    std::function<bool()> isEmpty;
    std::function<std::optional<QDateTime>()> lastUpdateTime;
    std::function<QCoro::Task<void>()> refreshStockMap;
};

// Whether the directory is due: empty, or refreshed more than 6 whole 24-hour days ago. A
// directory with no known update time is never due.
bool stockDirectoryDue(bool empty, const std::optional<QDateTime>& lastUpdate,
                       const QDateTime& now);

// Applies the rule once: refreshes (and waits) when due. Every failure is swallowed. Returns
// whether a refresh ran.
QCoro::Task<bool> refreshStockDirectoryIfDue(StockDirectorySource source,
                                             std::function<QDateTime()> now);

} // namespace vantora
