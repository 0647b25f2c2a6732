// Number reading, fixed-text rounding, holdings, trade estimates, note assets and date texts.
#include "common/extension/DateTimeExtension.h"
#include "common/extension/Holdings.h"
#include "common/extension/NumberText.h"
#include "common/extension/TradeEstimate.h"

#include <QTest>

#include <cmath>

using namespace vantora;

using OptText = std::optional<QString>;
using OptReal = std::optional<double>;
// Both optional types are used as data columns, which need a registered meta type.
Q_DECLARE_METATYPE(OptText)
Q_DECLARE_METATYPE(OptReal)

namespace {
// Typed as OptText on purpose: a streamed row value must have its column's type, and a bare
// std::nullopt has another one.
const OptText none = std::nullopt;
// Gives a present value even for "", so rows can tell an empty field, t(""), from an absent one,
// none.
OptText t(const char* s) {
    return QString::fromUtf8(s);
}

// Compares two optional numbers: first whether both are present, then their values. A failed
// QVERIFY2 returns from this helper, so the values are only read when both exist, but the calling
// test carries on with its next line.
void compareReal(const OptReal& actual, const OptReal& expected, const char* what) {
    QVERIFY2(actual.has_value() == expected.has_value(), what);
    // qFuzzyCompare works relative to the operands and is of no use against 0, so both sides are
    // shifted by 1. An expected 0.1 is compared as 1.1, and an expected 0 as 1.
    if (expected)
        QVERIFY2(qFuzzyCompare(1.0 + *actual, 1.0 + *expected),
                 qPrintable(QStringLiteral("%1: %2 != %3").arg(what).arg(*actual).arg(*expected)));
}
} // namespace

