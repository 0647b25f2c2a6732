// A refresh writes only the columns whose values moved: the row as read against the quote and
// the new conditions. Nothing moved, nothing written.
#include "common/plan/QuoteRefresh.h"

#include <QTest>

using namespace vantora;

namespace {

// Fields left unset here, such as cMarketCapCondition and cPeTtmCondition, keep the defaults of
// StockItem; the decision built in onlyMovedColumns() leaves its matching flags at their defaults
// too, so they don't count as moved.
StockItem readRow() {
    StockItem s;
    s.id = 7;
    s.code = QStringLiteral("sh600519");
    s.name = QStringLiteral("贵州茅台");
    s.currentPrice = QStringLiteral("1500.00");
    s.peRatioTtm = QStringLiteral("25.1");
    s.totalMarketCap = QStringLiteral("18000");
    s.pbRatio = QStringLiteral("8.2");
    s.cMeetUpdateAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);
    s.cNearUpdateAt = QDateTime(QDate(2026, 12, 2), QTime(10, 0), Qt::UTC);
    s.cPriceCondition = 1;
    return s;
}

// Column names of the fields a change set carries.
QStringList present(const StockItemsCompanion& c) {
    QStringList out;
    const auto add = [&out](const char* name, bool here) {
        if (here)
            out.append(QString::fromLatin1(name));
    };
    // The order of these calls is the order of the result, and comparing lists is order sensitive,
    // so the expected lists must follow it: cMeetUpdateAt comes before cMarketCapCondition.
    add("code", c.code.present());
    add("name", c.name.present());
    add("currentPrice", c.currentPrice.present());
    add("peRatioTtm", c.peRatioTtm.present());
    add("totalMarketCap", c.totalMarketCap.present());
    add("pbRatio", c.pbRatio.present());
    add("cMeetUpdateAt", c.cMeetUpdateAt.present());
    add("cNearUpdateAt", c.cNearUpdateAt.present());
    add("cPriceCondition", c.cPriceCondition.present());
    add("cMarketCapCondition", c.cMarketCapCondition.present());
    add("cPeTtmCondition", c.cPeTtmCondition.present());
    return out;
}

} // namespace

class TestRefreshColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyMovedColumns_data() {
        QTest::addColumn<QString>("change");
        // Empty: nothing is written at all.
        QTest::addColumn<QStringList>("written");
        // The change tags are matched by plain string comparison in onlyMovedColumns(); a misspelt
        // tag would change nothing there and act like "none".
        QTest::addRow("nothing moved") << "none" << QStringList{};
        // The code has not moved, yet it is expected in each list that is not empty.
        QTest::addRow("a new price") << "price" << QStringList{"code", "currentPrice"};
        QTest::addRow("the quote has no P/E any more")
            << "noPe" << QStringList{"code", "peRatioTtm"};
        QTest::addRow("another name") << "name" << QStringList{"code", "name"};
        QTest::addRow("a condition and its time")
            << "met" << QStringList{"code", "cMeetUpdateAt", "cMarketCapCondition"};
    }
    void onlyMovedColumns() {
        QFETCH(QString, change);
        QFETCH(QStringList, written);
        const auto before = std::make_shared<const StockItem>(readRow());
        // The item starts out equal to the row, so a difference can come only from the changes
        // made below.
        QuoteRefreshItem item{*before, before->name, before};
        StockRefreshDecision decision;
        // Repeats the row's price condition of 1 and both its times; otherwise the "none" case
        // would already see moved conditions.
        decision.flags.price = 1;
        decision.times.meetUpdateAt = before->cMeetUpdateAt;
        decision.times.nearUpdateAt = before->cNearUpdateAt;
        if (change == "price")
            item.stock.currentPrice = QStringLiteral("1510.00");
        if (change == "noPe")
            item.stock.peRatioTtm = std::nullopt;
        if (change == "name")
            item.quoteName = QStringLiteral("茅台");
        // The meet time moves from 1 to 15 December while the near time still equals the row's, so
        // cNearUpdateAt must stay out of the list.
        if (change == "met") {
            decision.flags.marketCap = 2;
            decision.times.meetUpdateAt = QDateTime(QDate(2026, 12, 15), QTime(9, 31), Qt::UTC);
        }
        const auto changes = changedRefreshColumns(item, decision);
        // Returns early because the checks below dereference the change set, which must not exist
        // here.
        if (written.isEmpty()) {
            QVERIFY(!changes);
            return;
        }
        QVERIFY(changes);
        QCOMPARE(present(*changes), written);
        // What is written is what the full set of columns would write.
        const StockItemsCompanion all = refreshColumns(item, decision);
        QCOMPARE(changes->code.value(), all.code.value());
        // The column must be present and hold null; leaving it out would keep the old 25.1 in the
        // row.
        if (change == "noPe")
            QCOMPARE(changes->peRatioTtm.value(), std::optional<QString>());
        if (change == "met")
            QCOMPARE(changes->cMeetUpdateAt.value(), all.cMeetUpdateAt.value());
    }
};

QTEST_GUILESS_MAIN(TestRefreshColumns)
#include "tst_refresh_columns.moc"
