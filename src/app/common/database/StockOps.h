#pragma once

// Operations on stocks, on the worker thread: each takes the connection it runs on. Run one as a
// job of its own with AppDatabase::run (or runInTransaction), or call it inside a larger job.

#include "common/database/DbConnection.h"
#include "common/database/Records.h"

namespace vantora::StockOps {

// The stock editor's toggles. Each reads the row, changes one column and writes the row back in
// one transaction, so every other column keeps what the file holds at that moment. False when
// there is no row with that id.
bool toggleOpBuy(DbConnection& c, qint64 stockId);
bool toggleOpCollect(DbConnection& c, qint64 stockId);
bool setOpDelete(DbConnection& c, qint64 stockId, bool deleted);
// Sets the hold status to `status`, or back to none when it is `status` already.
bool toggleHoldStatus(DbConnection& c, qint64 stockId, qint64 status);

} // namespace vantora::StockOps
