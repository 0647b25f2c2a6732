#include "common/database/DbWorker.h"

namespace vantora {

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
        if (m_closing)
            return false;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

QFuture<void> DbWorker::close() {
    std::lock_guard lock(m_mutex);
    if (m_closing)
        return m_closed; // the first close's future
    auto promise = std::make_shared<QPromise<void>>();
    m_closed = promise->future();
    promise->start();
    m_closing = true;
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
    if (!m_connection)
        m_connection = std::make_unique<DbConnection>(m_path);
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
        job();
    }
    m_connection.reset();
}

} // namespace vantora
