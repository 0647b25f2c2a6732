// Files the storage cannot use: each failure is told apart, explained in the user's language,
// changes nothing, and a file locked for a while loads once the lock goes away.

#include "DbTestSupport.h"
#include "FileChecks.h"

#include "common/core/BaseController.h"
#include "common/core/DatabaseSource.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseError.h"
#include "common/database/StockOps.h"
#include "common/langs/TranslationLibrary.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantora;
using dbtest::await;
using Kind = DatabaseError::Kind;

Q_DECLARE_METATYPE(DatabaseError::Kind)

using testsupport::digest;
using testsupport::FilePermissionsApply;

namespace {

// A database of the current schema with `count` stocks, closed.
void makeDatabase(const QString& path, int count) {
    AppDatabase db(path);
    await(db.runInTransaction([count](DbConnection& c) {
        for (int i = 0; i < count; ++i) {
            const QString code = QStringLiteral("sh%1").arg(600000 + i);
            StockOps::addStock(
                c, stockItemsInsert("sh", code, code, {.rNote = QString(300, QChar(u'x'))}));
        }
    }));
    await(db.close());
}

Kind failureKind(AppDatabase& db, QString* message) {
    try {
        await(db.run(StockOps::getAllStockItems));
    } catch (const DatabaseError& e) {
        *message = e.message();
        return e.kind();
    }
    return Kind(-1);
}

// A screen that reads all stocks the way the stock list does, telling a recorder what it tells
// the user.
class Reader : public BaseController, public DatabaseSource, public UserFeedback {
public:
    std::shared_ptr<AppDatabase> db;
    std::optional<QList<StockItem>> rows;
    QStringList notices;
    int closedNotices = 0;

    Reader() {
        setDatabases(this);
        setFeedback(this);
    }
    void read() {
        launchReading([this]() -> QCoro::Task<void> {
            auto reading = alive(database()->run(StockOps::getAllStockItems));
            rows = co_await reading;
        });
    }
    std::shared_ptr<AppDatabase> currentDatabase() const override { return db; }
    void toast(const QString&, int) override {}
    void startLoading() override {}
    void stopLoading() override {}
    void showError(const QString&) override {}
    int showWaitNotice(const QString& text, std::function<void()>) override {
        notices << text;
        return int(notices.size());
    }
    void closeNotice(int) override { ++closedNotices; }
};

} // namespace

