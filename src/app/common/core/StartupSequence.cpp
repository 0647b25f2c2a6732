/*
 * Runs the application's start as one coroutine and, separately, applies the rule for refreshing
 * the stock directory. Plain steps go through runStep and awaited ones through awaitStep; both log
 * an exception and swallow it, so the steps behind a failed one still run. The refresh gets its
 * data and its clock through functions and turns an exception into false.
 */
#include "common/core/StartupSequence.h"

#include "common/core/Logging.h"

#include <QTimer>

#include <exception>

namespace vantora {

namespace {

template <typename Fn> void runStep(const char* name, const Fn& step) {
    if (!step)
        return;
    try {
        step();
    } catch (const std::exception& error) {
        qCWarning(lcCore) << "start-up step" << name << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcCore) << "start-up step" << name << "failed";
    }
}

// The step is taken by value so that the function object, with whatever a lambda in it captured,
// lives in this frame until the await ends.
QCoro::Task<void> awaitStep(const char* name, std::function<QCoro::Task<void>()> step) {
    if (!step)
        co_return;
    try {
        auto task = step();
        co_await task;
    } catch (const std::exception& error) {
        qCWarning(lcCore) << "start-up step" << name << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcCore) << "start-up step" << name << "failed";
    }
}

} // namespace

QCoro::Task<void> runStartup(StartupSteps steps) {
    runStep("toolkit", steps.bringUpToolkit);
    runStep("orientation", steps.requestPortraitOrientation);
    co_await awaitStep("cache and settings", steps.openCacheAndSettings);
    co_await awaitStep("database manager", steps.createDatabaseManager);
    runStep("LOF service", steps.createLofService);
    runStep("sayings", steps.startLoadingSayings);
    if (steps.subscribeDeepLinks) {
        // The timer can fire after this coroutine's frame, and `steps` with it, is gone, so the
        // lambda carries its own copy.
        auto subscribe = steps.subscribeDeepLinks;
        QTimer::singleShot(0, [subscribe] { runStep("deep links", subscribe); });
    }
    runStep("show", steps.showApp);
    runStep("first frame", steps.registerFirstFrameCallback);
}

bool stockDirectoryDue(bool empty, const std::optional<QDateTime>& lastUpdate,
                       const QDateTime& now) {
    if (empty)
        return true;
    if (!lastUpdate || !lastUpdate->isValid())
        return false;
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    // The division drops the part day: 6 days and 23 hours give 6, which is not due, while exactly
    // 7 days give 7, which is.
    const qint64 wholeDays = lastUpdate->msecsTo(now) / kDayMs;
    return wholeDays > 6;
}

QCoro::Task<bool> refreshStockDirectoryIfDue(StockDirectorySource source,
                                             std::function<QDateTime()> now) {
    try {
        // Without an isEmpty function the directory counts as empty, and therefore as due.
        const bool empty = source.isEmpty ? source.isEmpty() : true;
        const auto last = source.lastUpdateTime ? source.lastUpdateTime() : std::nullopt;
        if (!stockDirectoryDue(empty, last, now()) || !source.refreshStockMap)
            co_return false;
        auto refresh = source.refreshStockMap();
        co_await refresh;
        co_return true;
    } catch (...) {
        qCDebug(lcCore) << "stock directory refresh at start-up failed";
    }
    co_return false;
}

} // namespace vantora
