#pragma once

// Waiting for coroutines in tests. A bare QCoro::waitFor hangs for ever when the task throws;
// these never hang: a throwing task is a failure with its message, and a task that does not
// finish in time is a failure too.

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QException>
#include <QString>

#include <exception>
#include <optional>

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

// Runs the event loop until the task finishes; false (with the reason in `error`) when it threw
// or did not finish within the time-out.
inline bool runTask(QCoro::Task<void> task, QString* error = nullptr, int timeoutMs = 15000) {
    bool done = false;
    QString failure;
    auto wrapped = [](QCoro::Task<void> t, bool* ok, QString* why) -> QCoro::Task<void> {
        try {
            co_await t;
        } catch (...) {
            *why = exceptionText(std::current_exception());
        }
        *ok = true;
    }(std::move(task), &done, &failure);
    waitUntil([&] { return done; }, timeoutMs);
    if (!done)
        failure = QStringLiteral("timed out");
    if (error)
        *error = failure;
    return done && failure.isEmpty();
}

// The task's value; nullopt (with the reason in `error`) when it threw or timed out.
template <typename T>
std::optional<T> runValue(QCoro::Task<T> task, QString* error = nullptr, int timeoutMs = 15000) {
    std::optional<T> out;
    auto wrapper = [](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<void> {
        *o = co_await t;
    }(std::move(task), &out);
    if (!runTask(std::move(wrapper), error, timeoutMs))
        return std::nullopt;
    return out;
}

} // namespace testsupport
