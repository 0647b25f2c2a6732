// The database manager: which file init() opens, the switch, and the file-name rules of data
// sources.

#include "DbTestSupport.h"

#include "common/core/LxCache.h"
#include "common/database/DataSourceFiles.h"
#include "common/database/DatabaseManager.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantora;
using dbtest::await;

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

private:
    QTemporaryDir m_home;
};

void TestDatabaseManager::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("VANTORA_DATA_DIR", m_home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    qputenv("XDG_CACHE_HOME", m_home.filePath("cache").toUtf8());
    QDir().mkpath(m_home.filePath("data"));
    LxCache::preInit();
}

void TestDatabaseManager::cleanup() {
    LxCache::getInstance()->remove(kSelectedDateSourceKey);
    LxCache::getInstance()->remove(kDateSourceListKey);
}

void TestDatabaseManager::initOpensSelectedSource_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QString>("expectedFile");

    const QVariantMap abc{{"name", "abc"}, {"path", "/x/vantora_abc.db"}};
    const QVariantMap other{{"name", "other"}, {"path", "/x/vantora_other.db"}};
    QTest::addRow("nothing selected") << QString() << QVariantList{abc} << "stock_database.sqlite";
    QTest::addRow("selected and listed")
        << "abc" << QVariantList{other, abc} << "/x/vantora_abc.db";
    QTest::addRow("selected but not listed")
        << "zzz" << QVariantList{abc} << "stock_database.sqlite";
    QTest::addRow("no list") << "abc" << QVariantList() << "stock_database.sqlite";
    QTest::addRow("entry without a path")
        << "abc" << QVariantList{QVariantMap{{"name", "abc"}}} << "stock_database.sqlite";
    QTest::addRow("names compare exactly") << "ABC" << QVariantList{abc} << "stock_database.sqlite";
}

void TestDatabaseManager::initOpensSelectedSource() {
    QFETCH(QString, selected);
    QFETCH(QVariantList, list);
    QFETCH(QString, expectedFile);
    if (!selected.isEmpty())
        LxCache::getInstance()->set(kSelectedDateSourceKey, selected);
    if (!list.isEmpty())
        LxCache::getInstance()->set(kDateSourceListKey, list);

    DatabaseManager manager;
    manager.init();
    const QString expected =
        expectedFile.startsWith('/') ? expectedFile : QDir(appDataDir()).filePath(expectedFile);
    QCOMPARE(manager.path(), expected);
    QCOMPARE(manager.database()->path(), expected);
}

void TestDatabaseManager::notInitializedAndSwitch() {
    DatabaseManager manager;
    try {
        manager.database();
        QFAIL("expected a failure");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), "Database not initialized");
    }
    manager.init();
    auto old = manager.database();
    await(old->addStock(stockItemsInsert("sh", "A", "sh1")));

    QSignalSpy changed(&manager, &DatabaseManager::databaseChanged);
    const QString next = *dataSourcePath("abc");
    await(manager.switchDatabase(next));
    QVERIFY(old->isClosed());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(manager.path(), next);
    QCOMPARE(manager.database()->path(), next);
    QCOMPARE(await(manager.database()->getAllStockItems()).size(), 0);
    QVERIFY(!dbtest::failure(old->getAllStockItems()).isEmpty());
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
    QTest::addRow("nul") << QString(QChar(0)) << "";
}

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
    QCOMPARE(dataSourceNameFromFileName("x_vantora_a.v2.db"), "x_a.v2");
    QCOMPARE(importedFilePath("old.db", "/d"), std::optional<QString>("/d/old.db"));
    QCOMPARE(importedFilePath("../old.db", "/d"), std::nullopt);
}

QTEST_GUILESS_MAIN(TestDatabaseManager)
#include "tst_databasemanager.moc"
