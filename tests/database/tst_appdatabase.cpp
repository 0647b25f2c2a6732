// Data access against real temporary files: list orders, write semantics, tag joins, the daily
// message check, refusals, long id lists, ordering and atomicity of the worker.

#include "DbTestSupport.h"

#include "common/core/Clock.h"
#include "common/database/AppDatabase.h"
#include "common/database/ExtraState.h"
#include "common/database/MessageOps.h"
#include "common/database/NoteOps.h"
#include "common/database/StockOps.h"
#include "common/database/TradeOps.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace vantora;
using dbtest::await;
using dbtest::failure;

namespace {
// The text carries no offset, so it is read as local time and the instant depends on the time zone
// of the process.
QDateTime at(const QString& local) {
    return QDateTime::fromString(local, Qt::ISODate);
}

// Keeps the order of the rows, so comparing the result checks sorting as well as membership.
QList<qint64> ids(const QList<StockItem>& rows) {
    QList<qint64> out;
    for (const auto& r : rows)
        out << r.id;
    return out;
}
} // namespace

// QtTest calls init before and cleanup after each test function, and again for each data row.
// Every run therefore starts with an empty file, and the tests count on ids starting at 1.
class TestAppDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newFileIsCreatedOnFirstUse();
    void stockListOrders_data();
    void stockListOrders();
    void tradesOrderNullDatesLast();
    void replaceResetsDefaultedColumns();
    void writesByCodeAndById();
    void insertOrUpdate();
    void tagJoinsAndLinks();
    void noteSideState();
    void hasMessageTodayAtMidnight_data();
    void hasMessageTodayAtMidnight();
    void messages();
    void missingRequiredColumnIsRefusedBeforeSql();
    void longIdLists();
    void unawaitedWriteIsSeenByLaterRead();
    void batchesAreAllOrNothing();
    void dateTimesStoreWholeSeconds();
    void readTimesKnowTheirInstantAcrossDaylightSaving();
    void closedOrBadFilesFail();

private:
    QString dbPath() const { return m_dir->filePath("t.sqlite"); }
    // Waits for the insert and returns the new row's id. Columns not set in rest are left to the
    // insert's own handling, and the name is the code with an "N" in front.
    qint64 addStock(const QString& code, StockItemsCompanion rest = {}) {
        return await(m_db->run(StockOps::addStock, stockItemsInsert("sh", "N" + code, code, rest)));
    }

    // Declared before the database because members are destroyed in reverse order: the connection
    // has to go before the directory holding its file is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
};

void TestAppDatabase::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<AppDatabase>(dbPath());
}

// Runs even when a failed QCOMPARE has left the test early, so the pinned clock is taken back here
// and cannot leak into the next test.
void TestAppDatabase::cleanup() {
    m_db.reset();
    clock::setNowForTesting({});
}

