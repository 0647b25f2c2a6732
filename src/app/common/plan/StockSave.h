#pragma once

// The stock editor's save as one database job: the alert messages of the points the quote meets
// (through the one alert writer) and the stock row, in one round trip and one transaction. The
// row and its messages are stored together or not at all.

#include "common/database/AppDatabase.h"
#include "common/database/Records.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/MeetDecision.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace vantora {

struct StockSaveRequest {
    // Every column the editor writes, the condition flags and change times included.
    StockItemsCompanion values;
    // The stored row the editor shows. Without one the code decides: a row already stored with
    // it (saved from another screen, say) is updated, never a second one made.
    std::optional<qint64> storedId;
    // The messages the met points ask for, before the once-a-day check.
    QList<MeetMessageDraft> alerts;
    // The app's clock: stamps the messages and names the day of the once-a-day check.
    QDateTime now;
};

namespace StockSave {

// The candidates of the three dimensions, price, market cap, P/E TTM, buy before sell.
QList<MeetMessageDraft> alertsOf(const PlanPointTexts& points, const CurrentValueTexts& values,
                                 const ConditionFlags& flags, const MeetStockContext& stock);

// On the database thread, inside the caller's transaction. Returns the row's id.
qint64 apply(DbConnection& connection, const StockSaveRequest& request);

// The whole save as one job of `db`. A failure leaves the file as it was.
QCoro::Task<qint64> run(AppDatabase& db, StockSaveRequest request);

} // namespace StockSave

} // namespace vantora