// Most slots come in pairs: the one ending in _data fills a table, and Qt Test calls its partner
// once per row. QFETCH finds a column by the variable's name, and values are streamed in column
// order, so renaming or moving a column means changing the rows and the fetches with it.
class TestRecordMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The reader for stored text is tested for what it accepts as well as what it refuses. A
    // refused row still has to fill the value column; its 0.0 is a filler that is not compared.
    void readNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addRow("integer") << "12" << true << 12.0;
        QTest::addRow("decimal") << "12.5" << true << 12.5;
        QTest::addRow("negative") << "-3" << true << -3.0;
        QTest::addRow("exponent") << "1e3" << true << 1000.0;
        QTest::addRow("signed exponent") << "2.5E-2" << true << 0.025;
        QTest::addRow("leading point") << ".5" << true << 0.5;
        QTest::addRow("trailing point") << "5." << true << 5.0;
        QTest::addRow("plus sign") << "+7" << true << 7.0;
        QTest::addRow("spaces around") << "  \t10.30 \n" << true << 10.3;
        // Only this spelling is taken in these rows; the lower-case "inf" further down is refused.
        QTest::addRow("infinity") << "Infinity" << true << HUGE_VAL;
        QTest::addRow("minus infinity") << "-Infinity" << true << -HUGE_VAL;
        // A double ends near 1.8e308, so 1e400 becomes infinity and, in the next row, 1e-400
        // becomes 0. Both still count as read, so a present value need not be finite.
        QTest::addRow("overflow reads as infinity") << "1e400" << true << HUGE_VAL;
        QTest::addRow("underflow reads as zero") << "1e-400" << true << 0.0;
        QTest::addRow("empty") << "" << false << 0.0;
        QTest::addRow("blank") << "   " << false << 0.0;
        QTest::addRow("word") << "abc" << false << 0.0;
        QTest::addRow("trailing garbage") << "12abc" << false << 0.0;
        QTest::addRow("comma decimal") << "12,5" << false << 0.0;
        QTest::addRow("lone sign") << "-" << false << 0.0;
        QTest::addRow("lone point") << "." << false << 0.0;
        QTest::addRow("bare exponent") << "1e" << false << 0.0;
        QTest::addRow("lower-case inf") << "inf" << false << 0.0;
        QTest::addRow("hex") << "0x10" << false << 0.0;
        QTest::addRow("inner space") << "1 2" << false << 0.0;
        // Full-width digits are not understood at this level; normaliseNumberInput has to turn
        // them into plain ones before the text gets here.
        QTest::addRow("full-width digits") << "１２" << false << 0.0;
        // Stored before the fields made numbers plain.
        QTest::addRow("thousands") << "1,000" << true << 1000.0;
        // Outer blanks go, the sign stays and the comma is dropped, giving -12345.5.
        QTest::addRow("thousands with decimals") << " -12,345.5 " << true << -12345.5;
        // Commas are not simply stripped, or this would read as 100; three digits must follow each
        // one.
        QTest::addRow("comma not in thousands") << "1,00" << false << 0.0;
        QTest::addRow("comma and space") << "1, 000" << false << 0.0;
    }
    void readNumber() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // The slot has the same name as the function, so the namespace is needed to reach the
        // function and not this member.
        const auto got = vantora::readNumber(text);
        QCOMPARE(got.has_value(), ok);
        if (ok)
            QCOMPARE(*got, value);
    }

    // These cases do not fit the table: NaN is not equal to itself under ==, so it is checked with
    // std::isnan, and an absent text cannot be put in a QString column. NaN is a present value, so
    // callers cannot take has_value() as proof of a usable number.
    void readNumberNaNAndAbsent() {
        QVERIFY(std::isnan(vantora::readNumber(u"NaN").value()));
        QVERIFY(std::isnan(vantora::readNumber(u" -NaN ").value()));
        QVERIFY(!vantora::readNumber(none));
    }

    // Rounding goes by the exact binary value, with ties moving away from zero. 0.125 is stored
    // exactly, so it is a true tie and gives 0.13; 2.675 is stored slightly below itself and gives
    // 2.67.
    void fixedText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addRow("rounds up") << 345.6 << 0 << "346";
        QTest::addRow("half away from zero") << 2.5 << 0 << "3";
        QTest::addRow("negative half away from zero") << -2.5 << 0 << "-3";
        QTest::addRow("exact binary tie") << 0.125 << 2 << "0.13";
        QTest::addRow("just below half in binary") << 2.675 << 2 << "2.67";
        QTest::addRow("tie at one half") << 0.5 << 0 << "1";
        // The minus of a negative value outlives rounding to zero, and the profit and rate texts
        // below show the same "-0".
        QTest::addRow("minus kept when rounding to zero") << -0.4 << 0 << "-0";
        QTest::addRow("minus kept with decimals") << -0.004 << 1 << "-0.0";
        // The carry runs through every digit and adds one in front: 999.96 becomes 1000.0.
        QTest::addRow("carry into new digit") << 999.96 << 1 << "1000.0";
        QTest::addRow("tiny positive") << 0.004 << 1 << "0.0";
        QTest::addRow("zero") << 0.0 << 0 << "0";
        QTest::addRow("pads decimals") << 5.0 << 1 << "5.0";
        QTest::addRow("large") << 123456789012.5 << 0 << "123456789013";
        // The decimals argument has no effect on NaN and the infinities, whose words are spellings
        // readNumber takes back.
        QTest::addRow("NaN") << std::nan("") << 0 << "NaN";
        QTest::addRow("infinity") << HUGE_VAL << 1 << "Infinity";
        QTest::addRow("minus infinity") << -HUGE_VAL << 0 << "-Infinity";
    }
    void fixedText() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(toFixedText(value, decimals), text);
    }

    // The three results depend on different inputs, so each can be missing without the others. In
    // the first row the amount is 12.5 * 200 = 2500, the profit (12.5 - 10) * 200 = 500 and the
    // yield 2.5 / 10 = 25.0%.
    void holdings_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<OptText>("price");
        QTest::addColumn<OptText>("cost");
        QTest::addColumn<OptText>("shares");
        QTest::addColumn<OptText>("amountText");
        QTest::addColumn<OptText>("profitText");
        QTest::addColumn<OptText>("yieldText");
        QTest::addRow("held stock")
            << true << t("12.5") << t("10") << t("200") << t("2500") << t("+500") << t("+25.0%");
        // The flag outranks the data: the same good numbers as in the row above give nothing at
        // all.
        QTest::addRow("not held") << false << t("12.5") << t("10") << t("200") << none << none
                                  << none;
        // Zero shares count as no shares, which removes amount and profit. The yield needs only
        // price and cost, so it stays.
        QTest::addRow("shares 0") << true << t("12.5") << t("10") << t("0") << none << none
                                  << t("+25.0%");
        QTest::addRow("shares absent")
            << true << t("12.5") << t("10") << none << none << none << t("+25.0%");
        QTest::addRow("cost empty")
            << true << t("12.5") << t("") << t("200") << t("2500") << none << none;
        QTest::addRow("cost not a number")
            << true << t("12.5") << t("x") << t("200") << t("2500") << none << none;
        // A cost of 0 is treated like a missing one: the yield would divide by it, and the profit
        // is withheld too, while the amount does not need it.
        QTest::addRow("cost 0") << true << t("12.5") << t("0") << t("200") << t("2500") << none
                                << none;
        QTest::addRow("no price") << true << none << t("10") << t("200") << none << none << none;
        // Unlike cost and shares, a price of 0 is a real value: the amount is 0, the profit (0 -
        // 10) * 200 = -2000 and the yield -100.0%.
        QTest::addRow("price 0 is a number")
            << true << t("0") << t("10") << t("200") << t("0") << t("-2000") << t("-100.0%");
        QTest::addRow("loss") << true << t("9.5") << t("10") << t("100") << t("950") << t("-50")
                              << t("-5.0%");
        // (9.996 - 10) * 100 is -0.4, which rounds to 0 but keeps its minus; the amount of 999.6
        // is shown as 1000.
        QTest::addRow("profit -0.4 shows -0")
            << true << t("9.996") << t("10") << t("100") << t("1000") << t("-0") << t("-0.0%");
        QTest::addRow("zero profit has no sign")
            << true << t("10") << t("10") << t("100") << t("1000") << t("0") << t("0.0%");
        // The sign comes from the value before rounding, so a profit of 0.0004 shows as +0, while
        // the exact zero in the row above has no sign.
        QTest::addRow("tiny yield")
            << true << t("10.0004") << t("10") << t("1") << t("10") << t("+0") << t("+0.0%");
    }
    void holdings() {
        QFETCH(bool, held);
        QFETCH(OptText, price);
        QFETCH(OptText, cost);
        QFETCH(OptText, shares);
        QFETCH(OptText, amountText);
        QFETCH(OptText, profitText);
        QFETCH(OptText, yieldText);
        // The numbers are checked through their display texts, so a failure here can come from the
        // calculation or from one of the three formatters; valueTexts covers two of those alone.
        const Holdings h = calculateHoldings(held, price, cost, shares);
        QCOMPARE(holdingAmountText(h.amount), amountText);
        QCOMPARE(holdingProfitText(h.profit), profitText);
        QCOMPARE(rateText(h.yieldRate), yieldText);
    }

    // Each value goes through both formatters, which scale it differently: 0.12345 as a profit
    // rounds to +0, and as a rate it is multiplied by 100 and kept to one decimal, +12.3%.
    void valueTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("profitText");
        QTest::addColumn<QString>("rateText");
        QTest::addRow("positive") << 234.5 << "+235"
                                  << "+23450.0%";
        QTest::addRow("negative") << -80.2 << "-80"
                                  << "-8020.0%";
        QTest::addRow("zero") << 0.0 << "0"
                              << "0.0%";
        QTest::addRow("rounds to minus zero") << -0.4 << "-0"
                                              << "-40.0%";
        QTest::addRow("yield of 0.12345") << 0.12345 << "+0"
                                          << "+12.3%";
        QTest::addRow("yield of -0.05") << -0.05 << "-0"
                                        << "-5.0%";
        QTest::addRow("yield of 0.00004") << 0.00004 << "+0"
                                          << "+0.0%";
    }
    void valueTexts() {
        QFETCH(double, value);
        QFETCH(QString, profitText);
        QFETCH(QString, rateText);
        QCOMPARE(holdingProfitText(value), OptText(profitText));
        // The fetched column hides the function of the same name, so the call has to name the
        // namespace.
        QCOMPARE(vantora::rateText(value), OptText(rateText));
    }

    // Trade type 0 is a buy and 1 a sell. A buy earns (price - open price) * open shares and a
    // sell the reverse; the yield is the gain per share divided by the open price. What the rows
    // mainly settle is which price is used: the close price once the trade is closed, otherwise
    // the current one.
    void tradeEstimate_data() {
        QTest::addColumn<OptText>("closePrice");
        QTest::addColumn<OptText>("closeShares");
        QTest::addColumn<OptText>("currentPrice");
        QTest::addColumn<OptText>("openPrice");
        QTest::addColumn<OptText>("openShares");
        QTest::addColumn<int>("tradeType");
        QTest::addColumn<OptReal>("profit");
        QTest::addColumn<OptReal>("yieldRate");
        QTest::addColumn<bool>("completed");
        const OptReal no = std::nullopt;
        QTest::addRow("open buy at current price") << none << none << t("11") << t("10") << t("100")
                                                   << 0 << OptReal(100) << OptReal(0.1) << false;
        // (12 - 10) * 100 = 200; the current price of 11 would have given 100.
        QTest::addRow("closed buy uses close price")
            << t("12") << t("100") << t("11") << t("10") << t("100") << 0 << OptReal(200)
            << OptReal(0.2) << true;
        QTest::addRow("closed buy ignores far current price")
            << t("12") << t("100") << t("3") << t("10") << t("100") << 0 << OptReal(200)
            << OptReal(0.2) << true;
        // A current price is required even though a closed trade is not valued with it. Without
        // one there is no estimate, yet the trade still counts as completed.
        QTest::addRow("closed trade without current price shows nothing")
            << t("12") << t("100") << none << t("10") << t("100") << 0 << no << no << true;
        QTest::addRow("empty current price")
            << t("12") << t("100") << t("") << t("10") << t("100") << 0 << no << no << true;
        // The sell reverses the difference: (10 - 9) * 100 = 100.
        QTest::addRow("open sell gains when price falls")
            << none << none << t("9") << t("10") << t("100") << 1 << OptReal(100) << OptReal(0.1)
            << false;
        QTest::addRow("closed sell") << t("8") << t("100") << t("9") << t("10") << t("100") << 1
                                     << OptReal(200) << OptReal(0.2) << true;
        // With 50 of 100 shares closed, the close price is left out altogether and all 100 open
        // shares are valued at the current price: (11 - 10) * 100 = 100.
        QTest::addRow("partly closed uses current price")
            << t("12") << t("50") << t("11") << t("10") << t("100") << 0 << OptReal(100)
            << OptReal(0.1) << false;
        // Completion looks at the shares alone, so this trade is completed, while the estimate
        // falls back to the current price for lack of a close price.
        QTest::addRow("equal shares but no close price uses current")
            << t("") << t("100") << t("11") << t("10") << t("100") << 0 << OptReal(100)
            << OptReal(0.1) << true;
        QTest::addRow("empty open shares: yield only")
            << none << none << t("11") << t("10") << t("") << 0 << no << OptReal(0.1) << false;
        // An open price of 0 removes the profit as well as the yield, just as text that is no
        // number does.
        QTest::addRow("open price 0")
            << none << none << t("11") << t("0") << t("100") << 0 << no << no << false;
        QTest::addRow("open price not a number")
            << none << none << t("11") << t("abc") << t("100") << 0 << no << no << false;
        // Equal share counts mean closed only when they are above zero. The yield of 0.1 shows
        // that the current price of 11 was used; the close price of 12 would have given 0.2.
        QTest::addRow("zero shares both sides: not closed, not complete")
            << t("12") << t("0") << t("11") << t("10") << t("0") << 0 << no << OptReal(0.1)
            << false;
    }
    void tradeEstimate() {
        QFETCH(OptText, closePrice);
        QFETCH(OptText, closeShares);
        QFETCH(OptText, currentPrice);
        QFETCH(OptText, openPrice);
        QFETCH(OptText, openShares);
        QFETCH(int, tradeType);
        QFETCH(OptReal, profit);
        QFETCH(OptReal, yieldRate);
        QFETCH(bool, completed);
        // All but the last argument are optional texts, so the compiler cannot catch a swap. Close
        // values come first here, whereas isTradeCompleted takes the open shares first.
        const auto e = calculateTradeEstimateFromValues(closePrice, closeShares, currentPrice,
                                                        openPrice, openShares, tradeType);
        compareReal(e.profit, profit, "profit");
        compareReal(e.yieldRate, yieldRate, "yieldRate");
        QCOMPARE(isTradeCompleted(openShares, closeShares), completed);
    }

    // The profit is sell minus buy and the rate is that profit divided by buy: 120 - 100 = 20, and
    // 20 / 100 = 0.2.
    void noteAsset_data() {
        QTest::addColumn<OptText>("buy");
        QTest::addColumn<OptText>("sell");
        QTest::addColumn<OptReal>("profit");
        QTest::addColumn<OptReal>("rate");
        QTest::addColumn<OptText>("rateText");
        const OptReal no = std::nullopt;
        QTest::addRow("gain") << t("100") << t("120") << OptReal(20) << OptReal(0.2) << t("+20.0%");
        QTest::addRow("loss") << t("100") << t("95") << OptReal(-5) << OptReal(-0.05) << t("-5.0%");
        // A blank sell value means no result yet; taken as 0 it would show a loss of 100.
        QTest::addRow("empty sell") << t("100") << t("") << no << no << none;
        QTest::addRow("absent sell") << t("100") << none << no << no << none;
        // Only the rate is lost when buy is 0, because only the rate divides by it. This differs
        // from the trade estimate, where an open price of 0 removes both.
        QTest::addRow("buy 0") << t("0") << t("5") << OptReal(5) << no << none;
    }
    void noteAsset() {
        QFETCH(OptText, buy);
        QFETCH(OptText, sell);
        QFETCH(OptReal, profit);
        QFETCH(OptReal, rate);
        QFETCH(OptText, rateText);
        const auto r = calculateAssetResult(buy, sell);
        compareReal(r.profit, profit, "profit");
        compareReal(r.profitRate, rate, "rate");
        // An absent rate gives an absent text rather than a zero, which the rows with none rely
        // on.
        QCOMPARE(vantora::rateText(r.profitRate), rateText);
    }

    // Three fixed layouts are checked on one time whose month, day, hour and minute are single
    // digits, so lost zero padding would show. The short form leaves out the year and the seconds.
    void dateTexts() {
        const QDateTime dt(QDate(2024, 3, 5), QTime(9, 7, 0));
        QCOMPARE(DateTimeExtension::toDateString(dt), QStringLiteral("2024-03-05"));
        QCOMPARE(DateTimeExtension::toDateTimeString(dt), QStringLiteral("2024-03-05 09:07:00"));
        QCOMPARE(DateTimeExtension::format(dt), QStringLiteral("03-05 09:07"));
        // The user's locale never changes the digits.
        const QLocale previous;
        // This locale writes numbers with Arabic-Indic digits, so a formatter that followed the
        // default locale would fail the next comparison.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        QCOMPARE(DateTimeExtension::dateFormat(dt, QStringLiteral("yyyy/MM/dd")),
                 QStringLiteral("2024/03/05"));
        QLocale::setDefault(previous);
        // A UTC time is shown in local time (the tests run in Asia/Shanghai).
        const QDateTime utc(QDate(2024, 3, 4), QTime(16, 30, 0), Qt::UTC);
        // 16:30 UTC plus eight hours is 00:30 on the next day, so the date has to move along with
        // the hour. The expected text holds only in a zone eight hours ahead of UTC.
        QCOMPARE(DateTimeExtension::toDateTimeString(utc), QStringLiteral("2024-03-05 00:30:00"));
    }
};

// This variant creates a QCoreApplication but needs no display.
QTEST_GUILESS_MAIN(TestRecordMath)
#include "tst_record_math.moc"
