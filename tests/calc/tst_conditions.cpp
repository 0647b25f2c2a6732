// Condition flags, labels, filters, change times, trade status, reminder suppression, and the
// side state of records.
#include "common/extension/StockItemExt.h"
#include "common/extension/StockTradeExt.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/MeetDecision.h"
#include "common/plan/StockConditions.h"

#include <QTest>

using namespace vantora;
using namespace vantora::ConditionRules;

using OptText = std::optional<QString>;
// Qt Test holds the cells of a data table by metatype, so the optional text type is declared here,
// ahead of the first column that uses it.
Q_DECLARE_METATYPE(OptText)
Q_DECLARE_METATYPE(vantora::TradeMeetStatus)

namespace {
// Typed as OptText rather than a bare std::nullopt, because a streamed cell must have the same
// type as its column.
const OptText none = std::nullopt;
// Returns the optional itself, so rows can stream it into OptText columns. t("") is a present but
// empty text and differs from none, and the tests use both forms of missing input.
OptText t(const char* s) {
    return QString::fromUtf8(s);
}

// Tags and calculated flags are kept per record id and outlive the object, so the tests that store
// them take an id of their own. Reusing one would let state from an earlier test show up in a
// later one.
StockItem stock(qint64 id, const char* code = "sh600519") {
    StockItem s;
    s.id = id;
    s.marketType = QStringLiteral("sh");
    s.code = QString::fromLatin1(code);
    s.name = QStringLiteral("贵州茅台");
    return s;
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without the suffix, which then runs once per row and reads its cells by column
// name through QFETCH.
class TestConditions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function and each data row. The label tests leave the language at
    // en_US, and a failed QCOMPARE returns early, so the reset has to happen here and not at the
    // end of those tests.
    void cleanup() { setCurrentLanguage(QStringLiteral("zh_CN")); }

    // The expected flags fit a signed ratio, (point - current) / current. A buy point is met at a
    // ratio of 0 or more and near down to -near; a sell point is met at 0 or less and near up to
    // +near.
    void flags_data() {
        QTest::addColumn<OptText>("buy");
        QTest::addColumn<OptText>("sell");
        QTest::addColumn<OptText>("current");
        QTest::addColumn<double>("near");
        // Flags are a bit set: 1 is near buy, 2 near sell, 4 buy met, 8 sell met. The two sides
        // add up, so 6 is buy met plus near sell.
        QTest::addColumn<int>("flags");
        // buy side
        QTest::addRow("at buy point: met") << t("10") << none << t("10") << 0.03 << 4;
        QTest::addRow("below buy point: met") << t("10") << none << t("9") << 0.03 << 4;
        QTest::addRow("within near above buy") << t("10") << none << t("10.3") << 0.03 << 1;
        // The ratio is taken against the current value, not the point: -0.31 / 10.31 is about
        // -0.0301, just past 0.03, while the row above gives -0.3 / 10.3, about -0.0291.
        QTest::addRow("just outside near above buy") << t("10") << none << t("10.31") << 0.03 << 0;
        // (97 - 100) / 100 is -0.03, so the near band includes its own limit. A strict comparison
        // would fail this row and its sell counterpart.
        QTest::addRow("ratio exactly -near is near") << t("97") << none << t("100") << 0.03 << 1;
        QTest::addRow("wider near setting") << t("10") << none << t("10.4") << 0.05 << 1;
        // sell side
        QTest::addRow("at sell point: met") << none << t("20") << t("20") << 0.03 << 8;
        QTest::addRow("within near below sell") << none << t("20") << t("19.5") << 0.03 << 2;
        // 0.6 / 19.4 is about 0.0309 and falls outside, whereas 0.5 / 19.5 in the row above is
        // about 0.0256 and falls inside.
        QTest::addRow("just outside near below sell") << none << t("20") << t("19.4") << 0.03 << 0;
        QTest::addRow("ratio exactly +near is near") << none << t("103") << t("100") << 0.03 << 2;
        // both sides
        QTest::addRow("both met") << t("10") << t("9") << t("9.5") << 0.03 << 12;
        QTest::addRow("both near") << t("9.8") << t("10.2") << t("10") << 0.03 << 3;
        // The sides are judged independently: buy 10 against 10 is met (4), and sell 10.2 is 0.02
        // away and near (2), which gives 6.
        QTest::addRow("buy met, sell near") << t("10") << t("10.2") << t("10") << 0.03 << 6;
        QTest::addRow("buy near, sell met") << t("9.8") << t("9.9") << t("10") << 0.03 << 9;
        // negative and zero current values
        QTest::addRow("loss-making P/E against sell point")
            << none << t("30") << t("-5") << 0.03 << 8;
        // Dividing by a negative current value turns the sign round: (10 + 5) / -5 is -3, far
        // outside the buy band, although -5 lies below the buy point. The sell row above gives -7
        // and so counts as met.
        QTest::addRow("loss-making P/E against buy point")
            << t("10") << none << t("-5") << 0.03 << 0;
        // A current value of 0 is not treated as missing. With a positive buy point the ratio is
        // positive infinity, which counts as met; with a point of 0 it is 0 / 0, not a number, and
        // no flag is set.
        QTest::addRow("current 0, positive buy point") << t("10") << none << t("0") << 0.03 << 4;
        QTest::addRow("current 0, buy point 0") << t("0") << none << t("0") << 0.03 << 0;
        // missing input
        QTest::addRow("no points") << none << none << t("10") << 0.03 << 0;
        QTest::addRow("empty points") << t("") << t(" ") << t("10") << 0.03 << 0;
        // An unreadable point drops only its own side, so the sell point of 20 is still met. An
        // unreadable current value, as in the last row, clears both sides.
        QTest::addRow("point not a number") << t("abc") << t("20") << t("20") << 0.03 << 8;
        QTest::addRow("no current value") << t("10") << t("20") << none << 0.03 << 0;
        QTest::addRow("current not a number") << t("10") << t("20") << t("--") << 0.03 << 0;
    }
    void flags() {
        QFETCH(OptText, buy);
        QFETCH(OptText, sell);
        QFETCH(OptText, current);
        QFETCH(double, near);
        QFETCH(int, flags);
        // Each side gets its own optional ratio first, and the two are then combined into one flag
        // value under a shared near setting.
        QCOMPARE(_setVarCondition(_calcPoint(buy, current), _calcPoint(sell, current), near),
                 flags);
    }

    // Each dimension reads its own current value; the quote form takes the editor's points in
    // its own order (market cap, P/E, price).
    void dimensionsUseTheirOwnValues() {
        StockItem s = stock(901).copyWith({.currentPrice = t("10"),
                                           .peRatioTtm = t("20"),
                                           .totalMarketCap = t("1000"),
                                           .pPriceBuy = t("10"),
                                           .pMarketCapSale = t("1000"),
                                           .pPeTtmBuy = t("19.5")});
        // The order is price, market cap, P/E. Price 10 is at its buy point (4), market cap 1000
        // is at its sell point (8), and P/E has (19.5 - 20) / 20 = -0.025, near buy (1).
        const ConditionFlags expected{4, 8, 1};
        QCOMPARE(StockItemExt::setConditions(s, 0.03), expected);
        // setConditions both returns the flags and stores them in the side state of the record,
        // which these reads check one dimension at a time.
        QCOMPARE(stockItemExtra(s).priceCondition, 4);
        QCOMPARE(stockItemExtra(s).marketCapCondition, 8);
        QCOMPARE(stockItemExtra(s).peTtmCondition, 1);
        // A missing point gives an empty optional, which has to stay distinct from 0.0, the value
        // for standing exactly at the point.
        QVERIFY(!StockItemExt::pPriceSalePoints(s));
        QCOMPARE(*StockItemExt::pMarketCapSalePoints(s), 0.0);

        StockTxModel quote;
        quote.code = QStringLiteral("sh600519");
        quote.currentPrice = t("10");
        quote.peRatioTtm = t("20");
        quote.totalMarketCap = t("1000");
        // Within each pair the buy point comes before the sell point, so the arguments are market
        // cap buy and sell, P/E buy and sell, then price buy and sell. They are all of one type,
        // and a swapped pair would still compile.
        StockTxModelExt::setConditions(quote, none, t("1000"), t("19.5"), none, t("10"), none,
                                       kDefaultNearBSPoint);
        QCOMPARE(StockTxModelExt::flags(quote), expected);
        QCOMPARE(StockTxModelExt::peTtmCondition(quote), 1);

        // A quote without a code keeps its flags under "0", apart from coded quotes.
        StockTxModel bare;
        bare.currentPrice = t("10");
        StockTxModelExt::setConditions(bare, none, none, none, none, none, t("10"),
                                       kDefaultNearBSPoint);
        QCOMPARE(StockTxModelExt::priceCondition(bare), 8);
        // Read again after the quote without a code was calculated, to show that its 8 did not
        // overwrite the 4 stored for sh600519.
        QCOMPARE(StockTxModelExt::priceCondition(quote), 4);
    }

    void labels_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("en");
        // With no flags set, the key and both labels are empty. Plain literals work in these rows
        // because Qt Test turns a const char* cell into a QString; the OptText columns have no
        // such conversion and need t().
        QTest::addRow("0") << 0 << ""
                           << ""
                           << "";
        QTest::addRow("1") << 1 << "lingjinB"
                           << "临近买"
                           << "NearB";
        QTest::addRow("2") << 2 << "lingjinS"
                           << "临近卖"
                           << "NearS";
        QTest::addRow("3") << 3 << "lingjinBS"
                           << "临近买卖"
                           << "NearBS";
        QTest::addRow("4") << 4 << "mangzuB"
                           << "满足买"
                           << "MeetB";
        // A label names the met sides if there are any and falls back to the near sides otherwise,
        // so 6 reads the same as 4.
        QTest::addRow("6: met buy hides near sell") << 6 << "mangzuB"
                                                    << "满足买"
                                                    << "MeetB";
        QTest::addRow("8") << 8 << "mangzuS"
                           << "满足卖"
                           << "MeetS";
        QTest::addRow("9: met sell hides near buy") << 9 << "mangzuS"
                                                    << "满足卖"
                                                    << "MeetS";
        QTest::addRow("12") << 12 << "mangzuBS"
                            << "满足买卖"
                            << "MeetBS";
    }
    void labels() {
        QFETCH(int, flags);
        QFETCH(QString, key);
        QFETCH(QString, zh);
        QFETCH(QString, en);
        // The key is checked before a language is set because it depends on the flags alone, while
        // label() follows the current language.
        QCOMPARE(ConditionStatusExt::labelKey(flags), key);
        setCurrentLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(ConditionStatusExt::label(flags), zh);
        setCurrentLanguage(QStringLiteral("en_US"));
        QCOMPARE(ConditionStatusExt::label(flags), en);
        // The masks are 12 = 4 + 8 for met and 3 = 1 + 2 for near. Unlike the label, these tests
        // do not hide one another: for 6 both are true, though the label shows only the met side.
        QCOMPARE(ConditionStatusExt::isTarget(flags), (flags & 12) != 0);
        QCOMPARE(ConditionStatusExt::isNear(flags), (flags & 3) != 0);
    }

