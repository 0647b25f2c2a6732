/*
 * Writes alert messages against an in-memory set of the day's message keys, filled at construction
 * and extended with each write. Messages added elsewhere after that are not seen, so a writer
 * should not outlive the job it was made for, and its connection must outlive it.
 */
#include "common/plan/MeetMessageWriter.h"
#include "common/database/MessageOps.h"

namespace vantora {

MeetMessageWriter::MeetMessageWriter(DbConnection& connection, QDateTime now)
    : m_connection(connection)
    , m_now(std::move(now)) {
    // Reads m_now because the parameter has been moved from by this point.
    for (auto& key : MessageOps::messageKeysToday(m_connection, m_now))
        m_today.insert(std::move(key));
}

MessageItemsCompanion MeetMessageWriter::toInsert(const MeetMessageDraft& draft,
                                                  const QDateTime& now) {
    return messageItemsInsert(draft.stockCode, draft.stockName, draft.msgType, draft.condKind,
                              {.createdAt = now,
                               .updateAt = now,
                               .currentValue = draft.currentValue,
                               .targetValue = draft.targetValue});
}

int MeetMessageWriter::write(const QList<MeetMessageDraft>& drafts) {
    int written = 0;
    for (const MeetMessageDraft& draft : drafts) {
        MessageOps::MessageKey key{draft.stockCode, draft.msgType, draft.condKind};
        if (m_today.contains(key))
            continue;
        MessageOps::addMessage(m_connection, toInsert(draft, m_now));
        // Recorded after the insert, so a draft whose insert throws does not count as written.
        m_today.insert(std::move(key));
        ++written;
    }
    return written;
}

} // namespace vantora
