// Child process of tst_crash: writes numbered batches into a database file until it is killed.
// Each batch adds 20 stocks with a tag link each and moves a message to read, in one
// transaction, and reports its number on stdout once committed. With "save" as third argument it
// saves new stocks the way the stock editor does instead (the row with one to three alert
// messages), reporting each saved code.

#include "DbTestSupport.h"

#include "common/database/AppDatabase.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/plan/StockSave.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vantora;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int first = std::atoi(argv[2]);
    AppDatabase db(path);
    if (argc > 3 && qstrcmp(argv[3], "save") == 0) {
        const QDateTime now = QDateTime::currentDateTime();
        for (int n = first;; ++n) {
            const QString code = QStringLiteral("s%1").arg(n);
            StockSaveRequest request{
                .values =
                    stockItemsInsert("sh", code, code, {.rNote = QString(20000, QChar(u'x'))}),
                .storedId = std::nullopt,
                .alerts = {},
                .now = now,
            };
            // Kinds 1 to 3 (price, market cap, P/E): one to three messages a save.
            for (int kind = 1; kind <= 1 + n % 3; ++kind)
                request.alerts.append({.condKind = kind,
                                       .msgType = 1,
                                       .stockCode = code,
                                       .stockName = code,
                                       .currentValue = QStringLiteral("10"),
                                       .targetValue = QStringLiteral("11")});
            dbtest::await(StockSave::run(db, std::move(request)));
            std::printf("%s\n", qPrintable(code));
            std::fflush(stdout);
        }
    }
    for (int batch = first;; ++batch) {
        auto task = db.runInTransaction([batch](DbConnection& c) {
            for (int i = 0; i < 20; ++i) {
                const QString code = QStringLiteral("b%1_%2").arg(batch).arg(i);
                const qint64 id = StockOps::addStock(
                    c, stockItemsInsert("sh", code, code, {.rNote = QString(2000, QChar(u'x'))}));
                c.insert(stockTagsInsert(id, 1 + i % 5));
            }
            MessageOps::addMessage(c,
                                   messageItemsInsert(QStringLiteral("b%1").arg(batch), "n", 1, 1));
            MessageOps::markAllMessagesRead(c);
        });
        dbtest::await(std::move(task));
        std::printf("%d\n", batch);
        std::fflush(stdout);
    }
}
