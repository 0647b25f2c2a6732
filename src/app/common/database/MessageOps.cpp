// Messages: the alert messages of met plan points, on the worker thread.

#include "common/database/MessageOps.h"
#include "common/core/Clock.h"
#include "common/database/DbConnection.h"

namespace vantora {

QList<MessageItem> MessageOps::getMessages(DbConnection& c) {
    // Newest first.
    return c.select<MessageItem>("ORDER BY \"created_at\" DESC");
}

qint64 MessageOps::getUnreadMessageCount(DbConnection& c) {
    return c.scalar("SELECT COUNT(\"id\") FROM \"message_items\" WHERE \"is_read\" = 0");
}

int MessageOps::markAllMessagesRead(DbConnection& c) {
    // The condition keeps the returned count to messages that were unread: with 3 unread out of
    // 10, it is 3.
    return c.exec("UPDATE \"message_items\" SET \"is_read\" = 1 WHERE \"is_read\" = 0");
}

namespace {
// Today is [local midnight, local midnight + 86400 s).
qint64 startOfToday(const QDateTime& now) {
    // For 15:30 local time this gives 00:00 of the same day, in the seconds that created_at is
    // compared with.
    return toStoredSeconds(QDateTime(now.toLocalTime().date(), QTime(0, 0)));
}
} // namespace

bool MessageOps::hasMessageToday(DbConnection& c, qint64 condKind, qint64 msgType,
                                 const QString& stockCode) {
    const qint64 from = startOfToday(clock::now());
    // The upper bound is exclusive, so a message stored exactly at from + 86400 does not count for
    // this day.
    return c.scalar("SELECT COUNT(\"id\") FROM \"message_items\" WHERE \"stock_code\" = ? "
                    "AND \"msg_type\" = ? AND \"cond_kind\" = ? "
                    "AND \"created_at\" >= ? AND \"created_at\" < ?",
                    stockCode, msgType, condKind, from, from + 86400) > 0;
}

// Reads the whole day's keys in one query, for the day of the given time rather than of the clock.
// Two messages with the same stock, type and condition give two equal keys.
QList<MessageOps::MessageKey> MessageOps::messageKeysToday(DbConnection& c, const QDateTime& now) {
    const qint64 from = startOfToday(now);
    auto& st =
        c.prepare("SELECT \"stock_code\", \"msg_type\", \"cond_kind\" FROM \"message_items\" "
                  "WHERE \"created_at\" >= ? AND \"created_at\" < ?");
    sqlbind::bind(st, 1, from);
    sqlbind::bind(st, 2, from + 86400);
    QList<MessageKey> out;
    while (st.executeStep()) {
        MessageKey key;
        sqlbind::read(st.getColumn(0), key.stockCode);
        key.msgType = st.getColumn(1).getInt64();
        key.condKind = st.getColumn(2).getInt64();
        out.append(std::move(key));
    }
    return out;
}

qint64 MessageOps::addMessage(DbConnection& c, const MessageItemsCompanion& changes) {
    // Returns the new row's id; throws a DatabaseError when a required column is not given.
    return c.insert(changes);
}

int MessageOps::deleteMessage(DbConnection& c, const MessageItem& message) {
    // Matches by id alone, so the other fields of the message may be out of date; 0 means no such
    // row was left.
    return c.exec("DELETE FROM \"message_items\" WHERE \"id\" = ?", message.id);
}

int MessageOps::deleteAllMessages(DbConnection& c) {
    return c.exec("DELETE FROM \"message_items\"");
}

} // namespace vantora
