#pragma once

#include "common/database/Records.h"
#include "common/plan/MeetDecision.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace vantora {

class AppDatabase;
class DbConnection;

// Writes the alert messages of met plan points: at most one per stock, dimension and direction
// per local day. The decision itself is MeetDecision (pure); this adds the database side.
namespace MeetMessageHelper {

// The insert of one message. createdAt is the injected clock's now, which is also what the
// once-a-day check measures against.
MessageItemsCompanion toMessageInsert(const MeetMessageDraft& draft);

// On the database thread (inside a batch): writes each draft that has no message of its kind
// today, in order, and returns how many were written.
int insertMissingMessages(DbConnection& connection, const QList<MeetMessageDraft>& drafts);

// One dimension of one stock: a buy message when the flags contain 4 and buying is not held back,
// then a sell message when they contain 8 and selling is not held back; each only when none of
// its kind exists today. The query finishes before its insert; a database failure ends the call
// with that error.
QCoro::Task<void> addMeetMessageIfNeeded(AppDatabase* db, std::optional<QString> buyPoint,
                                         int condKind, std::optional<QString> currentValue,
                                         bool holdFilter, bool isHeld, int flags, int holdStatus,
                                         std::optional<QString> sellPoint, QString stockCode,
                                         QString stockName);

} // namespace MeetMessageHelper

} // namespace vantora
