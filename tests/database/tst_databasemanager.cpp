// The database manager: which file init() opens, the switch, and the file-name rules of data
// sources.

#include "DbTestSupport.h"
#include "common/database/StockOps.h"

#include "common/core/LxCache.h"
#include "common/database/DataSourceFiles.h"
#include "common/database/DatabaseManager.h"
#include "common/langs/TranslationLibrary.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantora;
using dbtest::await;

// Drives DatabaseManager against a temporary data folder. A test stores a selected name and a
// source list in the shared box m_cache, runs init() on a new manager, then checks which file is
// open and what the user would be told. initTestCase() sets up the folder and the box once, and
// cleanup() removes the two keys after each test or data row. Files in the folder outlive a test,
// so tests that depend on its contents first delete what earlier ones left.
class TestDatabaseManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void initOpensSelectedSource_data();
    void initOpensSelectedSource();
    void notInitializedAndSwitch();
    void fileNames_data();
    void fileNames();
    void lostBoxRebuildsTheListFromTheFiles();
    void damagedSelectionIsTold_data();
    void damagedSelectionIsTold();
    void copiedFolderOffersItsFiles();

private:
    // A fresh box from the data folder; the previous one (and its pending save) goes first.
    LxCache* reopenCache() {
        // Assigning straight from make_unique would construct the new box while the old one still
        // lived. Pointers returned earlier dangle from here on.
        m_cache.reset();
        m_cache = std::make_unique<LxCache>();
        m_cache->init();
        return m_cache.get();
    }

    // Declared before m_cache so that it is destroyed after it: the folder still exists while the
    // box shuts down.
    QTemporaryDir m_home;
    std::unique_ptr<LxCache> m_cache; // opened from m_home
};

void TestDatabaseManager::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // The variables must be set before the first box is opened. The folder name "data" matters
    // too, as one path row below spells it out.
    qputenv("VANTORA_DATA_DIR", m_home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    qputenv("XDG_CACHE_HOME", m_home.filePath("cache").toUtf8());
    // Tests create files here with QFile, which does not create missing folders.
    QDir().mkpath(m_home.filePath("data"));
    reopenCache();
}

// Qt Test runs this after every data row as well, so a row that stores nothing starts with both
// keys absent instead of inheriting the previous row's selection.
void TestDatabaseManager::cleanup() {
    m_cache.get()->remove(kSelectedDateSourceKey);
    m_cache.get()->remove(kDateSourceListKey);
}

// An empty name or an empty list means that the key is not stored at all. Rows that expect
// stock_database.sqlite are those where the selection cannot be used.
void TestDatabaseManager::initOpensSelectedSource_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QString>("expectedFile");

    const QString dir = appDataDir();
    const QString abcPath = QDir(dir).filePath("vantora_abc.db");
    const QVariantMap abc{{"name", "abc"}, {"path", abcPath}};
    const QVariantMap other{{"name", "other"}, {"path", QDir(dir).filePath("vantora_other.db")}};
    // The entry's name matches the selection "abc", so the path alone decides the outcome of the
    // rows that use this.
    const auto only = [](const QString& path) {
        return QVariantList{QVariantMap{{"name", "abc"}, {"path", path}}};
    };
    QTest::addRow("nothing selected") << QString() << QVariantList{abc} << "stock_database.sqlite";
    // The wanted entry comes second, so taking the first entry of the list would fail.
    QTest::addRow("selected and listed") << "abc" << QVariantList{other, abc} << "vantora_abc.db";
    QTest::addRow("selected but not listed")
        << "zzz" << QVariantList{abc} << "stock_database.sqlite";
    QTest::addRow("no list") << "abc" << QVariantList() << "stock_database.sqlite";
    QTest::addRow("entry without a path")
        << "abc" << QVariantList{QVariantMap{{"name", "abc"}}} << "stock_database.sqlite";
    QTest::addRow("names compare exactly") << "ABC" << QVariantList{abc} << "stock_database.sqlite";
    // A stored path is a plain text anyone can have written: only the data folder is accepted.
    QTest::addRow("path in another folder")
        << "abc" << only("/tmp/elsewhere/vantora_abc.db") << "stock_database.sqlite";
    // This path begins with the data folder's own text, so comparing prefixes without resolving
    // ".." would wrongly accept it.
    QTest::addRow("path climbing out of the data folder")
        << "abc" << only(dir + "/../vantora_abc.db") << "stock_database.sqlite";
    QTest::addRow("path in a folder below the data folder")
        << "abc" << only(dir + "/sub/vantora_abc.db") << "stock_database.sqlite";
    QTest::addRow("relative path") << "abc" << only("vantora_abc.db") << "stock_database.sqlite";
    QTest::addRow("the data folder itself") << "abc" << only(dir) << "stock_database.sqlite";
    // Resolves to vantora_abc.db directly inside the data folder: "data/../data/./" collapses to
    // "data/". It shows that the resolved location counts, not the spelling.
    QTest::addRow("roundabout path into the data folder")
        << "abc" << only(dir + "/../data/./vantora_abc.db") << "vantora_abc.db";
}

