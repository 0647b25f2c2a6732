// The stock list's memory: the rows of an old read are freed where it costs the list nothing.
#include "modules/homestock/HomestockController.h"

#include "common/database/AppDatabase.h"

#include <QCoro/QCoroTask>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vantora {

namespace {

// From this many rows on, an old read is freed off the UI thread.
constexpr qsizetype kRowsFreedElsewhere = 1000;

// Freeing thousands of rows is work of its own: the database thread does it between its jobs,
// and gives the freed memory back to the system. With the file closed they are freed here.
QCoro::Task<void> freeOnDatabaseThread(std::shared_ptr<AppDatabase> db, QList<HomeRowPtr> rows) {
    auto job = db->run([rows = std::move(rows)](DbConnection&) mutable {
        // Rows the new read took over live on.
        const auto freed = std::count_if(
            rows.cbegin(), rows.cend(), [](const HomeRowPtr& row) { return row.use_count() == 1; });
        rows = {};
#ifdef __GLIBC__
        if (freed >= kRowsFreedElsewhere)
            malloc_trim(0);
#endif
    });
    try {
        co_await job;
    } catch (...) {
    }
}

} // namespace

void HomestockController::retireRows(std::shared_ptr<AppDatabase> db, QList<HomeRowPtr> rows) {
    if (rows.size() < kRowsFreedElsewhere)
        return;
    // Rows the list model still shows until its slices are taken are freed after them.
    if (m_items->hasPending()) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection =
            connect(m_items, &HomestockListModel::pendingTaken, this,
                    [this, connection, db = std::move(db), rows = std::move(rows)]() mutable {
                        disconnect(*connection);
                        retireRows(std::move(db), std::move(rows));
                    });
        return;
    }
    QCoro::connect(freeOnDatabaseThread(std::move(db), std::move(rows)), this, [] {});
}

} // namespace vantora