class TestDbErrors : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void cleanup() {
        setLockWait({});
        setCurrentLanguage(QStringLiteral("zh_CN"));
    }

    void unusableFilesAreToldApart_data() {
        QTest::addColumn<QByteArray>("content"); // empty: a real database cut in half
        QTest::addColumn<Kind>("kind");
        QTest::addRow("a text file")
            << QByteArray("hello, this is not a database\n").repeated(300) << Kind::NotADatabase;
        QTest::addRow("an image header")
            << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(8192, '\0') << Kind::NotADatabase;
        QTest::addRow("a database cut in half") << QByteArray() << Kind::Corrupt;
    }

    void unusableFilesAreToldApart() {
        QFETCH(QByteArray, content);
        QFETCH(Kind, kind);
        const QString path = m_dir.filePath(QStringLiteral("%1.db").arg(QTest::currentDataTag()));
        QFile file(path);
        if (content.isEmpty()) {
            makeDatabase(path, 2000);
            QVERIFY(file.resize(file.size() / 2));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
        }
        const QByteArray before = digest(path);

        QString raw;
        {
            AppDatabase db(path);
            QCOMPARE(failureKind(db, &raw), kind);
        }
        QCOMPARE(digest(path), before); // nothing was written to the file

        // The user reads what happened and what to do in their language, not SQLite's words.
        for (const QString& lang : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
            setCurrentLanguage(lang);
            const QString text = userMessage(DatabaseError(raw, kind == Kind::Corrupt ? 11 : 26));
            QCOMPARE(text, userMessage(kind));
            QVERIFY(!text.isEmpty());
            QVERIFY(text != raw);
        }
    }

    void readOnlyFileReadsButRefusesChanges() {
        const QString path = m_dir.filePath(QStringLiteral("readonly.db"));
        makeDatabase(path, 3);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray before = digest(path);
        {
            FilePermissionsApply permissions;
            QVERIFY(permissions.ok());
            AppDatabase db(path);
            QCOMPARE(await(db.run(StockOps::getAllStockItems)).size(), 3);
            try {
                await(db.run(StockOps::addStock, stockItemsInsert("sh", "new", "sh600999")));
                QFAIL("a write to a read-only file succeeded");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.kind(), Kind::ReadOnly);
            }
            await(db.close());
        }
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(digest(path), before);
        setCurrentLanguage(QStringLiteral("en_US"));
        QVERIFY(userMessage(Kind::ReadOnly).contains(QStringLiteral("read-only")));
    }

    // Another program holds the file for longer than one statement waits: the read is tried
    // again until the lock goes away, and then returns the rows.
    void lockedFileLoadsWhenTheLockGoesAway() {
        const QString path = m_dir.filePath(QStringLiteral("locked.db"));
        makeDatabase(path, 4);
        setLockWait({.busyTimeoutMs = 20, .attempts = 10000});

        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        other.exec("UPDATE stock_items SET name = 'held' WHERE rowid = 1");

        AppDatabase db(path);
        const int retriesBefore = DbWorker::lockRetries();
        std::optional<QList<StockItem>> read;
        QCoro::connect(db.run(StockOps::getAllStockItems), this,
                       [&read](QList<StockItem> stocks) { read = std::move(stocks); });
        // Let go only once the read has found the file locked at least twice.
        QTRY_VERIFY_WITH_TIMEOUT(DbWorker::lockRetries() >= retriesBefore + 2, 20000);
        QVERIFY(!read);
        other.exec("COMMIT");
        QVERIFY(testsupport::waitUntil([&] { return read.has_value(); }, 20000));
        QCOMPARE(read->size(), 4);
    }

    // A read that finds its file held tells the user it waits from the storage's first retry,
    // not once all of them are spent (30 s by default); a stock added meanwhile is stored once
    // the file is let go, and the rows come with it.
    void heldReadIsToldAtOnceAndLosesNothing() {
        const QString path = m_dir.filePath(QStringLiteral("held-read.db"));
        makeDatabase(path, 2);
        // Twenty seconds of retries inside the storage before the read would fail.
        setLockWait({.busyTimeoutMs = 100, .attempts = 200});
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        other.exec("UPDATE stock_items SET name = 'held'");

        Reader reader;
        reader.db = std::make_shared<AppDatabase>(path);
        reader.read();
        QTRY_COMPARE_WITH_TIMEOUT(
            reader.notices, QStringList{vantora::tr(QStringLiteral("dbErrorLockedWaiting"))}, 5000);
        QVERIFY(!reader.rows);

        std::optional<qint64> added;
        QCoro::connect(reader.db->run(StockOps::addStock,
                                      stockItemsInsert("sh", "new", QStringLiteral("sh688001"))),
                       this, [&added](qint64 id) { added = id; });
        QTest::qWait(300);
        other.exec("ROLLBACK");
        QTRY_VERIFY_WITH_TIMEOUT(reader.rows && added, 10000);
        QCOMPARE(reader.rows->size(), 2);
        QTRY_COMPARE(reader.closedNotices, 1);
        QCOMPARE(await(reader.db->run(StockOps::getAllStockItems)).size(), 3);
    }

    // The waiting is bounded: a lock that never goes away ends in the locked failure.
    void lockHeldForeverFailsAsLocked() {
        const QString path = m_dir.filePath(QStringLiteral("held.db"));
        makeDatabase(path, 1);
        setLockWait({.busyTimeoutMs = 10, .attempts = 3});
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        other.exec("UPDATE stock_items SET name = 'held'");

        const int retriesBefore = DbWorker::lockRetries();
        AppDatabase db(path);
        QString raw;
        QCOMPARE(failureKind(db, &raw), Kind::Locked);
        QCOMPARE(DbWorker::lockRetries() - retriesBefore, 2);
        other.exec("ROLLBACK");
    }

    void codesAreClassified_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<Kind>("kind");
        QTest::addRow("not a database") << 26 << Kind::NotADatabase;
        QTest::addRow("corrupt") << 11 << Kind::Corrupt;
        QTest::addRow("corrupt index (extended)") << (11 | (3 << 8)) << Kind::Corrupt;
        QTest::addRow("short read") << (10 | (2 << 8)) << Kind::Corrupt;
        QTest::addRow("other i/o error") << (10 | (3 << 8)) << Kind::Other;
        QTest::addRow("read-only") << 8 << Kind::ReadOnly;
        QTest::addRow("read-only, moved (extended)") << (8 | (4 << 8)) << Kind::ReadOnly;
        QTest::addRow("busy") << 5 << Kind::Locked;
        QTest::addRow("locked") << 6 << Kind::Locked;
        QTest::addRow("disk full") << 13 << Kind::Other;
        QTest::addRow("not from sqlite") << -1 << Kind::Other;
    }

    void codesAreClassified() {
        QFETCH(int, code);
        QFETCH(Kind, kind);
        QCOMPARE(DatabaseError::kindOfCode(code), kind);
    }
};

QTEST_GUILESS_MAIN(TestDbErrors)
#include "tst_dberrors.moc"