void TestDatabaseManager::initOpensSelectedSource() {
    QFETCH(QString, selected);
    QFETCH(QVariantList, list);
    QFETCH(QString, expectedFile);
    if (!selected.isEmpty())
        m_cache.get()->set(kSelectedDateSourceKey, selected);
    if (!list.isEmpty())
        m_cache.get()->set(kDateSourceListKey, list);

    // The keys have to be in the box before init(), which makes its choice from them.
    DatabaseManager manager;
    manager.init(m_cache.get());
    const QString expected = QDir(appDataDir()).filePath(expectedFile);
    // Both sides are compared in cleaned form, because the roundabout row may leave its
    // "../data/./" spelling in the path.
    QCOMPARE(QDir::cleanPath(manager.path()), expected);
    QCOMPARE(QDir::cleanPath(manager.database()->path()), expected);
    // Falling back to the default file is not a box restore: the box itself is sound in all these
    // rows.
    QCOMPARE(manager.boxRestore().kind, DatabaseManager::BoxRestore::Kind::None);
}

void TestDatabaseManager::notInitializedAndSwitch() {
    DatabaseManager manager;
    try {
        manager.database();
        QFAIL("expected a failure");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), "Database not initialized");
    }
    manager.init(m_cache.get());
    // Held across the switch to check afterwards that the old handle is closed and refuses further
    // work.
    auto old = manager.database();
    // Puts one stock in the first file, so the count of 0 after the switch shows that queries
    // reach a different file.
    await(old->run(StockOps::addStock, stockItemsInsert("sh", "A", "sh1")));

    // The spy records only signals emitted after its creation, so it has to exist before the
    // switch.
    QSignalSpy changed(&manager, &DatabaseManager::databaseChanged);
    const QString next = *dataSourcePath("abc");
    await(manager.switchDatabase(next));
    QVERIFY(old->isClosed());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(manager.path(), next);
    QCOMPARE(manager.database()->path(), next);
    QCOMPARE(await(manager.database()->run(StockOps::getAllStockItems)).size(), 0);
    QVERIFY(!dbtest::failure(old->run(StockOps::getAllStockItems)).isEmpty());
}

void TestDatabaseManager::fileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName"); // "" when refused

    QTest::addRow("plain") << "abc"
                           << "vantora_abc.db";
    QTest::addRow("chinese and spaces") << "我的 数据"
                                        << "vantora_我的 数据.db";
    QTest::addRow("one dot") << "v1.2"
                             << "vantora_v1.2.db";
    QTest::addRow("empty") << ""
                           << "";
    QTest::addRow("slash") << "../x"
                           << "";
    QTest::addRow("backslash") << "a\\b"
                               << "";
    QTest::addRow("parent") << ".."
                            << "";
    QTest::addRow("absolute") << "/etc/passwd"
                              << "";
    QTest::addRow("newline") << "a\nb"
                             << "";
    // Built from a QChar because a "\0" literal would end at once and merely repeat the empty row.
    QTest::addRow("nul") << QString(QChar(0)) << "";
}

