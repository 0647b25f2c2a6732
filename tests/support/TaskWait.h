#pragma once

// Waiting for coroutines in tests: the one helper every test uses. A bare QCoro::waitFor hangs
// for ever when the task throws; these never hang: a throwing task is a failure with its
// message, and a task that does not finish in time is a failure too (its late end then touches
// nothing of the test's).
//
// The event loop must stay live while a task runs: a timer ticks all along, and when a tick
// comes later than loopStallLimitMs() after the one before, something held the loop (the
// task's own code, mostly: a file read, a sleep, a wait on a thread) and the task fails, naming
// where it was awaited and for how long the loop stood still.

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QException>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>

namespace testsupport {

// The message of a failure, also when it crossed a future.
inline QString exceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& e) {
        return e.exception() ? exceptionText(e.exception()) : QStringLiteral("unhandled");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("failed");
    }
}

// Runs the event loop until `pred` holds or the time is up; returns `pred()`.
template <typename P> bool waitUntil(P pred, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return pred();
}

// The longest the event loop may stand still while a task is awaited. Well above what a loaded
// machine costs a healthy loop, far below the second a held loop costs a user.
inline int& loopStallLimitMs() {
    static int limit = 1000;
    return limit;
}

// Raises the limit for its lifetime (a test whose own work is known to hold the loop).
class LoopStallLimit {
public:
    explicit LoopStallLimit(int ms)
        : m_saved(std::exchange(loopStallLimitMs(), ms)) {}
    ~LoopStallLimit() { loopStallLimitMs() = m_saved; }
    LoopStallLimit(const LoopStallLimit&) = delete;
    LoopStallLimit& operator=(const LoopStallLimit&) = delete;

private:
    int m_saved;
};

// A timer that ticks every few milliseconds for as long as it lives, and the longest time the
// event loop left between two ticks (or since the last one).
class LoopPulse {
public:
    LoopPulse() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { beat(); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestGapMs() {
        beat();
        return m_longest;
    }

private:
    void beat() { m_longest = std::max(m_longest, m_clock.restart()); }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

inline std::string callSite(const std::source_location& at) {
    std::string file = at.file_name();
    if (const auto slash = file.rfind('/'); slash != std::string::npos)
        file.erase(0, slash + 1);
    return file + ":" + std::to_string(at.line());
}

// Runs the task to its end on the event loop. Null when it succeeded; otherwise its failure, a
// std::runtime_error("timed out"), or one that tells how long the event loop was held.
template <typename T>
std::exception_ptr settle(QCoro::Task<T> task, std::optional<T>* value, int timeoutMs,
                          std::source_location at = std::source_location::current()) {
    struct State {
        bool done = false;
        std::exception_ptr error;
        std::optional<T> value;
    };
    auto state = std::make_shared<State>();
    auto driver = [](QCoro::Task<T> t, std::shared_ptr<State> s) -> QCoro::Task<void> {
        try {
            s->value = co_await t;
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
    }(std::move(task), state);
    LoopPulse pulse;
    QCoro::connect(std::move(driver), QCoreApplication::instance(), [] {});
    const bool finished = waitUntil([&] { return state->done; }, timeoutMs);
    if (const qint64 held = pulse.longestGapMs(); held > loopStallLimitMs())
        return std::make_exception_ptr(
            std::runtime_error("the task awaited at " + callSite(at) + " held the event loop for " +
                               std::to_string(held) + " ms (at most " +
                               std::to_string(loopStallLimitMs()) + " ms allowed)"));
    if (!finished)
        return std::make_exception_ptr(std::runtime_error("timed out"));
    if (value)
        *value = std::move(state->value);
    return state->error;
}

inline std::exception_ptr settle(QCoro::Task<void> task, int timeoutMs,
                                 std::source_location at = std::source_location::current()) {
    auto asValue = [](QCoro::Task<void> t) -> QCoro::Task<bool> {
        co_await t;
        co_return true;
    }(std::move(task));
    return settle<bool>(std::move(asValue), nullptr, timeoutMs, at);
}

// True when the task finished without failing; otherwise false with the reason in `error`.
inline bool runTask(QCoro::Task<void> task, QString* error = nullptr, int timeoutMs = 15000,
                    std::source_location at = std::source_location::current()) {
    const std::exception_ptr failure = settle(std::move(task), timeoutMs, at);
    if (error)
        *error = failure ? exceptionText(failure) : QString();
    return !failure;
}

// The task's value; nullopt (with the reason in `error`) when it failed or timed out.
template <typename T>
std::optional<T> runValue(QCoro::Task<T> task, QString* error = nullptr, int timeoutMs = 15000,
                          std::source_location at = std::source_location::current()) {
    std::optional<T> value;
    const std::exception_ptr failure = settle(std::move(task), &value, timeoutMs, at);
    if (error)
        *error = failure ? exceptionText(failure) : QString();
    return failure ? std::nullopt : std::move(value);
}

// The task's value; its failure (or the time-out) is rethrown.
template <typename T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000,
            std::source_location at = std::source_location::current()) {
    std::optional<T> value;
    if (const std::exception_ptr failure = settle(std::move(task), &value, timeoutMs, at))
        std::rethrow_exception(failure);
    return std::move(*value);
}

inline void awaitTask(QCoro::Task<void> task, int timeoutMs = 20000,
                      std::source_location at = std::source_location::current()) {
    if (const std::exception_ptr failure = settle(std::move(task), timeoutMs, at))
        std::rethrow_exception(failure);
}

} // namespace testsupport
