#pragma once

// Helpers shared by the storage tests: run a task to its end on a local event loop (with a time
// limit, and with failures rethrown instead of hanging), and open raw connections for checks.

#include "common/database/DatabaseError.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <SQLiteCpp/Database.h>

#include <exception>
#include <optional>
#include <stdexcept>

namespace dbtest {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T> QCoro::Task<void> drive(QCoro::Task<T> task, Outcome<T>* out) {
    try {
        out->value = co_await task;
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    if (out->loop)
        out->loop->quit();
}

inline QCoro::Task<void> driveVoid(QCoro::Task<void> task, Outcome<bool>* out) {
    try {
        co_await task;
        out->value = true;
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    if (out->loop)
        out->loop->quit();
}

template <typename O> void spin(O& out, int timeoutMs) {
    if (out.done)
        return;
    QEventLoop loop;
    out.loop = &loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    out.loop = nullptr;
    if (!out.done)
        throw std::runtime_error("task did not finish in time");
}

// The task's value; its failure is rethrown.
template <typename T> T await(QCoro::Task<T> task, int timeoutMs = 20000) {
    Outcome<T> out;
    auto driver = drive(std::move(task), &out);
    spin(out, timeoutMs);
    if (out.error)
        std::rethrow_exception(out.error);
    return std::move(*out.value);
}

inline void await(QCoro::Task<void> task, int timeoutMs = 20000) {
    Outcome<bool> out;
    auto driver = driveVoid(std::move(task), &out);
    spin(out, timeoutMs);
    if (out.error)
        std::rethrow_exception(out.error);
}

// The DatabaseError message of a failing task, or "" when it did not fail that way.
template <typename Task> QString failure(Task task) {
    try {
        await(std::move(task));
    } catch (const vantora::DatabaseError& e) {
        return e.message();
    }
    return {};
}

inline qint64 scalar(SQLite::Database& db, const std::string& sql) {
    return db.execAndGet(sql).getInt64();
}

} // namespace dbtest
