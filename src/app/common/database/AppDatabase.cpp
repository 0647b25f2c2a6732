/*
 * Creates the worker that owns the path and awaits its closing; operations are queued through it.
 */
#include "common/database/AppDatabase.h"

namespace vantora {

AppDatabase::AppDatabase(QString path)
    : m_worker(std::make_shared<DbWorker>(std::move(path))) {}

AppDatabase::~AppDatabase() = default;

QCoro::Task<void> AppDatabase::close() {
    QFuture<void> closed = m_worker->close();
    co_await closed;
}

} // namespace vantora