// A refused name gives an empty optional, which value_or turns into the "" of the table.
// dataSourcePath() must refuse exactly the same names.
void TestDatabaseManager::fileNames() {
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QCOMPARE(dataSourceFileName(name).value_or(QString()), fileName);
    if (!fileName.isEmpty())
        QCOMPARE(*dataSourcePath(name, "/d"), "/d/" + fileName);
    else
        QCOMPARE(dataSourcePath(name, "/d"), std::nullopt);

    QCOMPARE(dataSourceNameFromFileName("vantora_abc.db"), "abc");
    QCOMPARE(dataSourceNameFromFileName("old.db"), "old");
    // The "vantora_" text is dropped even in the middle of a name, and only the final ".db" goes:
    // "x_" and "a.v2" remain.
    QCOMPARE(dataSourceNameFromFileName("x_vantora_a.v2.db"), "x_a.v2");
    // An imported file keeps its own name, without the prefix, but a name that climbs out of the
    // folder is refused.
    QCOMPARE(importedFilePath("old.db", "/d"), std::optional<QString>("/d/old.db"));
    QCOMPARE(importedFilePath("../old.db", "/d"), std::nullopt);
}

// The key-value box and its copy are both lost: the data sources on disk are listed again and the
// one written last is opened, and the user is told.
void TestDatabaseManager::lostBoxRebuildsTheListFromTheFiles() {
    const QDir dir(appDataDir());
    // A leftover file would be listed too and break the expected count of 3.
    for (const QString& left : dir.entryList({"vantora_*.db"}, QDir::Files))
        QVERIFY(QFile::remove(dir.filePath(left))); // from the tests before
    const QDateTime now = QDateTime::currentDateTime();
    // Ages are in days relative to one shared time, so newest first gives big, mid, old, which
    // differs from the order of creation.
    const QList<std::pair<QString, int>> files{
        {"vantora_old.db", -3}, {"vantora_big.db", -1}, {"vantora_mid.db", -2}};
    for (const auto& [name, age] : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(now.addDays(age), QFileDevice::FileModificationTime));
    }
    // The box must be gone before its files are overwritten, or a late save could replace the
    // damaged content with good data.
    m_cache->flush();
    m_cache.reset();
    // Both files are damaged, since a readable copy would leave something to recover from.
    for (const QString& box : {QString("lx_cache.cbor"), QString("lx_cache.cbor.bak")}) {
        QFile file(dir.filePath(box));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xa2\x61");
    }
    auto* cache = reopenCache();
    QCOMPARE(cache->recovery(), LxCache::Recovery::Lost);

    DatabaseManager manager;
    manager.init(m_cache.get());
    QCOMPARE(manager.path(), dir.filePath("vantora_big.db"));
    const auto restore = manager.boxRestore();
    QCOMPARE(restore.kind, DatabaseManager::BoxRestore::Kind::Rebuilt);
    QCOMPARE(restore.selected, "big");
    QCOMPARE(restore.sources, 3);
    // The rebuilt choice is also written back into the box, which the second start below relies
    // on.
    QCOMPARE(cache->getString(kSelectedDateSourceKey), "big");
    const QVariantList list = *cache->getList(kDateSourceListKey);
    QStringList names;
    for (const QVariant& entry : list)
        names << entry.toMap().value("name").toString();
    QCOMPARE(names, (QStringList{"big", "mid", "old"}));

    // English is set only while the message is built. It is reset before the check because a
    // failing QVERIFY2 returns at once and would leave later tests in English.
    setCurrentLanguage("en_US");
    const QString message = DatabaseManager::boxRestoreMessage(restore);
    setCurrentLanguage("zh_CN");
    QVERIFY2(message.contains("3 data-source files") && message.contains("\"big\""),
             qPrintable(message));
    // The newest file may not be the one the user worked in: the others are offered.
    QStringList offered;
    for (const QVariant& entry : manager.startNotice().others)
        offered << entry.toMap().value("name").toString();
    QCOMPARE(offered, (QStringList{"mid", "old"}));

    // The next start finds the rebuilt list in a sound box.
    cache->flush();
    // The old pointer dies with the reopened box, so the variable must take the new one.
    cache = reopenCache();
    QCOMPARE(cache->recovery(), LxCache::Recovery::None);
    DatabaseManager again;
    again.init(m_cache.get());
    QCOMPARE(again.path(), dir.filePath("vantora_big.db"));
    QCOMPARE(again.boxRestore().kind, DatabaseManager::BoxRestore::Kind::None);
    for (const auto& file : files)
        QFile::remove(dir.filePath(file.first));
}

