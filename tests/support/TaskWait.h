#pragma once

// Waiting for coroutines in tests: the one helper every test uses. A bare QCoro::waitFor hangs
// for ever when the task throws; these never hang: a throwing task is a failure with its
// message, and a task that does not finish in time is a failure too (its late end then touches
// nothing of the test's).

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QException>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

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

// Runs the task to its end on the event loop. Null when it succeeded; otherwise its failure, or
// a std::runtime_error("timed out").
template <typename T>
std::exception_ptr settle(QCoro::Task<T> task, std::optional<T>* value, int timeoutMs) {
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
    QCoro::connect(std::move(driver), QCoreApplication::instance(), [] {});
    if (!waitUntil([&] { return state->done; }, timeoutMs))
        return std::make_exception_ptr(std::runtime_error("timed out"));
    if (value)
        *value = std::move(state->value);
    return state->error;
}

inline std::exception_ptr settle(QCoro::Task<void> task, int timeoutMs) {
    auto asValue = [](QCoro::Task<void> t) -> QCoro::Task<bool> {
        co_await t;
        co_return true;
    }(std::move(task));
    return settle<bool>(std::move(asValue), nullptr, timeoutMs);
}

// True when the task finished without failing; otherwise false with the reason in `error`.
inline bool runTask(QCoro::Task<void> task, QString* error = nullptr, int timeoutMs = 15000) {
    const std::exception_ptr failure = settle(std::move(task), timeoutMs);
    if (error)
        *error = failure ? exceptionText(failure) : QString();
    return !failure;
}

// The task's value; nullopt (with the reason in `error`) when it failed or timed out.
template <typename T>
std::optional<T> runValue(QCoro::Task<T> task, QString* error = nullptr, int timeoutMs = 15000) {
    std::optional<T> value;
    const std::exception_ptr failure = settle(std::move(task), &value, timeoutMs);
    if (error)
        *error = failure ? exceptionText(failure) : QString();
    return failure ? std::nullopt : std::move(value);
}

// The task's value; its failure (or the time-out) is rethrown.
template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000) {
    std::optional<T> value;
    if (const std::exception_ptr failure = settle(std::move(task), &value, timeoutMs))
        std::rethrow_exception(failure);
    return std::move(*value);
}

inline void awaitTask(QCoro::Task<void> task, int timeoutMs = 20000) {
    if (const std::exception_ptr failure = settle(std::move(task), timeoutMs))
        std::rethrow_exception(failure);
}

} // namespace testsupport
