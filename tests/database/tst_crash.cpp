// A writer process killed at random moments never leaves a damaged file or half a batch.

#include "common/database/AppDatabase.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <csignal>
#include <sys/types.h>

class TestCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedWriterLeavesWholeBatches();
    void killedSaveLeavesNoAlertsWithoutTheirStock();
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

// The editor's save killed at any moment: the new stock is there with all its alert messages, or
// neither is; no message ever names a stock that was never stored.
void TestCrash::killedSaveLeavesNoAlertsWithoutTheirStock() {
    QTemporaryDir dir;
    const QString path = dir.filePath("saves.sqlite");
    QRandomGenerator random(20261218);
    int next = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(VANTORA_CRASH_WRITER),
                     {path, QString::number(next), QStringLiteral("save")});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(60000));
        QTest::qWait(int(random.bounded(0, 300)));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        QStringList saved;
        for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                saved << QString::fromLatin1(line);

        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA integrity_check").getString()), "ok");
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM message_items WHERE stock_code NOT IN "
                               "(SELECT code FROM stock_items)")
                     .getInt(),
                 0);
        // Each stored stock has exactly the messages its save asked for.
        SQLite::Statement counts(db, "SELECT s.code, COUNT(m.id) FROM stock_items s LEFT JOIN "
                                     "message_items m ON m.stock_code = s.code GROUP BY s.code");
        int maxSaved = -1;
        while (counts.executeStep()) {
            const int n = QString::fromStdString(counts.getColumn(0).getString()).mid(1).toInt();
            QCOMPARE(counts.getColumn(1).getInt(), 1 + n % 3);
            maxSaved = std::max(maxSaved, n);
        }
        for (const QString& code : std::as_const(saved))
            QVERIFY2(code.mid(1).toInt() <= maxSaved, qPrintable("lost " + code));
        next = maxSaved + 1;
    }
    QVERIFY2(next > 0, "the writer never saved a stock");
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
