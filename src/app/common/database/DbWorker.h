#pragma once

// The background thread of one database file. Jobs run one at a time in the order they were
// submitted, on one connection that the first job opens (creating or upgrading the schema). A
// failed open fails that job; the next job tries again.

#include "common/database/DatabaseError.h"
#include "common/database/DbConnection.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vantora {

class DbWorker {
public:
    explicit DbWorker(QString path);
    // Runs every job already submitted, closes the connection and ends the thread.
    ~DbWorker();
    DbWorker(const DbWorker&) = delete;
    DbWorker& operator=(const DbWorker&) = delete;

    const QString& path() const { return m_path; }

    // Queues fn; the future gets its result, or its failure as a DatabaseError. A job that finds
    // the file locked by another connection runs again (see LockWait) when it changed nothing.
    template <typename R> QFuture<R> submit(std::function<R(DbConnection&)> fn) {
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        auto job = [this, promise, fn = std::move(fn)]() {
            std::exception_ptr failure = execute([&](DbConnection& c) {
                if constexpr (std::is_void_v<R>)
                    fn(c);
                else
                    promise->addResult(fn(c));
            });
            if (failure)
                promise->setException(failure);
            promise->finish();
        };
        if (!enqueue(std::move(job))) {
            promise->setException(
                std::make_exception_ptr(DatabaseError(QStringLiteral("Database is closed"))));
            promise->finish();
        }
        return future;
    }

    // Jobs queued so far (close() not counted).
    quint64 submittedCount() const { return m_submitted.load(); }

    // Times any job, in any worker, was run again after finding its file locked (tests).
    static int lockRetries();

    // Closes the connection after every job queued so far; later submissions fail.
    QFuture<void> close();
    bool isClosed() const;

private:
    bool enqueue(std::function<void()> job);
    // Runs body on the connection (opening it first), with the retries of a locked file; gives
    // the failure as a DatabaseError, or null.
    std::exception_ptr execute(const std::function<void(DbConnection&)>& body);
    DbConnection& connection();
    void loop();

    const QString m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::atomic<quint64> m_submitted{0};
    bool m_closing = false;
    QFuture<void> m_closed;
    std::unique_ptr<DbConnection> m_connection; // worker thread only
    std::thread m_thread;
};

} // namespace vantora
