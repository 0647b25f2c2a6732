// The trade dialog's state (initial values, plan points, type switch, change set, date cursor),
// the figures of a trade card and the list models under them.
#include "common/core/Clock.h"
#include "common/widget/StockTradeForm.h"
#include "common/widget/StockTradeListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantora;

// Drives a trade form, a card-figure function and two list models directly, with no window. Tables
// of rows feed the tests that check many inputs, while the others call setters and read the state
// or the signals back. Trades come from one helper and texts from another, which keeps a missing
// text apart from an empty one. Each test builds its own form or model, so the fixed clock is the
// one thing they share. The two metatypes declared here let optional texts and whole trades travel
// as test data columns.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(vantora::StockTrade)

namespace {

// The expected "2026-12-15" in the data tables is this day, so the two must change together.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 30));

// Overwrites what the caller may have set: the id is the argument, and createdAt becomes
// 2026-01-02 09:00 even if t carried another. A stockId of 0 becomes 1, any other is kept.
// cardTexts relies on that creation day.
StockTrade trade(qint64 id, StockTrade t = {}) {
    t.id = id;
    t.stockId = t.stockId ? t.stockId : 1;
    t.createdAt = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
    return t;
}

// A null pointer gives no value, while "" gives a present but empty text. Several rows depend on
// the difference.
std::optional<QString> txt(const char* s) {
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

// Reads through data() and the id role, as a view would, so the order checked is the order shown.
QList<qint64> idsOf(const StockTradeListModel& m) {
    QList<qint64> out;
    for (int i = 0; i < m.rowCount(); ++i)
        out.append(m.data(m.index(i), StockTradeListModel::TradeIdRole).toLongLong());
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, except the init and cleanup slots. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row.
class TestTradeForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. Without it the rows that expect today's date would fail on
    // any other day.
    void initTestCase() {
        clock::setNowForTesting([] { return kNow; });
    }
    void cleanupTestCase() { clock::setNowForTesting({}); }

    // Each value comes from the first source that has one: the edited trade, its older
    // columns, the caller's defaults, then nothing.
    void initialValues_data() {
        QTest::addColumn<QVariantMap>("trade");
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("openPrice");
        QTest::addColumn<QString>("openShares");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("closePrice");

        // Its type is 0 and it has no close price, so a row expecting type 1 can only get it from
        // the trade, and the close price stays empty.
        const QVariantMap holding{{"tradeType", 0},
                                  {"openPrice", "12.5"},
                                  {"openShares", "300"},
                                  {"remark", "held since May"}};
        // No source has a date here, so the day comes from the fixed clock.
        QTest::addRow("new, nothing given") << QVariantMap() << QVariantMap() << 0 << "2026-12-15"
                                            << ""
                                            << ""
                                            << ""
                                            << "";
        QTest::addRow("new from the holding record")
            << QVariantMap() << holding << 0 << "2026-12-15"
            << "12.5"
            << "300"
            << "held since May"
            << "";
        QTest::addRow("new, sale by default")
            << QVariantMap() << QVariantMap{{"tradeType", 1}} << 1 << "2026-12-15"
            << ""
            << ""
            << ""
            << "";

        const QDateTime day(QDate(2024, 3, 8), QTime(0, 0));
        // All three sources hold a price: open 9.9, older 1, default 12.5. The expected 9.9 shows
        // that the open column beats both others, and 50 shows the same for the shares.
        QTest::addRow("edit: its own values win over defaults")
            << stockTradeToMap(trade(7, {.tradeType = 1,
                                         .price = txt("1"),
                                         .shares = txt("2"),
                                         .remark = txt("r"),
                                         .tradeDate = day,
                                         .openPrice = txt("9.9"),
                                         .openShares = txt("50"),
                                         .closePrice = txt("10.5")}))
            << holding << 1 << "2024-03-08"
            << "9.9"
            << "50"
            << "r"
            << "10.5";
        // The sources are chosen field by field: price and shares come from the older columns, not
        // the default 12.5 and 300, while the remark, which the trade lacks, comes from the
        // defaults. The date is today's, not the creation day 2026-01-02.
        QTest::addRow("edit: only the older price and shares")
            << stockTradeToMap(trade(7, {.price = txt("8.8"), .shares = txt("200")})) << holding
            << 0 << "2026-12-15"
            << "8.8"
            << "200"
            << "held since May"
            << "";
        // The trade's type 1 beats the default 0, although its prices are still taken from the
        // defaults.
        QTest::addRow("edit: no open values anywhere but the defaults")
            << stockTradeToMap(trade(7, {.tradeType = 1})) << holding << 1 << "2026-12-15"
            << "12.5"
            << "300"
            << "held since May"
            << "";
        // The search stops at a value that is present, even an empty one, so 8.8 from the older
        // column must not appear.
        QTest::addRow("edit: an empty open price is a value")
            << stockTradeToMap(trade(7, {.price = txt("8.8"), .openPrice = txt("")}))
            << QVariantMap() << 0 << "2026-12-15"
            << ""
            << ""
            << ""
            << "";
    }
    void initialValues() {
        // This local hides the trade() helper for the rest of the function.
        QFETCH(QVariantMap, trade);
        QFETCH(QVariantMap, defaults);
        StockTradeForm form;
        form.open(QStringLiteral("10"), trade, defaults);
        // An empty map means a new trade, so editing follows from whether the map has entries.
        QCOMPARE(form.editing(), !trade.isEmpty());
        QTEST(form.tradeType(), "type");
        QTEST(form.tradeDateText(), "date");
        QTEST(form.openPrice(), "openPrice");
        QTEST(form.openShares(), "openShares");
        QTEST(form.remark(), "remark");
        QTEST(form.closePrice(), "closePrice");
    }

    // An older trade edited and confirmed hands its price and shares over as open values, and
    // the change set carries the trade's id and stock but none of the older columns.
    void olderTradeConfirmed() {
        StockTradeForm form;
        form.open(QString(), std::optional<StockTrade>(trade(
                                 42, {.stockId = 5, .price = txt("8.8"), .shares = txt("200")})));
        // The spy has to exist before confirm(), or the signal would be missed.
        QSignalSpy spy(&form, &StockTradeForm::confirmed);
        form.confirm();
        // A failed QCOMPARE leaves the function, so spy[0] below is read only when there is one
        // emission.
        QCOMPARE(spy.size(), 1);
        // The signal carries the change set as a map in its first argument, which is turned back
        // into a companion to look at single columns.
        const StockTradesCompanion c = stockTradesCompanionFromMap(spy[0][0].toMap());
        QCOMPARE(c.id.value(), 42);
        QCOMPARE(c.stockId.value(), 5);
        QCOMPARE(c.openPrice.value(), txt("8.8"));
        QCOMPARE(c.openShares.value(), txt("200"));
        QCOMPARE(c.closePrice.value(), txt("")); // empty input: an empty text
        // present() tells whether a column is part of the change set at all, which is different
        // from a column that is set to no value.
        QVERIFY(!c.price.present());
        QVERIFY(!c.shares.present());
        QVERIFY(!c.createdAt.present());
        QVERIFY(!c.updateAt.present());
        // The form still gives the same change set after confirming, so the signal and companion()
        // agree.
        QCOMPARE(c, form.companion());
    }

    // A new trade: every input as typed, stock 0, no id.
    void newTradeCompanion() {
        StockTradeForm form;
        form.open(QStringLiteral("10"), std::nullopt, {});
        form.setTradeType(1);
        // The spaces and the comma must come out unchanged below: the form neither trims nor
        // parses what is typed.
        form.setOpenPrice(QStringLiteral(" 10,5 "));
        form.setRemark(QStringLiteral("<b>x</b>\nsecond"));
        // This moves only the picker's cursor. Without acceptPick() the trade date would remain
        // 2026-12-15.
        form.setPickDate(2025, 2, 3);
        form.acceptPick();
        const StockTradesCompanion c = form.companion();
        QVERIFY(!c.id.present());
        QCOMPARE(c.stockId.value(), 0);
        QCOMPARE(c.tradeType.value(), 1);
        QCOMPARE(c.openPrice.value(), txt(" 10,5 "));
        QCOMPARE(c.openShares.value(), txt(""));
        QCOMPARE(c.remark.value(), txt("<b>x</b>\nsecond"));
        // value() holds an optional date, hence the arrow.
        QCOMPARE(c.tradeDate.value()->date(), QDate(2025, 2, 3));
        // The map QML sees reads back to the same change set.
        QCOMPARE(stockTradesCompanionFromMap(form.companionMap()), c);
    }

    // Distance of each plan price from the current price; no percentage while it is 0.
    void planPoints_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("buy");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("buyText");
        QTest::addColumn<QString>("saleText");
        // (9 - 10) / 10 is -10.0% and (12.5 - 10) / 10 is 25.0%. A plus sign is not written.
        QTest::addRow("below and above") << "10"
                                         << "9"
                                         << "12.5"
                                         << "-10.0%"
                                         << "25.0%";
        // Prices are compared as numbers, so "10.00" equals "10". An exact match gives an empty
        // text, not "0.0%".
        QTest::addRow("equal to the current price") << "10"
                                                    << "10"
                                                    << "10.00"
                                                    << ""
                                                    << "";
        QTest::addRow("empty current price") << ""
                                             << "9"
                                             << "12"
                                             << ""
                                             << "";
        QTest::addRow("zero current price") << "0"
                                            << "9"
                                            << "12"
                                            << ""
                                            << "";
        QTest::addRow("current price not a number") << "停牌"
                                                    << "9"
                                                    << "12"
                                                    << ""
                                                    << "";
        // The empty sale price also covers the case where the setter changes nothing and no signal
        // is expected.
        QTest::addRow("plan price not a number") << "10"
                                                 << "abc"
                                                 << ""
                                                 << ""
                                                 << "";
        QTest::addRow("not finite") << "NaN"
                                    << "9"
                                    << "Infinity"
                                    << ""
                                    << "";
        // 0.001 / 10 is 0.01%, shown as "0.0%", and -0.0001 / 10 is -0.001%, shown as "-0.0%".
        // Only an exact match is blank, so the test for equality has to come before rounding, and
        // the minus sign survives it.
        QTest::addRow("tiny distance rounds, still shown") << "10"
                                                           << "10.001"
                                                           << "9.9999"
                                                           << "0.0%"
                                                           << "-0.0%";
    }
    void planPoints() {
        QFETCH(QString, current);
        QFETCH(QString, buy);
        QFETCH(QString, sale);
        StockTradeForm form;
        // The buy price enters through open() and the sale price through its setter, so each row
        // checks both ways in.
        form.open(current, stockTradeToMap(trade(1, {.planBuyPrice = buy})), {});
        // Created after open(), so signals sent while opening are not counted.
        QSignalSpy spy(&form, &StockTradeForm::pointsChanged);
        // Typing into the input works them out again.
        form.setPlanSalePrice(sale);
        // The sale price is empty after open(), so setting it to "" is no change and sends
        // nothing. Any other text sends one signal, even where the percentage stays blank, as with
        // "10.00" against 10.
        QCOMPARE(spy.size(), sale.isEmpty() ? 0 : 1);
        QTEST(form.planBuyPointsText(), "buyText");
        QTEST(form.planSalePointsText(), "saleText");
    }

    // A new type renames the plan inputs at once and leaves their values alone.
    void typeSwitchSwapsNames() {
        StockTradeForm form;
        form.open(QStringLiteral("10"), std::nullopt, {});
        form.setPlanBuyPrice(QStringLiteral("9"));
        form.setPlanSalePrice(QStringLiteral("12"));
        // For type 0 the buy plan price has the key that the sale plan price gets for type 1. The
        // other pair is not a plain swap, since type 1 uses "zhiyingjia_maihui" where type 0 has
        // "zhiyingjia".
        QCOMPARE(form.planBuyNameKey(), QStringLiteral("zhisunjia"));
        QCOMPARE(form.planSaleNameKey(), QStringLiteral("zhiyingjia"));
        QVERIFY(!form.planBuyTakesProfit());
        QSignalSpy names(&form, &StockTradeForm::tradeTypeChanged);
        form.setTradeType(1);
        QCOMPARE(names.size(), 1);
        QCOMPARE(form.planBuyNameKey(), QStringLiteral("zhiyingjia_maihui"));
        QCOMPARE(form.planSaleNameKey(), QStringLiteral("zhisunjia"));
        QVERIFY(form.planBuyTakesProfit());
        QCOMPARE(form.planBuyPrice(), QStringLiteral("9"));
        QCOMPARE(form.planSalePrice(), QStringLiteral("12"));
        // The type does not turn the sign of a plan distance: 9 against 10 is -10.0% for both
        // types.
        QCOMPARE(form.planBuyPointsText(), QStringLiteral("-10.0%"));
        // Only buy and sale exist.
        form.setTradeType(7);
        // The form was at type 1, so the 0 shows that an unknown type falls back to buy and is not
        // merely ignored.
        QCOMPARE(form.tradeType(), 0);
    }

    // The picker's cursor: starts on the trade date, moves by days and months, stays within
    // 2000-01-01 ... 2100-01-01, and becomes the date only when picked.
    void dateCursor() {
        StockTradeForm form;
        form.open(
            QString(),
            stockTradeToMap(trade(1, {.tradeDate = QDateTime(QDate(2024, 1, 31), QTime(15, 0))})),
            {});
        // Puts the cursor on the trade date. The later moves change the cursor alone until
        // acceptPick().
        form.beginPick();
        QCOMPARE(form.pickDate(), QDate(2024, 1, 31));
        form.movePickMonths(1);
        QCOMPARE(form.pickDate(), QDate(2024, 2, 29)); // the shorter month's last day
        // Counts from the shortened date: 29 February less 7 days is the 22nd, and the original
        // 31st is not remembered.
        form.movePickDays(-7);
        QCOMPARE(form.pickDate(), QDate(2024, 2, 22));
        QCOMPARE(form.tradeDateText(), QStringLiteral("2024-01-31")); // not picked yet
        form.acceptPick();
        QCOMPARE(form.tradeDateText(), QStringLiteral("2024-02-22"));

        form.setPickDate(2000, 1, 3);
        // Five days before 2000-01-03 would be 1999-12-29, so the cursor stops at the lower bound
        // instead of refusing the move.
        form.movePickDays(-5);
        QCOMPARE(form.pickDate(), QDate(2000, 1, 1));
        QVERIFY(!form.canPickPreviousMonth());
        form.movePickMonths(-1);
        QCOMPARE(form.pickDate(), QDate(2000, 1, 1));
        form.setPickDate(2099, 12, 30);
        // Still true because the upper bound, 2100-01-01, lies in the next month, although 30
        // January 2100 does not fit. The move below therefore ends on the bound.
        QVERIFY(form.canPickNextMonth());
        form.movePickMonths(1);
        QCOMPARE(form.pickDate(), QDate(2100, 1, 1));
        QVERIFY(!form.canPickNextMonth());
        // Both bounds are themselves pickable days, so the checks use the first day beyond each of
        // them.
        QVERIFY(!form.isPickable(2100, 1, 2));
        QVERIFY(!form.isPickable(1999, 12, 31));
        // Inside the range but no real date, as 2023 is not a leap year.
        QVERIFY(!form.isPickable(2023, 2, 29));
    }

    // What a card shows for a trade at a current price.
    void cardFigures_data() {
        QTest::addColumn<StockTrade>("trade");
        // No value stands for a price that is not known, which is kept apart from a text that is
        // not a number. Both must give the same card.
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<QString>("yield");
        QTest::addColumn<QString>("profit");
        // -1, 0 or 1 for loss, neither and gain. It is also 0 when there is no yield to show.
        QTest::addColumn<int>("sign");
        // "B" when the plan buy price is reached, "S" for the plan sale price, "BS" for both.
        QTest::addColumn<QString>("meet");
        QTest::addColumn<bool>("completed");

        // At 11 the yield is (11 - 10) / 10 = 10.0% and the profit (11 - 10) * 100 = 100.00.
        const StockTrade buy = trade(1, {.openPrice = txt("10"), .openShares = txt("100")});
        QTest::addRow("buy in profit") << buy << txt("11") << "10.0%"
                                       << "100.00" << 1 << "" << false;
        // The same numbers with only the type changed, so the result must be the exact opposite.
        StockTrade sale = buy;
        sale.tradeType = 1;
        QTest::addRow("sale in loss") << sale << txt("11") << "-10.0%"
                                      << "-100.00" << -1 << "" << false;
        // Here an equal price does give "0.0%", unlike the plan distances in the form, which are
        // left blank.
        QTest::addRow("at the open price: grey") << buy << txt("10.00") << "0.0%"
                                                 << "0.00" << 0 << "" << false;
        QTest::addRow("no current price") << buy << std::optional<QString>() << "-"
                                          << "" << 0 << "" << false;
        QTest::addRow("current price not a number") << buy << txt("--") << "-"
                                                    << "" << 0 << "" << false;
        // The yield divides by the open price, so 0 counts as having no yield rather than an
        // infinite one.
        QTest::addRow("open price 0") << trade(1, {.openPrice = txt("0")}) << txt("11") << "-"
                                      << "" << 0 << "" << false;
        // The profit needs the shares but the yield does not, and the sign follows the yield: (9 -
        // 10) / 10 is -10.0%.
        QTest::addRow("no shares: yield only")
            << trade(1, {.openPrice = txt("10")}) << txt("9") << "-10.0%"
            << "" << -1 << "" << false;
        // The close price replaces the current one: (12 - 10) / 10 is 20.0% and 2 * 100 is 200.00.
        // With the current 11 it would have been 10.0% and 100.00.
        QTest::addRow("closed: realised result") << trade(1, {.openPrice = txt("10"),
                                                              .openShares = txt("100"),
                                                              .closePrice = txt("12"),
                                                              .closeShares = txt("100")})
                                                 << txt("11") << "20.0%"
                                                 << "200.00" << 1 << "" << true;
        // Being exactly at the plan price counts as reached. For a buy, this mark appears when the
        // price is at or below it.
        QTest::addRow("stop loss reached")
            << trade(1, {.openPrice = txt("10"), .planBuyPrice = txt("9.5")}) << txt("9.5")
            << "-5.0%"
            << "" << -1 << "B" << false;
        // The sale mark works in the other direction: 11.2 is at or above 11.
        QTest::addRow("take profit reached")
            << trade(1, {.openPrice = txt("10"), .planSalePrice = txt("11")}) << txt("11.2")
            << "12.0%"
            << "" << 1 << "S" << false;
        // 11.5 is at or below 12 and at or above 11, so both marks appear, with B written first.
        QTest::addRow("both reached") << trade(1, {.openPrice = txt("10"),
                                                   .planBuyPrice = txt("12"),
                                                   .planSalePrice = txt("11")})
                                      << txt("11.5") << "15.0%"
                                      << "" << 1 << "BS" << false;
        // An empty plan sale price must not be read as 0, because 5 is above 0 and the card would
        // then show "S".
        QTest::addRow("plan price not a number")
            << trade(1,
                     {.openPrice = txt("10"), .planBuyPrice = txt("x"), .planSalePrice = txt("")})
            << txt("5") << "-50.0%"
            << "" << -1 << "" << false;
    }
    void cardFigures() {
        QFETCH(StockTrade, trade);
        QFETCH(std::optional<QString>, current);
        // A plain function of the trade and the price, so no model or form is needed to check the
        // figures.
        const TradeCardFigures f = tradeCardFigures(trade, current);
        QTEST(f.yieldText, "yield");
        QTEST(f.profitText, "profit");
        QTEST(f.estimateSign, "sign");
        QTEST(f.meetText, "meet");
        QTEST(f.completed, "completed");
    }

    // The card's date is the trade date, or its creation day when it has none; values shown
    // are the stored ones, "-" for a missing open price.
    void cardTexts() {
        StockTradeListModel model;
        // Has only the older columns. The form would fall back to them, but the card must not: it
        // shows "-" for the price and an empty text for the shares.
        StockTrade older = trade(1, {.price = txt("8.8"), .shares = txt("100")});
        // The time 23:59 must not push the shown date to the next day.
        StockTrade dated = trade(2, {.tradeType = 1,
                                     .tradeDate = QDateTime(QDate(2025, 6, 1), QTime(23, 59)),
                                     .openPrice = txt("10")});
        model.setTrades({older, dated});
        auto at = [&](int row, int role) { return model.data(model.index(row), role); };
        QCOMPARE(at(0, StockTradeListModel::DateTextRole).toString(), "2026-01-02");
        QCOMPARE(at(1, StockTradeListModel::DateTextRole).toString(), "2025-06-01");
        QCOMPARE(at(0, StockTradeListModel::OpenPriceRole).toString(), "-");
        QCOMPARE(at(0, StockTradeListModel::OpenSharesRole).toString(), "");
        QCOMPARE(at(1, StockTradeListModel::PlanBuyNameKeyRole).toString(), "zhiyingjia_maihui");
        QCOMPARE(at(1, StockTradeListModel::PlanBuyTakesProfitRole).toBool(), true);
        QCOMPARE(model.get(1).value("openPrice").toString(), "10");
        // A row past the end gives an empty map, so a caller can ask without checking the count
        // first.
        QVERIFY(model.get(5).isEmpty());
    }

    // setTrades moves the model by id: the smallest signals, never a reset, and the rows end
    // exactly as given.
    void modelFollowsReads() {
        StockTradeListModel model;
        // Watches the model through the whole test and reports a failure when its signals and its
        // rows do not agree.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        QList<StockTrade> list;
        for (int i = 1; i <= 6; ++i)
            list.append(trade(i, {.openPrice = QString::number(i)}));
        model.setTrades(list);
        QCOMPARE(idsOf(model), (QList<qint64>{1, 2, 3, 4, 5, 6}));
        // Six new rows that lie together are announced by one signal, not six.
        QCOMPARE(inserts.size(), 1);

        // The same read again: nothing.
        inserts.clear();
        model.setTrades(list);
        // Only inserts was cleared, so the zero also shows that the first read caused no removal,
        // move or change.
        QCOMPARE(inserts.size() + removes.size() + moves.size() + changes.size(), 0);

        // A new trade on top, one deleted, one edited and moved down.
        QList<StockTrade> next = list;
        // Starting from 1 2 3 4 5 6, this leaves 1 2 4 5 6. Taking out 1 gives 2 4 5 6, putting it
        // back at index 3 gives 2 4 5 1 6, and the new trade on top makes 9 2 4 5 1 6.
        next.removeAt(2);                   // 3
        StockTrade edited = next.takeAt(0); // 1
        edited.closePrice = txt("20");
        next.insert(3, edited);
        next.prepend(trade(9, {.openPrice = txt("9")}));
        model.setTrades(next);
        QCOMPARE(idsOf(model), (QList<qint64>{9, 2, 4, 5, 1, 6}));
        QCOMPARE(removes.size(), 1);
        QCOMPARE(inserts.size(), 1);
        // Only trade 1 has new contents. Rows that merely shift their position must not be
        // reported as changed.
        QCOMPARE(changes.size(), 1);
        // At least one, not an exact number, because the same order can be reached by moving trade
        // 1 down or the others up.
        QVERIFY(moves.size() >= 1);
        QCOMPARE(model.data(model.index(4), StockTradeListModel::ClosePriceRole).toString(), "20");

        // A new current price: figure roles of the rows whose figures changed.
        changes.clear();
        model.setCurrentPrice(txt("3"));
        QVERIFY(changes.size() >= 1);
        // Row 0 is trade 9 with the open price 9: (3 - 9) / 9 is -66.7%.
        QCOMPARE(model.data(model.index(0), StockTradeListModel::YieldTextRole).toString(),
                 "-66.7%");
        // Emptying the list must also go through row removals, as the reset count below covers the
        // whole test.
        model.setTrades({});
        QCOMPARE(model.count(), 0);
        QCOMPARE(resets.size(), 0);
    }

    // The first rows of a list: exactly the limit, following inserts and removals above it.
    void firstRows() {
        // Declared before the model that points to it, so it is destroyed after it.
        StockTradeListModel source;
        FirstRowsModel first;
        QAbstractItemModelTester tester(&first,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        first.setLimit(3);
        // Attached while still empty, so the rows below must arrive through the source's signals.
        first.setSource(&source);
        QList<StockTrade> list;
        for (int i = 1; i <= 3; ++i)
            list.append(trade(i));
        source.setTrades(list);
        QCOMPARE(first.count(), 3);
        QCOMPARE(first.sourceCount(), 3);

        // The source becomes 10 1 2 3 11. The window must take in 10 at the top and let 3 drop out
        // at the bottom, leaving 10 1 2, while 11 stays below the limit.
        list.prepend(trade(10));
        list.append(trade(11));
        source.setTrades(list);
        QCOMPARE(first.count(), 3);
        QCOMPARE(first.sourceCount(), 5);
        QCOMPARE(first.data(first.index(0, 0), StockTradeListModel::TradeIdRole).toLongLong(), 10);
        QCOMPARE(first.data(first.index(2, 0), StockTradeListModel::TradeIdRole).toLongLong(), 2);

        // Removing 10, 1 and 2 leaves 3 and 11. The rows from below the limit move up, and the
        // count falls to 2 because the source has no more.
        list.removeFirst();
        list.removeFirst();
        list.removeFirst();
        source.setTrades(list);
        QCOMPARE(first.count(), 2);
        // Lowering the limit takes effect at once on the attached source, and the row kept is the
        // first one.
        first.setLimit(1);
        QCOMPARE(first.count(), 1);
        QCOMPARE(first.data(first.index(0, 0), StockTradeListModel::TradeIdRole).toLongLong(), 3);
    }
};

// Needs only a core application, as nothing here opens a window. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTradeForm)
#include "tst_tradeform.moc"
