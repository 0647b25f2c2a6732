/*
 * Collects the alert drafts of a stock's met plan points and saves them together with its row. A
 * caller builds the drafts with alertsOf, puts them in the request and hands it to run, whose job
 * calls apply.
 */
#include "common/plan/StockSave.h"
#include "common/database/StockOps.h"

#include "common/plan/MeetMessageWriter.h"

namespace vantora::StockSave {

QList<MeetMessageDraft> alertsOf(const PlanPointTexts& points, const CurrentValueTexts& values,
                                 const ConditionFlags& flags, const MeetStockContext& stock) {
    QList<MeetMessageDraft> out;
    for (const MeetDimension& dimension : MeetDecision::dimensions(points, values, flags))
        out += MeetDecision::candidates(dimension, stock);
    return out;
}

qint64 apply(DbConnection& c, const StockSaveRequest& request) {
    MeetMessageWriter(c, request.now).write(request.alerts);
    // The row's change time is the messages' time: one clock for the whole save.
    StockItemsCompanion values = request.values;
    values.updateAt = request.now;
    std::optional<qint64> id = request.storedId;
    if (!id) {
        // Without a stored id the request must carry a code, as the lookup depends on it.
        if (const auto existing = StockOps::getStockItem(c, values.code.value()))
            id = existing->id;
    }
    if (!id)
        return StockOps::addStock(c, values);
    values.id = *id;
    StockOps::addStockOnConflictUpdateWithNoUpdateTime(c, values);
    return *id;
}

QCoro::Task<qint64> run(AppDatabase& db, StockSaveRequest request) {
    // The job owns the request, because this function's parameter may be gone before the job runs.
    return db.runInTransaction(
        [request = std::move(request)](DbConnection& c) { return apply(c, request); });
}

} // namespace vantora::StockSave