// Lets the enum be used as a test data column and by QFETCH. It has to stand at namespace scope,
// ahead of that use.
Q_DECLARE_METATYPE(DatabaseManager::Fallback::Reason)

void TestDatabaseManager::damagedSelectionIsTold_data() {
    using Reason = DatabaseManager::Fallback::Reason;
    // The columns are QVariant so that rows can store values of the wrong type, such as a number
    // for the selected name.
    QTest::addColumn<QVariant>("selected"); // invalid: not stored
    QTest::addColumn<QVariant>("list");     // invalid: not stored
    QTest::addColumn<Reason>("reason");

    const QString dir = appDataDir();
    const QString abcPath = QDir(dir).filePath("vantora_abc.db");
    const QVariantMap other{{"name", "other"}, {"path", QDir(dir).filePath("vantora_other.db")}};
    // Keeps a sound "other" entry ahead of the "abc" entry under test, so one bad entry is seen
    // next to a good one.
    const auto with = [&](const QVariant& abcPathValue) {
        return QVariant(QVariantList{other, QVariantMap{{"name", "abc"}, {"path", abcPathValue}}});
    };
    // Sound: nothing to tell.
    QTest::addRow("sound selection") << QVariant("abc") << with(abcPath) << Reason::None;
    QTest::addRow("nothing selected") << QVariant() << with(abcPath) << Reason::None;
    // Damaged: the default file opens and the user is told.
    QTest::addRow("name not in the list") << QVariant("zzz") << with(abcPath) << Reason::NotListed;
    QTest::addRow("no list") << QVariant("abc") << QVariant() << Reason::NotListed;
    QTest::addRow("entry without a path")
        << QVariant("abc") << QVariant(QVariantList{other, QVariantMap{{"name", "abc"}}})
        << Reason::NoPath;
    QTest::addRow("selection not a text")
        << QVariant(qint64(7)) << with(abcPath) << Reason::Unreadable;
    QTest::addRow("list not a list") << QVariant("abc") << QVariant("abc") << Reason::Unreadable;
    QTest::addRow("entry not a map")
        << QVariant("abc") << QVariant(QVariantList{other, QVariant("abc")}) << Reason::Unreadable;
    // A name of the wrong type counts as Unreadable, not as NotListed, although "abc" is not found
    // in either case.
    QTest::addRow("name not a text")
        << QVariant("abc")
        << QVariant(QVariantList{other, QVariantMap{{"name", qint64(1)}, {"path", abcPath}}})
        << Reason::Unreadable;
    QTest::addRow("path not a text") << QVariant("abc") << with(qint64(5)) << Reason::Unreadable;
    QTest::addRow("path in another folder")
        << QVariant("abc") << with("/tmp/elsewhere/vantora_abc.db") << Reason::OutsideDataFolder;
    QTest::addRow("path climbing out with ..")
        << QVariant("abc") << with(dir + "/../vantora_abc.db") << Reason::OutsideDataFolder;
}

