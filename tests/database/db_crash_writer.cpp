// Child process of tst_crash: writes numbered batches into a database file until it is killed.
// Each batch adds 20 stocks with a tag link each and moves a message to read, in one
// transaction, and reports its number on stdout once committed.

#include "DbTestSupport.h"

#include "common/database/AppDatabase.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"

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
