// Writes the journal the accessibility check starts from: a few real stocks (one with an alias,
// two open trades and a note, one with a buy and sell plan, tags), enough plain ones for the list
// to scroll, and four unread messages for the badge.
//   a11y_seed DATABASE_FILE
#include "TaskWait.h"

#include "common/database/AppDatabase.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/database/TradeOps.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vantora;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: a11y_seed DATABASE_FILE\n");
        return 2;
    }
    AppDatabase db(QString::fromLocal8Bit(argv[1]));
    auto task = db.runInTransaction([](DbConnection& c) {
        const qint64 bank = c.insert(stockItemTagsInsert(QStringLiteral("银行")));
        const qint64 energy = c.insert(stockItemTagsInsert(QStringLiteral("新能源")));

        const qint64 maotai = StockOps::addStock(
            c, stockItemsInsert(
                   "sh", QStringLiteral("贵州茅台"), QStringLiteral("sh600519"),
                   {.alias = QStringLiteral("茅台"),
                    .currentPrice = QStringLiteral("1200.00"),
                    .opTop = true,
                    .rNote = QStringLiteral("[{\"insert\":\"Wait for a pull-back.\\n\"}]")}));
        // A buy and a sale, both still open, so the editor shows two trade cards.
        TradeOps::addStockTrade(
            c, stockTradesInsert(maotai, 0,
                                 {.tradeDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                                  .openPrice = QStringLiteral("1100.00"),
                                  .openShares = QStringLiteral("100")}));
        TradeOps::addStockTrade(
            c, stockTradesInsert(maotai, 1,
                                 {.tradeDate = QDateTime(QDate(2026, 5, 20), QTime(10, 0)),
                                  .openPrice = QStringLiteral("1350.00"),
                                  .openShares = QStringLiteral("50")}));
        const qint64 pingan = StockOps::addStock(
            c, stockItemsInsert("sz", QStringLiteral("平安银行"), QStringLiteral("sz000001"),
                                {.currentPrice = QStringLiteral("10.00"),
                                 .pPriceBuy = QStringLiteral("9.50"),
                                 .pPriceSale = QStringLiteral("14.00")}));
        c.insert(stockTagsInsert(pingan, bank));
        const qint64 catl = StockOps::addStock(
            c, stockItemsInsert("sz", QStringLiteral("宁德时代"), QStringLiteral("sz300750"), {}));
        c.insert(stockTagsInsert(catl, energy));
        for (int i = 1; i <= 27; ++i)
            StockOps::addStock(
                c, stockItemsInsert("sz", QStringLiteral("股票%1").arg(i),
                                    QStringLiteral("sz%1").arg(301000 + i, 6, 10, QLatin1Char('0')),
                                    {}));

        for (int i = 0; i < 4; ++i)
            MessageOps::addMessage(c, messageItemsInsert(QStringLiteral("sz000001"),
                                                         QStringLiteral("平安银行"), 1, 1));
    });
    try {
        testsupport::awaitTask(std::move(task), 20000);
        auto closing = db.close();
        testsupport::awaitTask(std::move(closing), 20000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a11y_seed: %s\n", e.what());
        return 1;
    }
    return 0;
}
