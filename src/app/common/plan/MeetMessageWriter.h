#pragma once

// The one writer of alert messages for met plan points: at most one message per stock, dimension
// and direction per local day. The quote refresh and the editor's save both write through it, on
// the database thread inside their own job, so both follow the same day, the same clock and the
// same times on the message. Which messages a met point asks for is MeetDecision (pure).

#include "common/database/DbConnection.h"
#include "common/database/MessageOps.h"
#include "common/database/Records.h"
#include "common/plan/MeetDecision.h"

#include <QDateTime>
#include <QList>
#include <QSet>

namespace vantora {

class MeetMessageWriter {
public:
    // Reads the messages of `now`'s local day once: a refresh of thousands of stocks asks the
    // file one question. `now` (the app's clock) stamps every message this writer writes.
    MeetMessageWriter(DbConnection& connection, QDateTime now);

    // Writes each draft that has no message of its kind today, in order, and returns how many
    // were written. A draft written here counts for the drafts after it.
    int write(const QList<MeetMessageDraft>& drafts);

    // The insert of one message: created and changed at `now`.
    static MessageItemsCompanion toInsert(const MeetMessageDraft& draft, const QDateTime& now);

private:
    DbConnection& m_connection;
    QDateTime m_now;
    QSet<MessageOps::MessageKey> m_today;
};

} // namespace vantora