void TestAppDatabase::newFileIsCreatedOnFirstUse() {
    // The constructor in init has already run, so this shows that constructing the object leaves
    // the disk untouched. The file appears with the first run below.
    QVERIFY(!QFile::exists(dbPath()));
    const auto tags = await(m_db->run(StockOps::getStockItemTags));
    QStringList names;
    for (const auto& t : tags) {
        names << t.name;
        // Ids count from 1 and sort orders from 0: the first tag has id 1 and order 0, the fifth
        // id 5 and order 4.
        QCOMPARE(t.sortOrder, t.id - 1);
    }
    QCOMPARE(names, QStringList({"短期", "中期", "长期", "买", "卖"}));
    const auto noteTags = await(m_db->run(NoteOps::getNoteItemTags));
    // Unlike the stock tags, the three seeded note tags all share sort order 0.
    QCOMPARE(noteTags.size(), 3);
    for (const auto& t : noteTags)
        QCOMPARE(t.sortOrder, 0);
    // The worker's connection is closed first, so the raw connection below inspects a finished
    // file that nobody else holds open.
    await(m_db->close());

    SQLite::Database raw(dbPath().toStdString());
    // These numbers pin the schema. Adding a table or column, or raising the version, means
    // changing them here too. The name filter leaves out SQLite's own internal tables.
    QCOMPARE(dbtest::scalar(raw, "PRAGMA user_version"), 13);
    QCOMPARE(dbtest::scalar(raw, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name NOT LIKE 'sqlite_%'"),
             9);
    QCOMPARE(dbtest::scalar(raw, "SELECT COUNT(*) FROM pragma_table_info('stock_items')"), 36);
    QCOMPARE(dbtest::scalar(raw, "SELECT COUNT(*) FROM pragma_table_info('stock_trades')"), 15);
}

// Five stocks; the flags and the three time columns decide each list's order.
void TestAppDatabase::stockListOrders_data() {
    QTest::addColumn<int>("list"); // 0 home, 1 held, 2 collected, 3 deleted
    QTest::addColumn<bool>("byMeet");
    QTest::addColumn<bool>("byNear");
    QTest::addColumn<QList<qint64>>("expected");

    // Stock 1 pinned and old; 2..5 unpinned. update_at: 2 newest, then 3, 4, 5 (5 deleted,
    // collected and held). Meet times: 4 newest; near times: 3 newest.
    QTest::addRow("home by edit time, pinned first")
        << 0 << false << false << QList<qint64>{1, 2, 3, 4};
    // Stock 1 has the oldest time in all three columns and still leads, so pinning outranks each
    // sort. Behind it the meet times are day 9 for stock 4, day 1 for stock 2 and day 0 for stock
    // 3.
    QTest::addRow("home by meet time") << 0 << true << false << QList<qint64>{1, 4, 2, 3};
    // With both flags set the expected list equals the one by meet time; the near times would have
    // given 1, 3, 2, 4.
    QTest::addRow("meet wins over near") << 0 << true << true << QList<qint64>{1, 4, 2, 3};
    QTest::addRow("home by near time") << 0 << false << true << QList<qint64>{1, 3, 2, 4};
    // Stocks 2, 4 and 5 are held, but 5 is deleted. Of the rest, 2 was edited on day 4 and 4 on
    // day 2.
    QTest::addRow("held, never deleted") << 1 << false << false << QList<qint64>{2, 4};
    QTest::addRow("collected, never deleted") << 2 << false << false << QList<qint64>{3};
    QTest::addRow("deleted, even when held or collected")
        << 3 << false << false << QList<qint64>{5};
}

void TestAppDatabase::stockListOrders() {
    QFETCH(int, list);
    QFETCH(bool, byMeet);
    QFETCH(bool, byNear);
    QFETCH(QList<qint64>, expected);

    const QDateTime base = at("2024-03-01T10:00:00");
    auto t = [&](int days) { return base.addDays(days); };
    // The insert order fixes the ids: "s1" becomes 1 and "s5" becomes 5, which the expected lists
    // rely on.
    addStock(
        "s1",
        {.updateAt = t(-100), .opTop = true, .cMeetUpdateAt = t(-100), .cNearUpdateAt = t(-100)});
    addStock("s2", {.updateAt = t(4), .opBuy = true, .cMeetUpdateAt = t(1), .cNearUpdateAt = t(1)});
    addStock("s3",
             {.updateAt = t(3), .opCollect = true, .cMeetUpdateAt = t(0), .cNearUpdateAt = t(9)});
    addStock("s4", {.updateAt = t(2), .opBuy = true, .cMeetUpdateAt = t(9), .cNearUpdateAt = t(0)});
    // Pinned and with the newest edit time, this stock would lead the home list if the filter on
    // deleted rows were lost, so a missing filter cannot go unnoticed.
    addStock("s5",
             {.updateAt = t(9), .opTop = true, .opCollect = true, .opDelete = true, .opBuy = true});

    QList<StockItem> rows;
    // Only the query differs between the cases; the two sort flags go to each of them in the same
    // way. The default case is list 3, the deleted stocks.
    switch (list) {
    case 0:
        rows = await(m_db->run(StockOps::getStockItemsOnHome, byMeet, byNear));
        break;
    case 1:
        rows = await(m_db->run(StockOps::getStockItemsOnHomeWithBuy, byMeet, byNear));
        break;
    case 2:
        rows = await(m_db->run(StockOps::getStockItemsOnHomeWithCollect, byMeet, byNear));
        break;
    default:
        rows = await(m_db->run(StockOps::getStockItemsOnHomeWithDelete, byMeet, byNear));
        break;
    }
    QCOMPARE(ids(rows), expected);
}

// Trades sort by trade date, newest first, then by creation time, newest first, with undated ones
// at the end. The rows are inserted in a mixed order so that insertion order cannot pass for the
// right one.
void TestAppDatabase::tradesOrderNullDatesLast() {
    const qint64 s = addStock("s1");
    auto add = [&](std::optional<QDateTime> date, const QDateTime& created) {
        return await(m_db->run(TradeOps::addStockTrade, stockTradesInsert(s, 0,
                                                                          {.createdAt = created,
                                                                           .price = QString("1"),
                                                                           .shares = QString("2"),
                                                                           .tradeDate = date})));
    };
    const QDateTime day1 = at("2024-01-01T00:00:00"), day2 = at("2024-02-01T00:00:00");
    const qint64 undated = add(std::nullopt, at("2024-05-01T00:00:00"));
    const qint64 oldOnDay1 = add(day1, at("2024-01-01T09:00:00"));
    const qint64 onDay2 = add(day2, at("2024-02-01T09:00:00"));
    const qint64 newOnDay1 = add(day1, at("2024-01-01T10:00:00"));
    // No stock with id s + 1 exists, yet the trade is accepted. It has no trade date either, and
    // its creation time defaults to the present, which puts it ahead of the undated trade created
    // in May 2024.
    const qint64 otherStock =
        await(m_db->run(TradeOps::addStockTrade, stockTradesInsert(s + 1, 1)));

    auto order = [](const QList<StockTrade>& rows) {
        QList<qint64> out;
        for (const auto& r : rows)
            out << r.id;
        return out;
    };
    QCOMPARE(order(await(m_db->run(TradeOps::getAllStockTrades))),
             QList<qint64>({onDay2, newOnDay1, oldOnDay1, otherStock, undated}));
    QCOMPARE(order(await(m_db->run(TradeOps::getStockTradesByStockId, s))),
             QList<qint64>({onDay2, newOnDay1, oldOnDay1, undated}));

    // An edit stamps created_at with now (ahead of its same-day sibling) and keeps price/shares.
    QVERIFY(await(m_db->run(TradeOps::updateStockTrade, {.id = oldOnDay1,
                                                         .stockId = s,
                                                         .tradeType = 1,
                                                         .remark = QString("edited"),
                                                         .tradeDate = day1})));
    const auto rows = await(m_db->run(TradeOps::getStockTradesByStockId, s));
    QCOMPARE(order(rows), QList<qint64>({onDay2, oldOnDay1, newOnDay1, undated}));
    // Price and shares were left out of the edit and have no default, so the stored values remain,
    // while the trade type changes from 0 to 1.
    QCOMPARE(rows[1].price, std::optional<QString>("1"));
    QCOMPARE(rows[1].shares, std::optional<QString>("2"));
    QCOMPARE(rows[1].tradeType, 1);
    // The clock is not pinned in this test, so the stamp can only be checked against a lower
    // bound.
    QVERIFY(rows[1].updateAt > at("2024-05-01T00:00:00"));
}

void TestAppDatabase::replaceResetsDefaultedColumns() {
    const QDateTime old = at("2020-01-01T08:00:00");
    const qint64 id = addStock("s1", {.createdAt = old,
                                      .updateAt = old,
                                      .alias = QString("a"),
                                      .opTop = true,
                                      .rHoldStatus = 2,
                                      .cPriceCondition = 4});
    // A full record writes every column as it holds it.
    StockItem stock = *await(m_db->run(StockOps::getStockItem, "s1"));
    // The copy keeps what it does not name, such as the price condition 4 and the 2020 times. The
    // write has to store those as they are, without a fresh update time.
    const StockItem flipped = stock.copyWith(
        {.alias = std::nullopt, .opTop = false, .opCollect = true, .rHoldStatus = 3});
    QVERIFY(await(m_db->run(StockOps::updateStockWithOp, flipped)));
    QCOMPARE(*await(m_db->run(StockOps::getStockItem, "s1")), flipped);

    // A change set resets the columns with defaults that it leaves out and keeps the others.
    const qint64 note =
        await(m_db->run(NoteOps::addNote, noteItemsInsert("n", {.createdAt = old})));
    const qint64 asset =
        await(m_db->run(NoteOps::addNoteAsset, noteAssetsInsert(note, "a",
                                                                {.createdAt = old,
                                                                 .updateAt = old,
                                                                 .buyAmount = QString("1"),
                                                                 .sellAmount = QString("2")})));
    QVERIFY(
        await(m_db->run(NoteOps::updateNoteAsset,
                        {.id = asset, .noteId = note, .name = "b", .buyAmount = QString("3")})));
    // value(0) yields a default-made asset if the list is empty, so a lost row shows up as a
    // failed comparison and not as an access out of range.
    const NoteAsset a = await(m_db->run(NoteOps::getNoteAssetsByNoteId, note)).value(0);
    QCOMPARE(a.name, "b");
    QCOMPARE(a.buyAmount, std::optional<QString>("3"));
    QCOMPARE(a.sellAmount, std::optional<QString>("2")); // no default: kept
    // The row began with 2020 in both time columns. Neither was in the change set, so both went
    // back to their default, the present.
    QVERIFY(a.createdAt > old);
    QVERIFY(a.updateAt > old);
    // No asset has id 999: the replace reports false and does not insert a row.
    QVERIFY(!await(m_db->run(NoteOps::updateNoteAsset, {.id = 999, .noteId = note, .name = "x"})));
    Q_UNUSED(id);
}

void TestAppDatabase::writesByCodeAndById() {
    const QDateTime pinned = at("2024-06-01T12:00:00");
    // Fixes the time so that a stamped update_at can be compared for equality.
    clock::setNowForTesting([&] { return pinned; });
    const qint64 id =
        addStock("s1", {.updateAt = at("2020-01-01T00:00:00"), .pPriceBuy = QString("9")});
    addStock("s2");
    // updateStock writes only the given fields, on the row with that code.
    QCOMPARE(
        await(m_db->run(StockOps::updateStock,
                        {.code = "s1", .currentPrice = QString("10.5"), .cPriceCondition = 5})),
        1);
    StockItem s = *await(m_db->run(StockOps::getStockItem, "s1"));
    QCOMPARE(s.currentPrice, std::optional<QString>("10.5"));
    QCOMPARE(s.pPriceBuy, std::optional<QString>("9"));
    // The clock stands at 2024 but the row still says 2020: updateStock does not stamp the time by
    // itself. The calls for a single column below are the contrast, after which update_at equals
    // the pinned time.
    QCOMPARE(s.updateAt, at("2020-01-01T00:00:00"));
    // An unknown code matches no row, which is reported as 0 and not as a failure. Nothing is
    // inserted for it.
    QCOMPARE(
        await(m_db->run(StockOps::updateStock, {.code = "nope", .currentPrice = QString("1")})), 0);
    // The code alone changes nothing and still counts the rows it names.
    QCOMPARE(await(m_db->run(StockOps::updateStock, {.code = "s2"})), 1);

    QCOMPARE(await(m_db->run(StockOps::updateStockRNote, id, QString("{\"ops\":[]}"))), 1);
    QCOMPARE(await(m_db->run(StockOps::updateStockAlias, id, std::nullopt)), 1);
    s = *await(m_db->run(StockOps::getStockItem, "s1"));
    QCOMPARE(s.rNote, std::optional<QString>("{\"ops\":[]}"));
    QCOMPARE(s.alias, std::nullopt);
    QCOMPARE(s.updateAt, pinned);

    QCOMPARE(await(m_db->run(StockOps::deleteStock, s)), 1);
    // A missing stock reads as std::nullopt. Callers that dereference the result directly, as
    // other lines here do, rely on the row being there.
    QCOMPARE(await(m_db->run(StockOps::getStockItem, "s1")), std::nullopt);
    QCOMPARE(await(m_db->run(StockOps::getAllStockItems)).size(), 1);

    // Two rows with one code make the single-row read fail.
    addStock("s2");
    // The second insert of "s2" went through, so codes are not unique in the table. The read
    // refuses to pick one of the rows and fails.
    QVERIFY(failure(m_db->run(StockOps::getStockItem, "s2")).contains("more than one row"));
}

void TestAppDatabase::insertOrUpdate() {
    const QDateTime pinned = at("2024-06-01T12:00:00");
    clock::setNowForTesting([&] { return pinned; });
    const qint64 id =
        addStock("s1", {.updateAt = at("2020-01-01T00:00:00"), .rNote = QString("keep")});
    // With an id: updates the given fields and stamps update_at.
    await(m_db->run(StockOps::addStockOnConflictUpdate,
                    stockItemsInsert("sz", "New", "s1", {.id = id, .alias = QString("x")})));
    // The row is found by its id, and the required fields given with it are written too: the
    // market goes from "sh" to "sz".
    StockItem s = *await(m_db->run(StockOps::getStockItem, "s1"));
    QCOMPARE(s.marketType, "sz");
    QCOMPARE(s.alias, std::optional<QString>("x"));
    // The note was left out and survives. This is the difference from a replace, which would put
    // left-out columns with defaults back to them.
    QCOMPARE(s.rNote, std::optional<QString>("keep"));
    QCOMPARE(s.updateAt, pinned);
    // Without touching the time.
    await(m_db->run(StockOps::addStockOnConflictUpdateWithNoUpdateTime,
                    stockItemsInsert("sz", "Newer", "s1", {.id = id})));
    s = *await(m_db->run(StockOps::getStockItem, "s1"));
    QCOMPARE(s.name, "Newer");
    QCOMPARE(s.updateAt, pinned);
    // Without an id: always a new row.
    await(m_db->run(StockOps::addStockOnConflictUpdateWithNoUpdateTime,
                    stockItemsInsert("sh", "B", "s2")));
    // The two writes with an id added no row, so only "s1" and the new "s2" are there.
    QCOMPARE(await(m_db->run(StockOps::getAllStockItems)).size(), 2);

    // Renaming a tag by id.
    await(m_db->run(StockOps::addStockItemTagOnConflictUpdate, {.id = 2, .name = "Mid"}));
    QCOMPARE(await(m_db->run(StockOps::getStockItemTag, "Mid"))->id, 2);
    // Tag 2 was seeded with sort order 1 and keeps it, because the change set gave only the name.
    QCOMPARE(await(m_db->run(StockOps::getStockItemTag, "Mid"))->sortOrder, 1);
    QCOMPARE(await(m_db->run(StockOps::getStockItemTag, "中期")), std::nullopt);
}

void TestAppDatabase::tagJoinsAndLinks() {
    const qint64 a = addStock("a"), b = addStock("b"), c = addStock("c");
    const auto tags = await(m_db->run(StockOps::getStockItemTags)); // 短期 中期 长期 买 卖
    // Sets the stock's complete list of links and does not add to it. That is why the empty list
    // given for c further down removes the link made just before.
    await(m_db->run(StockOps::updateStockTagsByStockItemId, a, {tags[2], tags[0]}));
    await(m_db->run(StockOps::updateStockTagsByStockItemId, b, {tags[1]}));
    await(m_db->run(StockOps::updateStockTagsByStockItemId, c, {tags[3]}));
    await(m_db->run(StockOps::updateStockTagsByStockItemId, c, {}));
    QCOMPARE(await(m_db->run(StockOps::getStockTagsByStockItemId, c)).size(), 0);

    // Deleting a tag keeps its links, but the joins drop them.
    QCOMPARE(await(m_db->run(StockOps::deleteStockItemTag, tags[1])), 1);
    // This query counts link rows, and the one of b is still there although its tag is gone. The
    // joins tested below have to leave it out.
    QCOMPARE(await(m_db->run(StockOps::getStockTagsByStockItemId, b)).size(), 1);

    stockItemExtra(c).tagList = {tags[4]}; // stale state is replaced by the load
    const auto stocks = await(m_db->run(StockOps::getAllStockItems));
    const auto same = await(StockOps::getStockItemsWithTagsByStockItems(*m_db, stocks));
    // The loader hands back the same records in the same order. The tags travel beside them, in
    // stockItemExtra under the stock's id.
    QCOMPARE(same, stocks);
    // Sorted, because the order of tags within a stock is not under test. QString compares by code
    // unit, which puts 短期 before 长期.
    auto names = [](qint64 id) {
        QStringList out;
        for (const auto& t : stockItemExtra(id).tagList)
            out << t.name;
        out.sort();
        return out;
    };
    QCOMPARE(names(a), QStringList({"短期", "长期"}));
    QCOMPARE(names(b), QStringList());
    QCOMPARE(names(c), QStringList());

    // Emptied so that the next check cannot pass on what the earlier load left behind; the lookup
    // by code has to fill the list again.
    stockItemExtra(a).tagList.clear();
    QVERIFY(await(StockOps::getStockItemWithTagsByCode(*m_db, "a")).has_value());
    QCOMPARE(names(a), QStringList({"短期", "长期"}));
    // An unknown code gives std::nullopt, and an empty list of stocks gives an empty list; neither
    // is a failure.
    QCOMPARE(await(StockOps::getStockItemWithTagsByCode(*m_db, "zz")), std::nullopt);
    QVERIFY(await(StockOps::getStockItemsWithTagsByStockItems(*m_db, {})).isEmpty());

    // New sort order follows the list: C, A, B gives 0, 1, 2.
    await(m_db->run(StockOps::updateStockItemTagsSortOrder, {tags[4], tags[0], tags[2]}));
    // The list was 卖, 短期, 长期, so these now have orders 0, 1 and 2. 买 was not in it, and only the
    // first three places are checked.
    const auto sorted = await(m_db->run(StockOps::getStockItemTags));
    QCOMPARE(sorted[0].name, "卖");
    QCOMPARE(sorted[1].name, "短期");
    QCOMPARE(sorted[2].name, "长期");
    QCOMPARE(sorted[2].sortOrder, 2);
}

// Note 1 gets two tags and two assets, then one of its tags is deleted. The rest checks where the
// leftover link counts and where it does not.
void TestAppDatabase::noteSideState() {
    const qint64 n1 = await(m_db->run(NoteOps::addNote, noteItemsInsert("one")));
    const qint64 n2 = await(m_db->run(NoteOps::addNote, noteItemsInsert("two", {.opTop = true})));
    const qint64 n3 =
        await(m_db->run(NoteOps::addNote, noteItemsInsert("three", {.opDelete = true})));
    const auto tags = await(m_db->run(NoteOps::getNoteItemTags));
    await(m_db->run(NoteOps::updateNoteTagsByNoteItemId, n1, {tags[1], tags[0]}));
    await(m_db->run(NoteOps::addNoteAsset, noteAssetsInsert(n1, "x")));
    await(m_db->run(NoteOps::addNoteAsset, noteAssetsInsert(n1, "y")));
    await(m_db->run(NoteOps::deleteNoteItemTag, tags[0]));

    const auto home = await(m_db->run(NoteOps::getNoteItemsOnHome));
    // Of the three notes the deleted one is left out, and the pinned second note comes first.
    QCOMPARE(home.size(), 2);
    QCOMPARE(home[0].id, n2);
    QCOMPARE(await(m_db->run(NoteOps::getNoteItemsOnHomeWithDelete))[0].id, n3);
    // Both loaders put their results into noteItemExtra under the note's id, which is why their
    // return values are not used here.
    await(NoteOps::getNoteItemsWithTagsByNoteItems(*m_db, home));
    await(NoteOps::getNoteItemsWithAssetsByNoteItems(*m_db, home));
    // One tag and not two: the link to the deleted tag still exists but finds no tag to join.
    QCOMPARE(noteItemExtra(n1).tagList.size(), 1);
    QCOMPARE(noteItemExtra(n1).tagList[0].id, tags[1].id);
    QCOMPARE(noteItemExtra(n1).assetList.size(), 2);
    QCOMPARE(noteItemExtra(n2).assetList.size(), 0);

    // Cleared so that the single-note loader has to refill the list itself.
    noteItemExtra(n1).tagList.clear();
    QCOMPARE(await(NoteOps::getNoteItemWithTags(*m_db, n1))->title, "one");
    QCOMPARE(noteItemExtra(n1).tagList.size(), 1);

    // Deleting a note leaves its links and assets.
    QCOMPARE(await(m_db->run(NoteOps::deleteNoteList, home)), 2);
    // Two links, including the one to the tag deleted earlier: neither deleting the tag nor
    // deleting the note removes link rows.
    QCOMPARE(await(m_db->run(NoteOps::getNoteTagsByNoteItemId, n1)).size(), 2);
    QCOMPARE(await(m_db->run(NoteOps::getNoteAssetsByNoteId, n1)).size(), 2);
}

void TestAppDatabase::hasMessageTodayAtMidnight_data() {
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("expected");
    // The two times are only 31 seconds apart but lie on different dates, so the check goes by
    // calendar day and not by the last 24 hours.
    QTest::addRow("yesterday 23:59:59 at 00:00:30") << "2024-03-05T00:00:30"
                                                    << "2024-03-04T23:59:59" << false;
    QTest::addRow("midnight itself counts") << "2024-03-05T00:00:30"
                                            << "2024-03-05T00:00:00" << true;
    QTest::addRow("late the same day") << "2024-03-05T23:59:59"
                                       << "2024-03-05T00:00:01" << true;
    // Together with the midnight row this fixes a half-open range: from today's 00:00:00,
    // included, up to tomorrow's 00:00:00, excluded.
    QTest::addRow("tomorrow's midnight is out") << "2024-03-05T12:00:00"
                                                << "2024-03-06T00:00:00" << false;
}

void TestAppDatabase::hasMessageTodayAtMidnight() {
    QFETCH(QString, now);
    QFETCH(QString, written);
    QFETCH(bool, expected);
    clock::setNowForTesting([now] { return at(now); });
    // The insert ends with 1, 2 while the query begins with 2, 1: the two functions take direction
    // and measure in opposite order, which is easy to mix up.
    await(m_db->run(MessageOps::addMessage,
                    messageItemsInsert("sh1", "A", 1, 2, {.createdAt = at(written)})));
    QCOMPARE(await(m_db->run(MessageOps::hasMessageToday, 2, 1, "sh1")), expected);
    // Another measure, direction or stock does not count.
    QVERIFY(!await(m_db->run(MessageOps::hasMessageToday, 3, 1, "sh1")));
    QVERIFY(!await(m_db->run(MessageOps::hasMessageToday, 2, 2, "sh1")));
    QVERIFY(!await(m_db->run(MessageOps::hasMessageToday, 2, 1, "sh2")));
}

void TestAppDatabase::messages() {
    // With no messages at all the count is 0, not a failed read.
    QCOMPARE(await(m_db->run(MessageOps::getUnreadMessageCount)), 0);
    const qint64 m1 = await(
        m_db->run(MessageOps::addMessage,
                  messageItemsInsert("a", "A", 1, 1, {.createdAt = at("2024-01-01T00:00:00")})));
    await(m_db->run(MessageOps::addMessage, messageItemsInsert("b", "B", 2, 3, {.isRead = true})));
    await(m_db->run(MessageOps::addMessage, messageItemsInsert("c", "C", 1, 2)));
    // Message "b" was inserted as read already, so only "a" and "c" count.
    QCOMPARE(await(m_db->run(MessageOps::getUnreadMessageCount)), 2);
    const auto list = await(m_db->run(MessageOps::getMessages));
    // The list runs from newest to oldest: m1 went in first but is dated January 2024, while the
    // others default to the present.
    QCOMPARE(list.last().id, m1);
    // Returns the number of rows it changed, not the number of messages: "b" was read before and
    // is not counted.
    QCOMPARE(await(m_db->run(MessageOps::markAllMessagesRead)), 2);
    QCOMPARE(await(m_db->run(MessageOps::getUnreadMessageCount)), 0);
    QCOMPARE(await(m_db->run(MessageOps::deleteMessage, list.last())), 1);
    QCOMPARE(await(m_db->run(MessageOps::deleteAllMessages)), 2);
}

void TestAppDatabase::missingRequiredColumnIsRefusedBeforeSql() {
    // The creation time lies in 2020, so a write that wrongly reset it would differ visibly from
    // the snapshot taken below.
    const qint64 id = addStock("s1", {.createdAt = at("2020-01-01T00:00:00")});
    const qint64 trade = await(m_db->run(TradeOps::addStockTrade, stockTradesInsert(id, 0)));
    const StockItem before = *await(m_db->run(StockOps::getStockItem, "s1"));
    const auto tradesBefore = await(m_db->run(TradeOps::getAllStockTrades));

    QVERIFY(
        failure(m_db->run(StockOps::addStock, {.marketType = "sh", .name = "x"})).contains("code"));
    // An upsert on an existing id would otherwise update the row.
    QVERIFY(
        failure(m_db->run(StockOps::addStockOnConflictUpdate, {.id = id, .alias = QString("x")}))
            .contains("marketType"));
    // A replace would otherwise reset created_at.
    QVERIFY(failure(m_db->run(TradeOps::updateStockTrade, {.id = trade, .remark = QString("r")}))
                .contains("stockId"));
    // failure returns an empty text when the task succeeds, so a non-empty one proves a
    // DatabaseError without fixing its wording.
    QVERIFY(!failure(m_db->run(MessageOps::addMessage,
                               {.stockCode = "a", .stockName = "b", .msgType = 1}))
                 .isEmpty());
    QVERIFY(!failure(m_db->run(StockOps::addStockItemTag, {.sortOrder = 1})).isEmpty());

    // The snapshots from before the refused calls have to match exactly. An error alone would not
    // show that the writes were stopped in time.
    QCOMPARE(*await(m_db->run(StockOps::getStockItem, "s1")), before);
    QCOMPARE(await(m_db->run(TradeOps::getAllStockTrades)), tradesBefore);
    QCOMPARE(await(m_db->run(StockOps::getAllStockItems)).size(), 1);
    QCOMPARE(await(m_db->run(MessageOps::getMessages)).size(), 0);
}

void TestAppDatabase::longIdLists() {
    // Well above SQLite's host-parameter limit (32766).
    const int n = 40000;
    // All 80000 inserts share one transaction, which spares a commit for each. On the fresh file
    // the stocks get ids 1 to 40000.
    auto fill = m_db->runInTransaction([n](DbConnection& c) {
        for (int i = 0; i < n; ++i) {
            const qint64 id =
                StockOps::addStock(c, stockItemsInsert("sh", "n", QString::number(i)));
            c.insert(stockTagsInsert(id, 1 + i % 5));
        }
    });
    await(std::move(fill));
    QList<qint64> all;
    for (qint64 i = 1; i <= n + 10; ++i) // ten ids that do not exist
        all << i;
    const auto rows = await(m_db->run(StockOps::getStockItemsByIds, all));
    // 40010 ids were asked for and 40000 rows come back: unknown ids are passed over silently.
    QCOMPARE(rows.size(), n);
    QVERIFY(await(m_db->run(StockOps::getStockItemsByIds, {})).isEmpty());
    await(StockOps::getStockItemsWithTagsByStockItems(*m_db, rows));
    // Stock 40000 is the last one, far beyond what one statement could bind, so its tag shows that
    // the end of the list was handled too.
    QCOMPARE(stockItemExtra(n).tagList.size(), 1);
    // Leaves out the last row, so 39999 go and one stays. The count returned has to cover the
    // whole list, however many statements it took.
    QCOMPARE(await(m_db->run(StockOps::deleteStockList, rows.mid(0, n - 1))), n - 1);
    QCOMPARE(await(m_db->run(StockOps::getAllStockItems)).size(), 1);
    // An empty list deletes nothing and returns 0; it must not be taken as having no filter.
    QCOMPARE(await(m_db->run(StockOps::deleteStockList, {})), 0);
}

void TestAppDatabase::unawaitedWriteIsSeenByLaterRead() {
    for (int i = 0; i < 50; ++i) {
        // Not awaited: the read queued after it still sees it.
        m_db->run(StockOps::addStock, stockItemsInsert("sh", "n", QString("c%1").arg(i)));
        // Finds its row by code, so it works only if the insert queued just before has already
        // run. Dropping the returned task does not cancel the write.
        m_db->run(StockOps::updateStock,
                  {.code = QString("c%1").arg(i), .alias = QString("a%1").arg(i)});
    }
    const auto rows = await(m_db->run(StockOps::getAllStockItems));
    QCOMPARE(rows.size(), 50);
    // The last stock carries the alias from the very last queued update, so the read overtook none
    // of the writes.
    QCOMPARE(rows.last().alias, std::optional<QString>("a49"));
}

void TestAppDatabase::batchesAreAllOrNothing() {
    addStock("s1");
    addStock("s2");
    // A failure inside a transaction function undoes its earlier writes.
    auto failing = m_db->runInTransaction([](DbConnection& c) {
        // Valid on its own and carried out before the insert without a code fails. That its alias
        // is null afterwards shows the rollback.
        StockOps::updateStock(c, {.code = "s1", .alias = QString("changed")});
        StockOps::addStock(c, {.name = "no code"});
    });
    QVERIFY(!failure(std::move(failing)).isEmpty());
    QCOMPARE(await(m_db->run(StockOps::getStockItem, "s1"))->alias, std::nullopt);

    // A batch of replaces where the last record cannot be written (NULL in a NOT NULL column).
    auto rows = await(m_db->run(StockOps::getAllStockItems));
    // The first record is fine and would pin its stock. The second holds an invalid QDateTime,
    // which is written as NULL, so the failure comes after the first write.
    QList<StockItem> batch{rows[0].copyWith({.opTop = true}),
                           rows[1].copyWith({.createdAt = QDateTime(), .opTop = true})};
    QVERIFY(!failure(m_db->run(StockOps::updateBatchStockWithOp, batch)).isEmpty());
    // Compares the full list, so the pin set by the first record must have been undone too.
    QCOMPARE(await(m_db->run(StockOps::getAllStockItems)), rows);

    // Nested transactions: the inner batch joins the outer one.
    auto nested = m_db->runInTransaction([rows](DbConnection& c) {
        // This function makes a batch atomic by itself, as tested above, so here it runs inside a
        // transaction that is already open.
        StockOps::updateBatchStockWithOp(c, {rows[0].copyWith({.opTop = true})});
        // Reads over the same connection, and so sees the change before the outer transaction is
        // committed.
        return StockOps::getStockItem(c, "s1")->opTop;
    });
    QVERIFY(await(std::move(nested)));
    // A separate read after the task has ended: the change was committed and not just visible
    // inside the transaction.
    QVERIFY(await(m_db->run(StockOps::getStockItem, "s1"))->opTop);
}

void TestAppDatabase::dateTimesStoreWholeSeconds() {
    // The 999 milliseconds are cut off and not rounded: 1709600000999 is stored as second
    // 1709600000.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1709600000999);
    addStock("s1", {.createdAt = t, .updateAt = QDateTime::fromSecsSinceEpoch(0)});
    const StockItem s = *await(m_db->run(StockOps::getStockItem, "s1"));
    QCOMPARE(s.createdAt.toMSecsSinceEpoch(), 1709600000000);
    QCOMPARE(s.createdAt.timeSpec(), Qt::LocalTime);
    // Second 0 is a time like others and must not be taken for a missing value.
    QCOMPARE(s.updateAt.toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    // Holds only when the process runs in the zone named here, eight hours ahead of UTC.
    QCOMPARE(s.updateAt.toString("yyyy-MM-dd HH:mm"), "1970-01-01 08:00"); // Asia/Shanghai

    // A batch that converts a repeated time once still stores each row's own second: the same
    // instant in another zone, the next millisecond across a second, a return to an earlier one.
    const qint64 second = 1709600000;
    // t ends in 999 ms, so one millisecond more falls into the next second. The repeats and the
    // return to t would expose a memo that gave back the wrong entry.
    const QList<QPair<QDateTime, qint64>> stamps = {{t, second},
                                                    {t.toUTC(), second},
                                                    {t.addMSecs(1), second + 1},
                                                    {t.addMSecs(1), second + 1},
                                                    {t, second},
                                                    {t.addSecs(3600), second + 3600}};
    for (qsizetype i = 0; i < stamps.size(); ++i)
        addStock(QString("m%1").arg(i));
    auto batch = m_db->runInTransaction([stamps](DbConnection& c) {
        // Not mentioned again, but it has to stay in scope around the loop: its lifetime is what
        // makes these updates share converted times.
        sqlbind::TimeMemo memo;
        for (qsizetype i = 0; i < stamps.size(); ++i)
            StockOps::updateStock(
                c, {.code = QString("m%1").arg(i), .cMeetUpdateAt = stamps[i].first});
    });
    await(std::move(batch));
    for (qsizetype i = 0; i < stamps.size(); ++i)
        QCOMPARE(await(m_db->run(StockOps::getStockItem, QString("m%1").arg(i)))
                     ->cMeetUpdateAt.toSecsSinceEpoch(),
                 stamps[i].second);
}

// A zone with daylight saving: the hour that repeats in autumn reads as two times with one wall
// clock, and the instant a read time gives back is its own stored second, also for a time of
// that wall clock that the read did not produce.
void TestAppDatabase::readTimesKnowTheirInstantAcrossDaylightSaving() {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ anew only on this call; setting the variable alone is not enough.
    tzset();
    // A guard and not plain code at the end, because a failing QCOMPARE returns early and the
    // tests after it would then run on Berlin time.
    const auto restore = qScopeGuard([&] {
        qputenv("TZ", zone);
        tzset();
    });
    // 00:30 and 01:30 UTC. Clocks go back at 01:00 UTC, so both read 02:30, first in summer time
    // and an hour later in winter time.
    const qint64 firstHalfPast2 = 1729989000, secondHalfPast2 = 1729992600; // 2024-10-27
    // The third and fourth values are neighbouring seconds around the jump in spring, 01:59:59 and
    // 03:00:00. The second half past two occurs twice, so a repeated time is read again after
    // others.
    const QList<qint64> stored = {firstHalfPast2, secondHalfPast2, 1711846800 - 1,
                                  1711846800,     secondHalfPast2, 1720000000};
    for (qsizetype i = 0; i < stored.size(); ++i)
        addStock(QString("d%1").arg(i), {.updateAt = QDateTime::fromSecsSinceEpoch(stored[i])});
    // Adds two pairs for each stock: its code with the instant of the time read, then its wall
    // clock text with the instant of a time built on the spot. The second one is checked while the
    // rows are still being read.
    auto read = m_db->run([](DbConnection& c) {
        QList<QPair<QString, qint64>> out;
        StockOps::forEachStockOnHome(c, 0, false, false, [&](StockItem&& s) {
            out.append({s.code, sqlbind::epochMSecs(s.updateAt)});
            out.append({s.updateAt.toString("HH:mm t"),
                        sqlbind::epochMSecs(QDateTime::fromSecsSinceEpoch(1729989000))});
        });
        return out;
    });
    const QList<QPair<QString, qint64>> got = await(std::move(read));
    QCOMPARE(got.size(), 2 * stored.size());
    const QStringList texts = {"02:30 CEST", "02:30 CET", "01:59 CET",
                               "03:00 CEST", "02:30 CET", "11:46 CEST"};
    for (qsizetype i = 0; i < got.size(); i += 2) {
        // The rows arrive in list order and not in insert order, so the digit in the code, such as
        // 3 in "d3", leads back to the expected values.
        const qsizetype n = got[i].first.mid(1).toInt();
        QCOMPARE(got[i].second, stored[n] * 1000);
        QCOMPARE(got[i + 1].first, texts[n]);
        // The time built on the spot is the earlier half past two in every round, even right after
        // reading the later one with the same wall clock.
        QCOMPARE(got[i + 1].second, firstHalfPast2 * 1000);
    }
}

void TestAppDatabase::closedOrBadFilesFail() {
    // Uses the database once, so that the close below ends an open connection and not one that was
    // never made.
    await(m_db->run(StockOps::getStockItemTags));
    await(m_db->close());
    QVERIFY(m_db->isClosed());
    QCOMPARE(failure(m_db->run(StockOps::getStockItemTags)), "Database is closed");
    await(m_db->close()); // a second close is harmless

    // Constructing with an impossible path raises nothing here; the failure comes with the first
    // run. The directories in the path are not created either.
    AppDatabase nowhere(m_dir->filePath("missing/dir/x.sqlite"));
    QVERIFY(!failure(nowhere.run(MessageOps::getMessages)).isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath("missing")));
}

QTEST_GUILESS_MAIN(TestAppDatabase)
#include "tst_appdatabase.moc"
