#pragma once

// Operations on messages, on the worker thread: each takes the connection
// it runs on. Run one as a job of its own, or call it inside a larger job:
//
//     auto task = db->run(StockOps::getStockItem, code);
//     auto both = db->runInTransaction([rows](DbConnection& c) {
//         for (const auto& row : rows)
//             StockOps::updateStock(c, row);
//         return MessageOps::getUnreadMessageCount(c);
//     });
//
// Adding an operation: declare it here, define it in the source file next to this one.

#include "common/database/DbConnection.h"
#include "common/database/Records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vantora::MessageOps {

// --- messages ------------------------------------------------------------------------------------
QList<MessageItem> getMessages(DbConnection& c);
qint64 getUnreadMessageCount(DbConnection& c);
int markAllMessagesRead(DbConnection& c);
bool hasMessageToday(DbConnection& c, qint64 condKind, qint64 msgType, const QString& stockCode);
// Every message written today (the once-a-day rule's day of `now`), as (code, type, kind):
// one read answers all of a refresh's once-a-day checks.
struct MessageKey {
    QString stockCode;
    qint64 msgType = 0;
    qint64 condKind = 0;
    bool operator==(const MessageKey&) const = default;
    friend size_t qHash(const MessageKey& k, size_t seed = 0) {
        return qHashMulti(seed, k.stockCode, k.msgType, k.condKind);
    }
};
QList<MessageKey> messageKeysToday(DbConnection& c, const QDateTime& now);
qint64 addMessage(DbConnection& c, const MessageItemsCompanion& changes);
int deleteMessage(DbConnection& c, const MessageItem& message);
int deleteAllMessages(DbConnection& c);

} // namespace vantora::MessageOps