    // The text has one line for each dimension with flags, in the order price, market cap, P/E. A
    // dimension at 0 is left out together with its line break, so price 4, market cap 0, P/E 2
    // gives two lines.
    void cellConditionInfo_data() {
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("marketCap");
        QTest::addColumn<int>("peTtm");
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("en");
        QTest::addRow("price met buy, P/E near sell") << 4 << 0 << 2 << "价格:满足B\n市盈:临近S"
                                                      << "P:MeetB\nP/E:NearS";
        QTest::addRow("market cap only, both met") << 0 << 12 << 0 << "市值:满足BS"
                                                   << "M:MeetBS";
        QTest::addRow("all three") << 1 << 8 << 3 << "价格:临近B\n市值:满足S\n市盈:临近BS"
                                   << "P:NearB\nM:MeetS\nP/E:NearBS";
        QTest::addRow("nothing to report") << 0 << 0 << 0 << ""
                                           << "";
    }
    void cellConditionInfo() {
        QFETCH(int, price);
        QFETCH(int, marketCap);
        QFETCH(int, peTtm);
        QFETCH(QString, zh);
        QFETCH(QString, en);
        // The flags are put straight into the stored condition fields. The record has no points or
        // current values, so the text must come from what was stored and not from a new
        // calculation.
        const StockItem s = stock(902).copyWith(
            {.cPriceCondition = price, .cMarketCapCondition = marketCap, .cPeTtmCondition = peTtm});
        setCurrentLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(StockItemExt::showCellConditionInfo(s), zh);
        setCurrentLanguage(QStringLiteral("en_US"));
        QCOMPARE(StockItemExt::showCellConditionInfo(s), en);
    }

