#pragma once

// Helpers shared by the storage tests: run a task to its end (with a time limit, and with
// failures rethrown instead of hanging), and open raw connections for checks.

#include "TaskWait.h"

#include "common/database/DatabaseError.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <SQLiteCpp/Database.h>

#include <exception>
#include <optional>
#include <source_location>
#include <stdexcept>

namespace dbtest {

// The task's value; its failure is rethrown (waiting is the shared test helper's).
template <typename T>
T await(QCoro::Task<T> task, int timeoutMs = 20000,
        std::source_location at = std::source_location::current()) {
    return testsupport::awaitTask(std::move(task), timeoutMs, at);
}

inline void await(QCoro::Task<void> task, int timeoutMs = 20000,
                  std::source_location at = std::source_location::current()) {
    testsupport::awaitTask(std::move(task), timeoutMs, at);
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
