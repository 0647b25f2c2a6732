/*
 * Checks the record types and their helpers in memory, without opening a database. Records are
 * built with named fields, changed through copyWith and compared as values or as text. Companions
 * carry only the fields that were given, which serves both partial changes and inserts. The extra
 * state lives outside the records and is found by id, so it outlasts any one record and tests must
 * use ids of their own.
 */
#include "common/database/ExtraState.h"
#include "common/database/Records.h"

#include <QTest>

using namespace vantora;

class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyWithSetsGivenFieldsOnly();
    void textFormListsEveryFieldInColumnOrder();
    void sideStateIsSharedByCopies();
    void insertFormsGiveRequiredColumns();
    void storedSecondsDropTheFraction();
};

void TestRecords::copyWithSetsGivenFieldsOnly() {
    const StockItem a{.id = 3,
                      .marketType = "sh",
                      .name = "A",
                      .code = "sh600000",
                      .alias = QString("x"),
                      .opTop = false,
                      .rHoldStatus = 2};
    const StockItem pinned = a.copyWith({.opTop = true});
    QVERIFY(pinned.opTop);
    QCOMPARE(pinned.alias, std::optional<QString>("x"));
    QCOMPARE(pinned.rHoldStatus, 2);
    QVERIFY(pinned != a);
    // Undoing the one change must give an equal record, and equal records must have equal hashes
    // or they would be lost in a QHash or QSet.
    QCOMPARE(pinned.copyWith({.opTop = false}), a);
    QCOMPARE(qHash(pinned.copyWith({.opTop = false})), qHash(a));

    // A nullable field can be set to "no value"; leaving it out keeps it.
    const StockItem cleared = a.copyWith({.alias = std::nullopt});
    QCOMPARE(cleared.alias, std::nullopt);
    QCOMPARE(cleared.copyWith({}).alias, std::nullopt);

    // The full change set of a record rebuilds the same record.
    QCOMPARE(StockItem{}.copyWith(a.toCompanion()), a);
}

void TestRecords::textFormListsEveryFieldInColumnOrder() {
    const StockTag link{.stockId = 4, .tagId = 2};
    QCOMPARE(link.toString(), QString("StockTag(stockId: 4, tagId: 2)"));
    const NoteItemTag tag{.id = 1, .name = "复盘"};
    QCOMPARE(tag.toString(), QString("NoteItemTag(id: 1, name: 复盘, sortOrder: 0)"));
    const StockTradesCompanion c{.stockId = 1, .remark = std::nullopt};
    QVERIFY(c.toString().startsWith("StockTradesCompanion(id: Value.absent()"));
    QVERIFY(c.toString().contains("stockId: Value(1)"));
    QVERIFY(c.toString().contains("remark: Value(null)"));
    const QString full = StockItem{}.toString();
    QVERIFY(full.startsWith("StockItem(id: 0, createdAt: null, updateAt: null, marketType: , "));
    QVERIFY(full.endsWith("cMarketCapCondition: 0, cPeTtmCondition: 0)"));
    // Each field writes ": " once and the default values contain none, so the count is the number
    // of fields. A new column changes it.
    QCOMPARE(full.count(": "), 36);
}

void TestRecords::sideStateIsSharedByCopies() {
    const StockItem a{.id = 77};
    stockItemExtra(a).tagList = {StockItemTag{.id = 1, .name = "短期"}};
    const StockItem b = a.copyWith({.opTop = true});
    // `b` was copied after the list was set on `a`, yet finds it because both have id 77; id 78
    // has its own empty state.
    QCOMPARE(stockItemExtra(b).tagList.size(), 1);
    QCOMPARE(stockItemExtra(StockItem{.id = 78}).tagList.size(), 0);
    noteItemExtra(5).assetList.append(NoteAsset{.id = 9});
    QCOMPARE(noteItemExtra(NoteItem{.id = 5}).assetList.size(), 1);
}

void TestRecords::insertFormsGiveRequiredColumns() {
    // Gives the name of the first required column not set, or nullptr when none is missing. With
    // stockCode given, the next one, stockName, is reported.
    QCOMPARE(StockItemsCompanion{}.missingRequired(), "marketType");
    QCOMPARE(stockItemsInsert("sh", "n", "c").missingRequired(), nullptr);
    QCOMPARE(MessageItemsCompanion{.stockCode = "a"}.missingRequired(), "stockName");
    QCOMPARE(messageItemsInsert("a", "b", 1, 2).missingRequired(), nullptr);
}

void TestRecords::storedSecondsDropTheFraction() {
    QCOMPARE(toStoredSeconds(QDateTime::fromMSecsSinceEpoch(1999)), 1);
    // Rounds down, not toward zero: one millisecond before 1970 is second -1, where plain integer
    // division would give 0.
    QCOMPARE(toStoredSeconds(QDateTime::fromMSecsSinceEpoch(-1)), -1);
    // Compared in UTC because the result is in local time, so its date and hour depend on the
    // machine's zone.
    QCOMPARE(fromStoredSeconds(0).toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    QCOMPARE(fromStoredSeconds(0).timeSpec(), Qt::LocalTime);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