    // The wanted type is a mask, and one shared bit is enough: 9 & 12 is 8, a match, while 3 & 12
    // is 0. Near flags count even where a label would hide them, as 6 & 3 is 2.
    void matchCondition_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("match");
        QTest::addRow("any met: buy met") << 4 << 12 << true;
        QTest::addRow("any met: sell met with near buy") << 9 << 12 << true;
        QTest::addRow("any met: only near") << 3 << 12 << false;
        QTest::addRow("any near: near sell") << 2 << 3 << true;
        QTest::addRow("any near: met buy, near sell") << 6 << 3 << true;
        QTest::addRow("any near: only met") << 12 << 3 << false;
        QTest::addRow("near buy wanted, near sell given") << 2 << 1 << false;
        QTest::addRow("meet sell wanted") << 12 << 8 << true;
        QTest::addRow("meet buy wanted, sell met") << 8 << 4 << false;
        QTest::addRow("nothing") << 0 << 12 << false;
    }
    void matchCondition() {
        QFETCH(int, flags);
        QFETCH(int, type);
        QFETCH(bool, match);
        QCOMPARE(_matchCondition(flags, type), match);
        // The home filter finds the flag in any dimension.
        const StockItem inPe = stock(903).copyWith({.cPeTtmCondition = flags});
        // Only the P/E flags are set here, so a filter that looked at price alone would fail the
        // matching rows.
        QCOMPARE(StockItemExt::homeConditionTarget(inPe, type), match);
    }

    // A time moves when a dimension gains a kind of flag it had none of before. Met and near are
    // tracked separately, and the side, buy or sell, does not matter for the met time.
    void changeTimes_data() {
        QTest::addColumn<int>("oldPrice");
        QTest::addColumn<int>("oldPe");
        QTest::addColumn<int>("newPrice");
        QTest::addColumn<int>("newPe");
        QTest::addColumn<bool>("meetChanges");
        QTest::addColumn<bool>("nearChanges");
        QTest::addRow("became met") << 0 << 0 << 4 << 0 << true << false;
        QTest::addRow("near turned met") << 1 << 0 << 4 << 0 << true << false;
        // 4 to 8 changes the side but the price was met before and after, so the met time stays.
        QTest::addRow("stays met, other side") << 4 << 0 << 8 << 0 << false << false;
        QTest::addRow("became near") << 0 << 0 << 0 << 2 << false << true;
        QTest::addRow("met buy gains near sell") << 4 << 0 << 6 << 0 << false << true;
        QTest::addRow("met in one, near in another") << 0 << 0 << 8 << 1 << true << true;
        // Losing flags moves neither time; both keep the moment of the last gain.
        QTest::addRow("dropped to nothing") << 12 << 3 << 0 << 0 << false << false;
        // The comparison is made per dimension. P/E goes from 0 to 4 and counts as newly met, even
        // though the stock as a whole was already met through its price.
        QTest::addRow("met moves between dimensions") << 4 << 0 << 0 << 4 << true << false;
    }
    void changeTimes() {
        QFETCH(int, oldPrice);
        QFETCH(int, oldPe);
        QFETCH(int, newPrice);
        QFETCH(int, newPe);
        QFETCH(bool, meetChanges);
        QFETCH(bool, nearChanges);
        const QDateTime oldMeet(QDate(2024, 1, 1), QTime(9, 0));
        const QDateTime oldNear(QDate(2024, 1, 2), QTime(9, 0));
        const QDateTime now(QDate(2024, 3, 5), QTime(10, 0));
        // Market cap stays 0 on both sides, so a change can only come from price or P/E. The two
        // old times differ from each other and from now, which would expose a mix-up between them.
        const auto times = updatedConditionTimes({oldPrice, 0, oldPe}, {newPrice, 0, newPe},
                                                 {oldMeet, oldNear}, now);
        QCOMPARE(times.meetUpdateAt, meetChanges ? now : oldMeet);
        QCOMPARE(times.nearUpdateAt, nearChanges ? now : oldNear);
    }

    void tradeStatus_data() {
        QTest::addColumn<OptText>("current");
        QTest::addColumn<OptText>("planBuy");
        QTest::addColumn<OptText>("planSale");
        QTest::addColumn<TradeMeetStatus>("status");
        QTest::addRow("at planned buy") << t("10") << t("10") << t("12") << TradeMeetStatus::b;
        QTest::addRow("at planned sell") << t("12") << t("10") << t("12") << TradeMeetStatus::s;
        QTest::addRow("between") << t("11") << t("10") << t("12") << TradeMeetStatus::none;
        // With a planned buy above the planned sell both tests hold at once: 11 is at or below 12
        // and at or above 10.
        QTest::addRow("crossed plan") << t("11") << t("12") << t("10") << TradeMeetStatus::bs;
        // 10.01 is only 0.1% above the plan, which would be near for a stock's buy point but has
        // no effect on a trade.
        QTest::addRow("no near band for trades")
            << t("10.01") << t("10") << none << TradeMeetStatus::none;
        QTest::addRow("no current price") << none << t("10") << t("12") << TradeMeetStatus::none;
        QTest::addRow("plans not numbers") << t("11") << t("x") << t("") << TradeMeetStatus::none;
    }
    void tradeStatus() {
        QFETCH(OptText, current);
        QFETCH(OptText, planBuy);
        QFETCH(OptText, planSale);
        QFETCH(TradeMeetStatus, status);
        StockTrade trade;
        trade.planBuyPrice = planBuy;
        trade.planSalePrice = planSale;
        QCOMPARE(StockTradeConditionExt::meetStatus(trade, current), status);
    }

    // Message type 1 is a buy reminder and 2 a sell reminder. Hold status 2 blocks the buy side
    // and 3 the sell side. The hold filter concerns selling only and drops the sell reminder when
    // no shares are held.
    void suppression_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("holdStatus");
        QTest::addColumn<bool>("holdFilter");
        QTest::addColumn<OptText>("holdShares");
        QTest::addColumn<QList<int>>("msgTypes");
        using L = QList<int>;
        QTest::addRow("buy met") << 4 << 0 << true << none << L{1};
        QTest::addRow("buy met, no buying") << 4 << 2 << true << t("100") << L{};
        QTest::addRow("buy met, no selling does not matter") << 4 << 3 << true << none << L{1};
        QTest::addRow("sell met, held") << 8 << 0 << true << t("100") << L{2};
        QTest::addRow("sell met, no selling") << 8 << 3 << true << t("100") << L{};
        QTest::addRow("sell met, locked still reminds") << 8 << 1 << true << t("100") << L{2};
        QTest::addRow("sell met, filter on, shares empty") << 8 << 0 << true << t("") << L{};
        QTest::addRow("sell met, filter on, shares 0") << 8 << 0 << true << t("0") << L{};
        QTest::addRow("sell met, filter off, not held") << 8 << 0 << false << t("0") << L{2};
        // Each side is suppressed on its own: the sell reminder is dropped for lack of shares, and
        // the buy reminder remains.
        QTest::addRow("both met, not held, filter on") << 12 << 0 << true << none << L{1};
        QTest::addRow("both met, held") << 12 << 0 << true << t("5") << L{1, 2};
        QTest::addRow("near never reminds") << 3 << 0 << false << t("5") << L{};
        QTest::addRow("met buy with near sell") << 6 << 0 << false << t("5") << L{1};
    }
    void suppression() {
        QFETCH(int, flags);
        QFETCH(int, holdStatus);
        QFETCH(bool, holdFilter);
        QFETCH(OptText, holdShares);
        QFETCH(QList<int>, msgTypes);
        // The flags are handed in, not derived from the values: 150 lies between 100 and 200 and
        // would meet neither point. This lets each row test the suppression alone.
        const MeetDimension dim{kCondKindMarketCap, t("100"), t("200"), t("150"), flags};
        const MeetStockContext ctx{QStringLiteral("sz000001"), QStringLiteral("平安银行"),
                                   holdStatus, MeetDecision::isHeld(holdShares), holdFilter};
        const auto drafts = MeetDecision::candidates(dim, ctx);
        QList<int> got;
        for (const auto& d : drafts) {
            got.append(d.msgType);
            QCOMPARE(d.condKind, kCondKindMarketCap);
            QCOMPARE(d.currentValue, t("150"));
            // The target follows the message type, the buy point for a buy reminder and the sell
            // point for a sell reminder, while the current value is the same for both.
            QCOMPARE(d.targetValue, d.msgType == kMsgTypeBuy ? t("100") : t("200"));
            QCOMPARE(d.stockCode, QStringLiteral("sz000001"));
            QCOMPARE(d.stockName, QStringLiteral("平安银行"));
        }
        // Comparing whole lists also fixes the order, buy before sell, when both are met.
        QCOMPARE(got, msgTypes);
    }

    // The whole per-stock decision of a refresh: flags, times and messages in dimension order,
    // with only the messages that do not exist yet today.
    void refreshDecision() {
        const QDateTime before(QDate(2024, 3, 1), QTime(9, 0));
        const QDateTime now(QDate(2024, 3, 5), QTime(10, 0));
        // Price 10 is below its buy point of 11, met (4). Market cap gives (980 - 1000) / 1000 =
        // -0.02, near buy (1). P/E 35 is above its sell point of 30, met (8). The stored price
        // flag is already 4, so price cannot move the met time.
        const StockItem s = stock(904).copyWith({.currentPrice = t("10"),
                                                 .peRatioTtm = t("35"),
                                                 .totalMarketCap = t("1000"),
                                                 .pPriceBuy = t("11"),
                                                 .pMarketCapBuy = t("980"),
                                                 .pPeTtmSale = t("30"),
                                                 .rHoldShares = t("100"),
                                                 .cMeetUpdateAt = before,
                                                 .cNearUpdateAt = before,
                                                 .cPriceCondition = 4});
        const auto d = StockItemExt::decideStockRefresh(s, {0.03, true, now});
        QCOMPARE(d.flags, (ConditionFlags{4, 1, 8}));
        QCOMPARE(d.times.meetUpdateAt, now); // P/E became met
        QCOMPARE(d.times.nearUpdateAt, now); // market cap became near
        // The near market cap yields no candidate. Price still does, although it was met before
        // this refresh: candidates depend on the present flags, not on a change. The 100 shares
        // held let the P/E sell reminder through the hold filter.
        QCOMPARE(d.candidates.size(), 2);
        QCOMPARE(d.candidates[0].condKind, kCondKindPrice);
        QCOMPARE(d.candidates[0].targetValue, t("11"));
        QCOMPARE(d.candidates[1].condKind, kCondKindPeTtm);
        QCOMPARE(d.candidates[1].msgType, kMsgTypeSell);
        QCOMPARE(d.candidates[1].currentValue, t("35"));

        // The decision leaves the record as it is; withRefresh returns a copy carrying the new
        // flags and times.
        const StockItem stored = StockItemExt::withRefresh(s, d);
        QCOMPARE(StockItemExt::storedFlags(stored), d.flags);
        QCOMPARE(stored.cMeetUpdateAt, now);

        // A price message written earlier today leaves only the P/E one.
        const MeetDimension price{kCondKindPrice, t("11"), none, t("10"), 4};
        const MeetStockContext ctx{s.code, s.name, 0, true, true};
        // The callback answers whether a message of this condition kind and type exists already.
        // It says yes for a price buy, the only candidate that flags of 4 produce, so nothing is
        // left to insert.
        const auto left = MeetDecision::messagesToInsert(
            price, ctx, [](int condKind, int msgType) { return condKind == 1 && msgType == 1; });
        QVERIFY(left.isEmpty());
    }

    // Tags, asset lists and flags belong to the record id: every copy sees the same state.
    void sideStateSharedByCopies() {
        const StockItem a = stock(905);
        StockItemTag shortTerm;
        shortTerm.id = 1;
        shortTerm.name = QStringLiteral("短期");
        StockItemTag longTerm;
        longTerm.id = 3;
        longTerm.name = QStringLiteral("长期");
        QCOMPARE(StockItemExt::homeCellShowTagNames(a), QString());
        StockItemExt::setTagList(a, {shortTerm, longTerm});
        // The copy is made with a changed field but the same id, so the tags set through the first
        // object are found through it as well.
        const StockItem copy = a.copyWith({.alias = t("茅台")});
        QCOMPARE(StockItemExt::homeCellShowTagNames(copy), QStringLiteral("短期 · 长期"));
        // extra() gives access to the shared state itself: a write through the copy is read back
        // through the first object.
        StockItemExt::extra(copy).priceCondition = 8;
        QCOMPARE(StockItemExt::extra(a).priceCondition, 8);
        // A record with another id starts with no tags, so the state is not shared between
        // records.
        QCOMPARE(StockItemExt::tagList(stock(906)).size(), 0);

        NoteItem note;
        note.id = 77;
        note.title = QStringLiteral("复盘");
        NoteAsset asset;
        asset.buyAmount = t("100");
        asset.sellAmount = t("110");
        // The id was set before this call, since the list is filed under it. Setting it afterwards
        // would leave the list with the earlier id.
        NoteItemExt::setAssetList(note, {asset});
        NoteItemTag tag;
        tag.name = QStringLiteral("股票");
        NoteItemExt::setTagList(note, {tag});
        const NoteItem noteCopy = note.copyWith({.title = QStringLiteral("x")});
        QCOMPARE(NoteItemExt::assetList(noteCopy).size(), 1);
        QCOMPARE(NoteItemExt::homeCellShowTagNames(noteCopy), QStringLiteral("股票"));
        // The rate is the gain over the buy amount, (110 - 100) / 100, shown with a sign and one
        // decimal.
        QCOMPARE(NoteAssetExt::profitRateText(NoteItemExt::assetList(noteCopy).first()),
                 t("+10.0%"));
    }

    void rowTime() {
        const StockItem s =
            stock(907).copyWith({.updateAt = QDateTime(QDate(2024, 3, 5), {}),
                                 .cMeetUpdateAt = QDateTime(QDate(2024, 3, 6), {}),
                                 .cNearUpdateAt = QDateTime(QDate(2024, 3, 7), {})});
        // The two switches ask for the met time and the near time. Met wins when both are on, and
        // a prefix of m or n tells which time is shown; with both off, the plain update date
        // appears.
        QCOMPARE(StockItemExt::homeCellShowTime(s, true, true), QStringLiteral("m2024-03-06"));
        QCOMPARE(StockItemExt::homeCellShowTime(s, false, true), QStringLiteral("n2024-03-07"));
        QCOMPARE(StockItemExt::homeCellShowTime(s, false, false), QStringLiteral("2024-03-05"));
    }
};

// These tests need no window system, so the guiless main creates only a core application. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestConditions)
#include "tst_conditions.moc"