// A selection the box cannot give as stored opens the default file, and the user is told what
// is open instead and offered the other data sources.
void TestDatabaseManager::damagedSelectionIsTold() {
    using Reason = DatabaseManager::Fallback::Reason;
    QFETCH(QVariant, selected);
    QFETCH(QVariant, list);
    QFETCH(Reason, reason);
    const QDir dir(appDataDir());
    // Both files must exist on disk: in the row without a list, "other" can be offered only
    // because its file is there. Opening with WriteOnly also empties what an earlier row left.
    for (const char* file : {"vantora_abc.db", "vantora_other.db"}) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (selected.isValid())
        m_cache->set(kSelectedDateSourceKey, selected);
    if (list.isValid())
        m_cache->set(kDateSourceListKey, list);

    DatabaseManager manager;
    manager.init(m_cache.get());
    QCOMPARE(manager.fallback().reason, reason);
    const DatabaseManager::StartNotice notice = manager.startNotice();
    // Sound rows end here, as there is no notice and nothing is offered.
    if (reason == Reason::None) {
        QCOMPARE(notice.text, QString());
        return;
    }
    QCOMPARE(manager.path(), dir.filePath("stock_database.sqlite"));
    QVERIFY(!notice.text.isEmpty());
    // Only a selection stored as text can be quoted in the notice; the row that stores the number
    // 7 skips this.
    if (selected.typeId() == QMetaType::QString)
        QVERIFY2(notice.text.contains(selected.toString()), qPrintable(notice.text));
    QStringList offered;
    for (const QVariant& entry : notice.others)
        offered << entry.toMap().value("name").toString();
    QVERIFY2(offered.contains("other"), qPrintable(offered.join(',')));

    // Taking one of them selects it for the next start too.
    const QVariantMap chosen = notice.others.at(offered.indexOf("other")).toMap();
    await(manager.openOffered(chosen));
    QCOMPARE(manager.path(), dir.filePath("vantora_other.db"));
    // A second manager on the same box stands for the next start. Reason::None shows that the
    // damaged selection has been replaced by one that can be used.
    DatabaseManager again;
    again.init(m_cache.get());
    QCOMPARE(again.path(), dir.filePath("vantora_other.db"));
    QCOMPARE(again.fallback().reason, Reason::None);
    QCOMPARE(again.startNotice().text, QString());
}

// A data folder copied elsewhere keeps paths to the old place in its list: none of them opens,
// so the files that are in the folder are offered; with no file to offer, no offer is made.
void TestDatabaseManager::copiedFolderOffersItsFiles() {
    // The first half needs a folder with no data-source files, or those would be offered.
    QDir dir(appDataDir());
    for (const QString& left : dir.entryList({QStringLiteral("vantora_*.db")}, QDir::Files))
        QVERIFY(dir.remove(left));
    const QVariantList elsewhere{
        QVariantMap{{"name", "abc"}, {"path", "/tmp/old-place/vantora_abc.db"}},
        QVariantMap{{"name", "other"}, {"path", "/tmp/old-place/vantora_other.db"}}};
    m_cache->set(kSelectedDateSourceKey, QStringLiteral("abc"));
    m_cache->set(kDateSourceListKey, elsewhere);
    // Taken from the translations, so the checks hold in whichever language is current.
    const QString offer = vantora::tr(QStringLiteral("storageSourceOffer"));
    {
        // The inner scope destroys this manager before the second one opens the same folder.
        DatabaseManager manager;
        manager.init(m_cache.get());
        const DatabaseManager::StartNotice notice = manager.startNotice();
        QVERIFY(!notice.text.isEmpty());
        QVERIFY(notice.others.isEmpty());
        QVERIFY2(!notice.text.contains(offer), qPrintable(notice.text));
    }
    QFile file(dir.filePath("vantora_abc.db"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DatabaseManager manager;
    manager.init(m_cache.get());
    const DatabaseManager::StartNotice notice = manager.startNotice();
    QStringList offered;
    // Paths are compared, not names: the stale list also has an "abc", so a name alone would not
    // show that the local file is meant.
    for (const QVariant& entry : notice.others)
        offered << entry.toMap().value("path").toString();
    QVERIFY2(offered.contains(dir.filePath("vantora_abc.db")), qPrintable(offered.join(',')));
    // The file already open must not be offered as an alternative to itself.
    QVERIFY2(!offered.contains(manager.path()), qPrintable(offered.join(',')));
    QVERIFY2(notice.text.endsWith(offer), qPrintable(notice.text));
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc include that follows is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDatabaseManager)
#include "tst_databasemanager.moc"
