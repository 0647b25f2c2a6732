/*
 * Checks how files move out of an old data folder that is nested inside the new one. Tests lay out
 * both folders in a temporary directory, run the move, then read the disk back and compare it with
 * the expected content. Moves are checked for plain files, for stored paths that must follow them,
 * and for the start-up case, where environment variables choose the folders. Those variables are
 * shared by the whole process, so their setup and clearing order matters.
 */
#include "common/core/DataFolder.h"
#include "common/core/LxCache.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantora;

using Files = QMap<QString, QByteArray>; // relative path → content

// The user's files move from the old nested data folder to the one folder, and nothing is lost.
class TestDataFolder : public QObject {
    Q_OBJECT

    static void write(const QString& root, const Files& files) {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString path = QDir(root).filePath(it.key());
            // QFile::open creates no folders, so a key like "notes/img/1.png" needs "notes/img"
            // made first.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
    }

    // Every file under `root` (relative path → content), folders left out.
    static Files read(const QString& root) {
        Files files;
        // Without QDir::Hidden the ".hidden" entry would be missing from the result. Empty folders
        // don't show up here either, so callers check a folder's existence separately.
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                files.insert(QDir(root).relativeFilePath(path), file.readAll());
        }
        return files;
    }

    // Unlike write(), this makes no parent folder: the folder must exist before the call.
    static void writeBox(const QString& path, const QVariantMap& data) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QCborValue::fromVariant(data).toCbor());
    }

    // A file that can't be opened gives an empty map, which then fails the caller's comparisons.
    static QVariantMap readBox(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCborValue::fromCbor(file.readAll()).toMap().toVariantMap();
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so a value set by one row can't redirect
    // the next.
    void init() { qunsetenv("VANTORA_DATA_DIR"); }

    void movesWithoutLoss_data() {
        QTest::addColumn<Files>("before");  // in the old folder
        QTest::addColumn<Files>("already"); // at the new place before the move
        QTest::addColumn<Files>("after");   // at the new place after the move (old excluded)
        QTest::addColumn<Files>("left");    // still in the old folder
        QTest::addColumn<bool>("oldRemoved");

        const Files data{{"stock_database.sqlite", "db"},
                         {"vantora_abc.db", "abc"},
                         {".hidden", "h"},
                         {"notes/img/1.png", "png"}};
        QTest::addRow("everything moves, old folder removed")
            << data << Files{} << data << Files{} << true;
        QTest::addRow("a file at the new place is never overwritten")
            << data << Files{{"stock_database.sqlite", "newer"}}
            << Files{{"stock_database.sqlite", "newer"},
                     {"vantora_abc.db", "abc"},
                     {".hidden", "h"},
                     {"notes/img/1.png", "png"}}
            << Files{{"stock_database.sqlite", "db"}} << false;
        // a.png moves, c.png was already there, and b.png exists on both sides: "new b" stays in
        // place and "old b" stays behind, which keeps the old folder alive.
        QTest::addRow("folders merge; only the clash stays")
            << Files{{"notes/a.png", "a"}, {"notes/b.png", "old b"}}
            << Files{{"notes/b.png", "new b"}, {"notes/c.png", "c"}}
            << Files{{"notes/a.png", "a"}, {"notes/b.png", "new b"}, {"notes/c.png", "c"}}
            << Files{{"notes/b.png", "old b"}} << false;
        QTest::addRow("an empty old folder just goes")
            << Files{} << Files{{"vantora_x.db", "x"}} << Files{{"vantora_x.db", "x"}} << Files{}
            << true;
        // Moved up one level, "vantora/vantora" would land on "vantora", the old folder itself. So
        // deeper.db stays while a.db moves.
        QTest::addRow("an entry named like the old folder stays")
            << Files{{"vantora/deeper.db", "d"}, {"a.db", "a"}} << Files{} << Files{{"a.db", "a"}}
            << Files{{"vantora/deeper.db", "d"}} << false;
    }

    void movesWithoutLoss() {
        QFETCH(Files, before);
        QFETCH(Files, already);
        QFETCH(Files, after);
        QFETCH(Files, left);
        QFETCH(bool, oldRemoved);

        // The real layout: the old folder sits inside the new one.
        QTemporaryDir home;
        const QString to = home.filePath(QStringLiteral("vantora"));
        const QString from = to + QStringLiteral("/vantora");
        // write() creates nothing for an empty map, so the row with an empty old folder needs it
        // made here.
        QVERIFY(QDir().mkpath(from));
        write(from, before);
        write(to, already);

        const DataFolderMove result = moveDataFolder(from, to);

        // The old folder lies inside the new one, so this read also returns its leftovers under
        // "vantora/". They are dropped here and compared through `left` instead. erase() already
        // returns the next iterator, hence no step forward in that branch.
        Files now = read(to);
        for (auto it = now.begin(); it != now.end();)
            it = it.key().startsWith(QLatin1String("vantora/")) ? now.erase(it) : std::next(it);
        QCOMPARE(now, after);
        QCOMPARE(read(from), left);
        // An old folder that is empty but still present would pass the content comparison above;
        // only this check catches it.
        QCOMPARE(QFileInfo::exists(from), !oldRemoved);
        QCOMPARE(result.kept.size(), left.size());
    }

    // The box names the chosen data source by its full path: it must follow the file.
    void storedPathsFollowTheFiles() {
        QTemporaryDir home;
        const QString to = home.filePath(QStringLiteral("vantora"));
        const QString from = to + QStringLiteral("/vantora");
        // Also creates the old folder, which writeBox() below relies on. The box itself starts in
        // there and has to move too.
        write(from, {{"vantora_abc.db", "abc"}, {"vantora_clash.db", "old"}});
        write(to, {{"vantora_clash.db", "new"}});
        // Never created on disk; only its path text matters.
        const QString elsewhere = home.filePath(QStringLiteral("Documents/vantora_ext.db"));
        writeBox(
            from + QLatin1Char('/') + QLatin1String(kBoxFileName),
            {{"selectedDateSourceKey", "abc"},
             {"dateSourceListKey",
              QVariantList{QVariantMap{{"name", "abc"}, {"path", from + "/vantora_abc.db"}},
                           QVariantMap{{"name", "clash"}, {"path", from + "/vantora_clash.db"}},
                           QVariantMap{{"name", "ext"}, {"path", elsewhere}}}},
             {"count", 3}});

        const DataFolderMove result = moveDataFolder(from, to);
        QVERIFY(result.boxUpdated);

        const QVariantMap box = readBox(to + QLatin1Char('/') + QLatin1String(kBoxFileName));
        const QVariantList list = box.value("dateSourceListKey").toList();
        // Stops the test before the at() calls below, which need three entries.
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).toMap().value("path").toString(), to + "/vantora_abc.db");
        // The kept file is still where the box says; a path outside the folder is untouched.
        QCOMPARE(list.at(1).toMap().value("path").toString(), from + "/vantora_clash.db");
        QCOMPARE(list.at(2).toMap().value("path").toString(), elsewhere);
        // Values that aren't paths must survive the rewrite: this one is a name, and the count
        // stays a number.
        QCOMPARE(box.value("selectedDateSourceKey").toString(), QStringLiteral("abc"));
        QCOMPARE(box.value("count").toInt(), 3);
        QVERIFY(QFile::exists(list.at(0).toMap().value("path").toString()));
        QVERIFY(QFile::exists(list.at(1).toMap().value("path").toString()));
    }

    // At start: from the XDG data folder's nested one, unless the data folder is set explicitly.
    void movesFromTheNestedDefault_data() {
        QTest::addColumn<bool>("dataDirSet");
        QTest::addRow("default folder") << false;
        QTest::addRow("VANTORA_DATA_DIR set: untouched") << true;
    }

    void movesFromTheNestedDefault() {
        QFETCH(bool, dataDirSet);
        QTemporaryDir xdg;
        // Must come before the folder functions are called, so that they resolve inside the
        // temporary directory and not in the user's real data.
        qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
        const QString one = xdg.filePath(QStringLiteral("vantora"));
        QCOMPARE(appDataDir(), one);
        QCOMPARE(legacyAppDataDir(), one + QStringLiteral("/vantora"));
        write(legacyAppDataDir(), {{"stock_database.sqlite", "db"}});
        if (dataDirSet)
            qputenv("VANTORA_DATA_DIR", xdg.filePath(QStringLiteral("elsewhere")).toUtf8());

        moveLegacyDataFolder();

        // With the variable set, the file stays nested and the old folder remains; otherwise the
        // file is one level up and the old folder is gone.
        QCOMPARE(QFile::exists(one + QStringLiteral("/stock_database.sqlite")), !dataDirSet);
        QCOMPARE(QFileInfo::exists(legacyAppDataDir()), dataDirSet);
        // The move must not create the explicitly chosen folder either.
        QVERIFY(!QFileInfo::exists(xdg.filePath(QStringLiteral("elsewhere"))));
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
