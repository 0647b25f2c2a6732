#pragma once

// The database object over one file. Creating it touches no file: the first operation opens the
// file (creating it, or upgrading an older schema) on the object's own worker thread. Every
// operation is queued on that thread and runs in the order issued, so a read issued after a
// write sees the write even when nobody awaited the write. Failures arrive at co_await as
// DatabaseError.
//
// The operations are the free functions of the ops headers (StockOps.h, TradeOps.h, NoteOps.h,
// MessageOps.h); run() posts one with its arguments as a job:
//
//     QCoro::Task<> HomestockController::getDatas()
//     {
//         auto db = database(); // the screen's current database
//         auto task = db->run(StockOps::getStockItemsOnHome, false, false);
//         QList<StockItem> rows = co_await task;
//         auto withTags = StockOps::getStockItemsWithTagsByStockItems(*db, rows);
//         rows = co_await withTags;
//         ...
//     }
//
// Many writes and reads in one round trip and one transaction:
//
//     auto task = db->runInTransaction([changes](DbConnection& c) {
//         for (const auto& row : changes) StockOps::updateStock(c, row);
//     });
//     co_await task;
//
// Tasks start at once; a task that nobody awaits still runs to the end.

#include "common/database/DbConnection.h"
#include "common/database/DbWorker.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <type_traits>

namespace vantora {

class AppDatabase {
public:
    explicit AppDatabase(QString path);
    // Finishes the queued work and closes the file.
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    static constexpr int schemaVersion = 13;

    QString path() const { return m_worker->path(); }

    // Closes the file after every operation already issued; later operations fail.
    QCoro::Task<void> close();
    bool isClosed() const { return m_worker->isClosed(); }

    // Runs fn(DbConnection&) on the worker thread, as one queued job.
    template <typename F> auto run(F fn) -> QCoro::Task<std::invoke_result_t<F, DbConnection&>> {
        using R = std::invoke_result_t<F, DbConnection&>;
        QFuture<R> future = submit(std::move(fn));
        if constexpr (std::is_void_v<R>)
            co_await future;
        else
            co_return co_await future;
    }

    // The same for an operation of an ops header with its arguments, kept by value until the
    // job runs:
    //
    //     auto task = db->run(StockOps::toggleOpBuy, stockId);
    template <typename R, typename... P>
    QCoro::Task<R> run(R (*op)(DbConnection&, P...), std::decay_t<P>... args) {
        return run(bind(op, std::move(args)...));
    }

    // The same, handing back the job's future: for a read started before anyone waits for it.
    template <typename F> auto submit(F fn) -> QFuture<std::invoke_result_t<F, DbConnection&>> {
        using R = std::invoke_result_t<F, DbConnection&>;
        return m_worker->submit<R>(std::function<R(DbConnection&)>(std::move(fn)));
    }
    template <typename R, typename... P>
    QFuture<R> submit(R (*op)(DbConnection&, P...), std::decay_t<P>... args) {
        return submit(bind(op, std::move(args)...));
    }

    // How many operations were issued so far. A read issued when this was n saw every write
    // issued before a later moment at which it is still n.
    quint64 issuedCount() const { return m_worker->submittedCount(); }

    // The same inside one transaction: every write of fn takes effect, or none does.
    template <typename F>
    auto runInTransaction(F fn) -> QCoro::Task<std::invoke_result_t<F, DbConnection&>> {
        using R = std::invoke_result_t<F, DbConnection&>;
        std::function<R(DbConnection&)> job = [fn = std::move(fn)](DbConnection& c) mutable {
            return c.transaction([&]() { return fn(c); });
        };
        QFuture<R> future = m_worker->submit<R>(std::move(job));
        if constexpr (std::is_void_v<R>)
            co_await future;
        else
            co_return co_await future;
    }
    template <typename R, typename... P>
    QCoro::Task<R> runInTransaction(R (*op)(DbConnection&, P...), std::decay_t<P>... args) {
        return runInTransaction(bind(op, std::move(args)...));
    }

private:
    template <typename R, typename... P, typename... A>
    static auto bind(R (*op)(DbConnection&, P...), A... args) {
        return [op, ... args = std::move(args)](DbConnection& c) mutable -> R {
            return op(c, args...);
        };
    }

    std::shared_ptr<DbWorker> m_worker;
};

} // namespace vantora
