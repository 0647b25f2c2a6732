#pragma once
// Trades of one stock for benchmarks: varied prices and shares, every other one closed (half of
// those completely), each with a plan and a remark.

#include "common/database/Records.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vantora::bench {

// Trade number `i` (0 is the oldest) of stock 1, as read back from the database.
inline StockTrade tradeNo(int i) {
    StockTrade t;
    t.id = i + 1;
    t.stockId = 1;
    t.tradeType = i % 3 == 0 ? 1 : 0;
    t.createdAt = QDateTime(QDate(2020, 1, 1), QTime()).addSecs(i * 3600);
    t.tradeDate = QDateTime(QDate(2020, 1, 1), QTime()).addDays(i);
    t.openPrice = QString::number(10 + i % 17, 'f', 2);
    t.openShares = QString::number(100 * (1 + i % 5));
    if (i % 2 == 0) {
        t.closePrice = QString::number(11 + i % 13, 'f', 2);
        t.closeShares = i % 4 == 0 ? *t.openShares : QStringLiteral("50");
    }
    t.planBuyPrice = QString::number(9 + i % 5);
    t.planSalePrice = QString::number(15 + i % 7);
    t.remark = QStringLiteral("第%1笔").arg(i);
    return t;
}

// The same trade as a new row of `stockId` (the database gives the id and the times).
inline StockTradesCompanion tradeInsert(int i, qint64 stockId) {
    StockTradesCompanion row = tradeNo(i).toCompanion();
    row.id = Value<qint64>::absent();
    row.createdAt = Value<QDateTime>::absent();
    row.updateAt = Value<QDateTime>::absent();
    row.stockId = stockId;
    return row;
}

} // namespace vantora::bench
