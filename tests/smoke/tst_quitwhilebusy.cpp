// Quitting while the editor fills a huge note: the real program, started on a stock whose note
// is one line of 5 MB and whose remark is one line of 1 MB, takes its picture and quits while
// that work is still going on. It must end by itself, soon, not hang in the filling.
#include "TaskWait.h"

#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantora;

class TestQuitWhileBusy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quitsWhileANoteFills() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir().mkpath(dir.filePath("data"));
        const QString words = QStringLiteral("贵州茅台 600519 sells at a premium; ");
        const QString oneLine = words.repeated(5 * 1024 * 1024 / words.toUtf8().size() + 1);
        const QString note = QString::fromUtf8(
            QJsonDocument(QJsonArray{QJsonObject{{"insert", oneLine + "\n"}}}).toJson());
        {
            AppDatabase db(dir.filePath("data/stock_database.sqlite"));
            testsupport::awaitTask(
                db.run(StockOps::addStock,
                       stockItemsInsert("sh", "贵州茅台", "sh600519",
                                        {.rAllRemark = words.repeated(30000), .rNote = note})));
            testsupport::awaitTask(db.close());
        }

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VANTORA_DATA_DIR", dir.filePath("data"));
        env.insert("VANTORA_CONFIG_DIR", dir.filePath("config"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("xdg-config"));
        env.insert("XDG_DATA_HOME", dir.filePath("xdg-data"));
        env.insert("VANTORA_QUOTE_HOST", "http://127.0.0.1:9");
        env.insert("VANTORA_DIRECTORY_HOST", "http://127.0.0.1:9");
        process.setProcessEnvironment(env);
        const QString png = dir.filePath("shot.png");
        QElapsedTimer clock;
        clock.start();
        process.start(
            QStringLiteral(VANTORA_BINARY_DIR "/vantora"),
            {"--screenshot", png, "--shot-wait-for", "notePreview", "vantora://stock/sh600519"});
        // Generous: a slow or sanitized build must still pass; a hang never ends.
        const bool ended = process.waitForFinished(90000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        const QByteArray errors = process.readAllStandardError();
        QVERIFY2(ended, errors.constData());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, errors.constData());
        QVERIFY(!QImage(png).isNull());
        qInfo("ended %lld ms after the start", clock.elapsed());
        if (qEnvironmentVariableIsSet("KEEP_SHOT"))
            QFile::copy(png, qEnvironmentVariable("KEEP_SHOT"));
    }
};

QTEST_GUILESS_MAIN(TestQuitWhileBusy)
#include "tst_quitwhilebusy.moc"
