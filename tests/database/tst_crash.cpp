// A writer process killed at random moments never leaves a damaged file or half a batch.

#include "common/database/AppDatabase.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

class TestCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedWriterLeavesWholeBatches();
};

void TestCrash::killedWriterLeavesWholeBatches() {
    QTemporaryDir dir;
    const QString path = dir.filePath("crash.sqlite");
    QRandomGenerator random(20240305);
    int next = 0;
    int lastReported = -1;
    for (int round = 0; round < 8; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(VANTORA_CRASH_WRITER), {path, QString::number(next)});
        QVERIFY(writer.waitForStarted());
        // The kill comes at a random moment after the writer's first commit: a slow start (a
        // sanitized build, a loaded machine) must not leave the file not yet created.
        QVERIFY(writer.waitForReadyRead(60000));
        QTest::qWait(int(random.bounded(0, 500)));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                lastReported = std::max(lastReported, line.toInt());

        // Read-write: the first opener rolls back a journal the killed writer left behind.
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA integrity_check").getString()), "ok");
        // Every batch is whole (20 stocks, 20 links, one message) or absent, and every batch
        // reported as committed is there.
        SQLite::Statement batches(
            db, "SELECT substr(code, 2, instr(code, '_') - 2) AS b, COUNT(*) FROM stock_items "
                "GROUP BY b");
        int maxBatch = -1;
        while (batches.executeStep()) {
            const int b = batches.getColumn(0).getInt();
            QCOMPARE(batches.getColumn(1).getInt(), 20);
            maxBatch = std::max(maxBatch, b);
        }
        QVERIFY2(maxBatch >= lastReported, qPrintable(QString("lost batch %1").arg(lastReported)));
        const int stocks = db.execAndGet("SELECT COUNT(*) FROM stock_items").getInt();
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM stock_tags").getInt(), stocks);
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM message_items").getInt() * 20, stocks);
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM message_items WHERE is_read = 0").getInt(), 0);
        next = maxBatch + 1;
    }
    QVERIFY2(next > 0, "the writer never committed a batch");
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
