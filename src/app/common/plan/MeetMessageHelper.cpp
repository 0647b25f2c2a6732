/*
 * Puts alert drafts into the database, skipping those whose kind already has a message today. One
 * path works directly on a connection for a whole list of drafts; the other is a coroutine that
 * gets the drafts of one dimension from MeetDecision, then awaits a query and, where needed, an
 * insert for each.
 */
#include "common/plan/MeetMessageHelper.h"

#include "common/core/Clock.h"
#include "common/database/AppDatabase.h"
#include "common/database/DbConnection.h"

namespace vantora::MeetMessageHelper {

MessageItemsCompanion toMessageInsert(const MeetMessageDraft& draft) {
    // Read once, so that both times on the message are equal.
    const QDateTime now = clock::now();
    return messageItemsInsert(draft.stockCode, draft.stockName, draft.msgType, draft.condKind,
                              {.createdAt = now,
                               .updateAt = now,
                               .currentValue = draft.currentValue,
                               .targetValue = draft.targetValue});
}

int insertMissingMessages(DbConnection& connection, const QList<MeetMessageDraft>& drafts) {
    int written = 0;
    for (const auto& draft : drafts) {
        if (connection.hasMessageToday(draft.condKind, draft.msgType, draft.stockCode))
            continue;
        connection.addMessage(toMessageInsert(draft));
        ++written;
    }
    return written;
}

// The texts are taken by value because the coroutine still needs them after it suspends; db is a
// plain pointer and must stay alive until the task ends.
QCoro::Task<void> addMeetMessageIfNeeded(AppDatabase* db, std::optional<QString> buyPoint,
                                         int condKind, std::optional<QString> currentValue,
                                         bool holdFilter, bool isHeld, int flags, int holdStatus,
                                         std::optional<QString> sellPoint, QString stockCode,
                                         QString stockName) {
    const MeetDimension dimension{condKind, buyPoint, sellPoint, currentValue, flags};
    const MeetStockContext stock{stockCode, stockName, holdStatus, isHeld, holdFilter};
    const QList<MeetMessageDraft> drafts = MeetDecision::candidates(dimension, stock);
    for (const auto& draft : drafts) {
        auto query = db->hasMessageToday(draft.condKind, draft.msgType, draft.stockCode);
        const bool exists = co_await query;
        if (exists)
            continue;
        auto insert = db->addMessage(toMessageInsert(draft));
        co_await insert;
    }
}

} // namespace vantora::MeetMessageHelper
