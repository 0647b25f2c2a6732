/*
 * Runs database jobs one after another on a single thread. Callers on other threads append to a
 * queue under m_mutex, and loop() takes jobs from its front; a submitted job reaches execute(),
 * which gets the connection, runs the body and turns a failure into an exception pointer.
 * m_closing stops new jobs but lets queued ones finish. The connection itself needs no lock
 * because only the worker thread touches it.
 */
#include "common/database/DbWorker.h"

#include "common/core/HeldFile.h"
#include "common/database/Schema.h"

#include <QLoggingCategory>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <atomic>

namespace vantora {

namespace {
Q_LOGGING_CATEGORY(lcDb, "vantora.db")

bool isLocked(int code) {
    return DatabaseError::kindOfCode(code) == DatabaseError::Kind::Locked;
}
} // namespace

int DbWorker::lockRetries() {
    return int(heldFileRetries());
}

std::exception_ptr DbWorker::execute(const std::function<void(DbConnection&)>& body) {
    const int attempts = lockWait().attempts;
    // With the default of 6 attempts, a lock found on runs 1 to 5 leads to another run, and one
    // found on run 6 is returned as the failure.
    for (int attempt = 1;; ++attempt) {
        // Whether this job already wrote something: then running it again could write twice.
        sqlite3_int64 changesBefore = -1;
        int code = -1;
        try {
            DbConnection& c = connection();
            changesBefore = sqlite3_total_changes64(c.raw().getHandle());
            body(c);
            return nullptr;
        } catch (const SQLite::Exception& e) {
            code = e.getExtendedErrorCode();
            // Without a connection the open itself failed, so the body never ran and a repeat
            // cannot write twice.
            const bool unchanged =
                !m_connection ||
                sqlite3_total_changes64(m_connection->raw().getHandle()) == changesBefore;
            if (isLocked(code) && unchanged && attempt < attempts) {
                countHeldFileRetry();
                qCInfo(lcDb) << "the database" << m_path << "is locked; trying again, attempt"
                             << attempt + 1 << "of" << attempts;
                continue;
            }
            if (m_connection && m_connection->newerSchemaVersion() > 0 &&
                DatabaseError::kindOfCode(code) == DatabaseError::Kind::ReadOnly)
                return std::make_exception_ptr(
                    DatabaseError::newerSchema(QString::fromUtf8(e.what()), code));
            return std::make_exception_ptr(DatabaseError(QString::fromUtf8(e.what()), code));
        } catch (const DatabaseError&) {
            // Passed on as it is, so the error keeps its own details; it is not retried.
            return std::current_exception();
        } catch (const std::exception& e) {
            return std::make_exception_ptr(DatabaseError(QString::fromUtf8(e.what())));
        }
    }
}

// m_thread is declared last, so the mutex, queue and flags that loop() uses exist before the
// thread starts.
DbWorker::DbWorker(QString path)
    : m_path(std::move(path))
    , m_thread([this] { loop(); }) {}

DbWorker::~DbWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

bool DbWorker::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        // submit() turns this false into a future that fails with "Database is closed".
        if (m_closing)
            return false;
        m_jobs.push_back(std::move(job));
        ++m_submitted;
    }
    m_wake.notify_one();
    return true;
}

QFuture<void> DbWorker::close() {
    std::lock_guard lock(m_mutex);
    if (m_closing)
        return m_closed; // the first close's future
    // Shared because std::function needs a copyable callable and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<void>>();
    m_closed = promise->future();
    promise->start();
    m_closing = true;
    // Pushed directly: enqueue() would lock m_mutex a second time and refuse the job, as m_closing
    // is already set.
    m_jobs.push_back([this, promise] {
        m_connection.reset();
        promise->finish();
    });
    m_wake.notify_one();
    return m_closed;
}

bool DbWorker::isClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closing;
}

DbConnection& DbWorker::connection() {
    if (!m_connection) {
        // A file that cannot be brought up to date is not kept open: the next job tries again.
        auto opened = std::make_unique<DbConnection>(m_path);
        schema::openAndMigrate(*opened);
        m_connection = std::move(opened);
    }
    return *m_connection;
}

void DbWorker::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_closing; });
            if (m_jobs.empty())
                break; // closing and drained
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs with m_mutex released, so other threads can queue jobs meanwhile, and a job may do
        // so too.
        job();
    }
    // Still open here when the worker is destroyed without close().
    m_connection.reset();
}

} // namespace vantora
