/*
 * Checks a key-value box kept in memory and saved to a file with a backup copy: which kinds
 * survive a round trip, how containers are normalised, and how a damaged or missing file is
 * recovered. Each test gets its own data and config directories through environment variables set
 * before the cache is opened. Most tests write through open(), then call restart() to destroy the
 * cache and read the same files with a new one, which separates what is in memory from what was
 * really saved. A separate preference file holds the consent flag.
 */
#include "common/core/LxCache.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using vantora::LxCache;

class TestLxCache : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LxCache> m_cache; // opened from m_dir

    // The test's box, opened on first use.
    LxCache* open() {
        // Opening late lets a test put files in the directory first, as
        // damagedBoxIsKeptAsideAndStartsEmpty() does with its junk.
        if (!m_cache) {
            m_cache = std::make_unique<LxCache>();
            m_cache->init();
        }
        return m_cache.get();
    }
    // A new process over the same files: drop the box (after its saves) and open again.
    LxCache* restart() {
        // The old cache must be gone before the new one opens, so that its pending saves are in
        // the file that is read. Pointers from an earlier open() dangle after this; callers take
        // the returned one.
        m_cache.reset();
        return open();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Set before any cache exists in the test, so the box and the preferences land in the
        // temporary directory and not in the user's own.
        qputenv("VANTORA_DATA_DIR", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("VANTORA_CONFIG_DIR", m_dir->filePath(QStringLiteral("config")).toUtf8());
    }

    // Ends the cache while its directory still exists; the next init() replaces m_dir, which
    // deletes the files.
    void cleanup() { m_cache.reset(); }

    void kindsRoundTripThroughTheFile() {
        auto* cache = open();
        QVERIFY(cache->isOpen());
        const QVariantList sources{QVariantMap{{"name", "a"}, {"path", "/x/vantora_a.db"}}};
        cache->set("text", QStringLiteral("中文 text"));
        cache->set("emptyText", QString());
        cache->set("int", 3);
        // This is 2^53 + 1, which a double cannot hold: a detour through one would give
        // 9007199254740992 and fail the check after the restart.
        cache->set("bigInt", Q_INT64_C(9007199254740993));
        cache->set("wholeReal", 2.0);
        cache->set("real", 0.15);
        cache->set("bool", false);
        cache->set("list", QStringList{"kline_baidu", "jiankuan"});
        cache->set("sources", sources);

        cache = restart();
        QCOMPARE(cache->getString("text"), QStringLiteral("中文 text"));
        // QString equality treats null and empty text alike, so this pins the text as empty, not
        // which of the two comes back.
        QCOMPARE(cache->getString("emptyText"), QString());
        QCOMPARE(cache->getInt("int"), 3);
        QCOMPARE(cache->getInt("bigInt"), Q_INT64_C(9007199254740993));
        // A whole real stays a real: integer and real are different kinds.
        QCOMPARE(cache->get("wholeReal")->typeId(), QMetaType::Double);
        // An integer read of 2.0 gives nothing instead of 2, although the value is whole.
        QVERIFY(!cache->getInt("wholeReal"));
        QCOMPARE(cache->getDouble("real"), 0.15);
        QCOMPARE(cache->getBool("bool"), false);
        QCOMPARE(cache->getList("list"), (QVariantList{"kline_baidu", "jiankuan"}));
        QCOMPARE(cache->getList("sources"), sources);
        QVERIFY(!cache->get("absent"));
    }

    void readsAreNormalised_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");

        // Only the keys change to text; the values keep their kinds, as the integer 8 under the
        // key "7" shows in the nested case below.
        QTest::addRow("integer keys become text")
            << QVariant::fromValue(QMap<int, QString>{{1, "a"}, {20, "b"}})
            << QVariant(QVariantMap{{"1", "a"}, {"20", "b"}});
        QTest::addRow("hash with text keys becomes a map")
            << QVariant(QVariantHash{{"k", 1}}) << QVariant(QVariantMap{{"k", 1}});
        QTest::addRow("maps inside lists")
            << QVariant(QVariantList{QVariant::fromValue(QMap<int, bool>{{1, true}}), 5})
            << QVariant(QVariantList{QVariantMap{{"1", true}}, 5});
        // Three levels deep, so normalising only the outer container, or only one level below it,
        // would fail here.
        QTest::addRow("lists inside maps inside lists")
            << QVariant(QVariantList{
                   QVariantMap{{"inner", QVariant::fromValue(QList<QMap<int, int>>{{{7, 8}}})}}})
            << QVariant(QVariantList{QVariantMap{{"inner", QVariantList{QVariantMap{{"7", 8}}}}}});
        QTest::addRow("typed list becomes a plain list")
            << QVariant::fromValue(QList<int>{1, 2}) << QVariant(QVariantList{1, 2});
        QTest::addRow("JSON object") << QVariant(QJsonObject{{"a", QJsonArray{1, "x"}}})
                                     << QVariant(QVariantMap{{"a", QVariantList{1, "x"}}});
        QTest::addRow("plain text untouched") << QVariant("abc") << QVariant("abc");
    }

    void readsAreNormalised() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        auto* cache = open();
        cache->set("k", stored);
        // Both reads must agree; otherwise a value would change its type merely because the app
        // was restarted.
        QCOMPARE(*cache->get("k"), expected); // right after the write, from memory
        cache = restart();
        QCOMPARE(*cache->get("k"), expected); // and from the file
    }

    void typedReadsRefuseOtherKinds() {
        auto* cache = open();
        cache->set("text", "5");
        cache->set("int", 5);
        // The text "5" is not parsed into a number, and the integer 5 is not taken as true. A read
        // of the wrong kind gives an empty result.
        QVERIFY(!cache->getInt("text"));
        QVERIFY(!cache->getBool("int"));
        QVERIFY(!cache->getMap("text"));
        QCOMPARE(cache->getDouble("int"), 5.0); // a real read accepts an integer
    }

    void latestWriteWinsAfterManyQuickWrites() {
        auto* cache = open();
        for (int i = 0; i < 500; ++i) {
            cache->set("counter", i);
            QCOMPARE(cache->getInt("counter"), i);
        }
        // Removing a key that was never set must do no harm.
        cache->remove("never");
        cache->set("gone", 1);
        cache->remove("gone");
        cache = restart();
        // The last of 500 writes, numbered from 0, is 499. If saves were lost or finished out of
        // order, an older number would come back here.
        QCOMPARE(cache->getInt("counter"), 499);
        QVERIFY(!cache->get("gone"));
        // Hidden files are listed too, so a temporary file with a leading dot would show up. The
        // default sorting by name makes the order of the expected list fixed.
        const QStringList leftovers =
            QDir(m_dir->filePath("data")).entryList(QDir::Files | QDir::Hidden);
        // The box and its copy, no temporary files left behind.
        QCOMPARE(leftovers, (QStringList{"lx_cache.cbor", "lx_cache.cbor.bak"}));
    }

    // The data-source list lives in the box: a box cut short by the disk or another program must
    // not lose the user's chosen database, order or filters.
    void damagedBoxComesBackFromItsCopy_data() {
        QTest::addColumn<int>("cut"); // bytes cut off the end; -1 removes the box
        QTest::addRow("seven bytes cut") << 7;
        // Larger than the file, so size minus cut is negative and the test clamps it to a length
        // of 0.
        QTest::addRow("cut to nothing") << 0x7fffffff;
        QTest::addRow("box removed") << -1;
    }

    void damagedBoxComesBackFromItsCopy() {
        QFETCH(int, cut);
        const QVariantList sources{
            QVariantMap{{"name", "big"}, {"path", m_dir->filePath("data/vantora_big.db")}}};
        auto* cache = open();
        cache->set("dateSourceListKey", sources);
        cache->set("selectedDateSourceKey", QStringLiteral("big"));
        cache->set("homestockSelectedSortIndexKeyV2", 3);
        // Brings the box and its copy to disk before the box is damaged; without it, there might
        // be no complete copy to restore from.
        cache->flush();

        const QString box = cache->boxPath();
        QFile file(box);
        if (cut < 0) {
            QVERIFY(file.remove());
        } else {
            const qint64 size = file.size();
            QVERIFY(file.resize(qMax<qint64>(0, size - cut)));
            // Expected only when a file is left to be found damaged; a removed box gives no such
            // warning. An announced message that never arrives fails the test, so this is a check
            // as well.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is damaged; kept a copy"));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("restored from"));
        // The old cache is destroyed after the damage was done. It has nothing left to save, and a
        // new save here would repair the box and hide the recovery under test.
        cache = restart();
        QCOMPARE(cache->recovery(), LxCache::Recovery::FromBackup);
        QCOMPARE(cache->getString("selectedDateSourceKey"), QStringLiteral("big"));
        QCOMPARE(cache->getList("dateSourceListKey"), sources);
        QCOMPARE(cache->getInt("homestockSelectedSortIndexKeyV2"), 3);

        // The box itself is whole again without any further change.
        cache = restart();
        // None shows that the first recovery already wrote the box back; if the data were held
        // only in memory, this start would need the copy again.
        QCOMPARE(cache->recovery(), LxCache::Recovery::None);
        QCOMPARE(cache->getString("selectedDateSourceKey"), QStringLiteral("big"));
    }

    void damagedBoxIsKeptAsideAndStartsEmpty() {
        QDir().mkpath(m_dir->filePath("data"));
        const QString box = m_dir->filePath("data/lx_cache.cbor");
        // The literal is split because a hex escape takes in as many hex digits as follow: joined
        // up, the letter a would become part of the escape before it.
        const QByteArray junk("\xa1\x61"
                              "a\xff not cbor at all");
        {
            // The inner scope closes the file, so its bytes are written out before it is copied.
            QFile f(box);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(junk);
        }
        // A copy that is damaged too cannot help.
        QVERIFY(QFile::copy(box, box + ".bak"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged"));
        auto* cache = open();
        QVERIFY(cache->isOpen());
        QCOMPARE(cache->recovery(), LxCache::Recovery::Lost);
        QVERIFY(!cache->get("a"));
        const QStringList aside =
            QDir(m_dir->filePath("data")).entryList({"lx_cache.cbor.broken-*"}, QDir::Files);
        // The pattern does not match the copy's own aside file, which has .bak before .broken, so
        // each is counted by itself.
        QCOMPARE(aside.size(), 1);
        QCOMPARE(QDir(m_dir->filePath("data")).entryList({"lx_cache.cbor.bak.broken-*"}).size(), 1);
        QFile copy(m_dir->filePath("data/" + aside.first()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The bytes set aside must equal the damaged ones, so that nothing is lost to a later
        // rescue by hand.
        QCOMPARE(copy.readAll(), junk);

        cache->set("a", 1); // the box works again and replaces the damaged file
        cache = restart();
        QCOMPARE(cache->getInt("a"), 1);
    }

    void beforeTheBoxOpensReadsAreEmptyAndWritesDropped() {
        open()->set("k", "stored");
        // Destroying the first cache saves "stored", which the unopened one below must neither see
        // nor overwrite.
        m_cache.reset();
        m_cache = std::make_unique<LxCache>(); // not opened yet
        auto* cache = m_cache.get();
        QVERIFY(!cache->isOpen());
        QVERIFY(!cache->get("k"));
        // Dropped rather than queued: if it were applied by init(), the read below would give this
        // value.
        cache->set("k", "dropped");
        cache->init();
        QVERIFY(cache->isOpen());
        QCOMPARE(cache->getString("k"), QStringLiteral("stored"));
        cache->init(); // opening again changes nothing
        QCOMPARE(cache->getString("k"), QStringLiteral("stored"));
    }

    void consentFlagLivesInThePreferenceStore() {
        auto* cache = open();
        QVERIFY(!cache->getSP());
        cache->setSPBool();
        QCOMPARE(cache->getSP(), true);
        cache = restart();
        QCOMPARE(cache->getSP(), true);
        QVERIFY(!cache->get("has_agreed_privacy_policy")); // not in the box
        // Reads the preference file directly, which shows where the flag was saved and not just
        // that the cache remembers it.
        QSettings prefs(m_dir->filePath("config/preferences.ini"), QSettings::IniFormat);
        QCOMPARE(prefs.value("has_agreed_privacy_policy").toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestLxCache)
#include "tst_lxcache.moc"
