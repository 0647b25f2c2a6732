/*
 * Tests the way of a quote from a typed or stored code to a parsed model, along with the HTTP and
 * GBK helpers it uses. Codes become one "/q=" address or several batches, the reply is decoded and
 * cut into records, and each record becomes a StockTxModel. The parsing tests use recorded replies
 * and small handmade records; the network tests run the whole path against a local server that
 * answers, fails, hangs or never stops sending. The service host is static in LxApi, so tests that
 * build an address or send a request set it first.
 */
#include "MarketTestSupport.h"

#include "common/https/GbkText.h"
#include "common/https/HttpGet.h"
#include "common/https/LxApi.h"
#include "main/ServiceRegistry.h"
#include "model/StockTxModel.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QtTest>

#include <stdexcept>

using namespace vantora;

// Qt Test keeps table cells as QVariant, so a type must be declared as a metatype before
// `addColumn` and `QFETCH` can use it.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(LoopbackServer::Answer)

namespace QTest {
// Lets a failed comparison print an optional. Qt Test frees the returned string with `delete[]`,
// hence `qstrdup` and not a bare literal.
template <> inline char* toString(const std::optional<QString>& value) {
    return value ? QTest::toString(*value) : qstrdup("(absent)");
}
} // namespace QTest

namespace {

// Decodes without going through `decodeGbk`, so a fault in that function does not show up as a
// parsing failure.
QString fixtureText(const QString& name) {
    return QStringDecoder("GB18030").decode(readFixture(name));
}

// The real record of `code` from a fixture reply, cut to its first `fieldCount` fields.
QString realRecord(const QString& code, qsizetype fieldCount) {
    // Both recorded replies are joined, so a code from either one can be asked for.
    const QString all = fixtureText(QStringLiteral("reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk")) +
                        fixtureText(QStringLiteral("reply_20261001_us_usidx_hk_hkidx_shidx.gbk"));
    const QString start = QStringLiteral("v_%1=\"").arg(code);
    // Points just past the opening quote. If the code is not found, `indexOf` gives -1 and `from`
    // ends up one below `start.size()`, which the assertion below catches.
    const qsizetype from = all.indexOf(start) + start.size();
    const QStringList fields = all.mid(from, all.indexOf(u'"', from) - from).split(u'~');
    Q_ASSERT(from >= start.size() && fields.size() >= fieldCount);
    // Passing both values to one `arg` call replaces the markers in a single pass, so a "%1"
    // inside the quote data would not be taken for a marker.
    return QStringLiteral("v_%1=\"%2\";\n").arg(code, fields.mid(0, fieldCount).join(u'~'));
}

// These two helpers give table cells the exact column type. A bare string literal would be stored
// as a QString and not match a column of optionals.
std::optional<QString> none() {
    return std::nullopt;
}
std::optional<QString> text(const char* value) {
    return QString::fromUtf8(value);
}

// Remembers the most bytes any of its replies took in from the connection.
class ReceivedCounter : public QNetworkAccessManager {
public:
    // The maximum over all requests sent through this manager; it is not reset between them.
    qint64 mostReceived = 0;

protected:
    // QNetworkAccessManager creates its replies through this virtual method, so counting here
    // covers each request without touching the code that sends it.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* data) override {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, data);
        // `received` is the running total for that reply, not the size of the latest piece, so a
        // maximum is right and a sum would count bytes twice.
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            mostReceived = std::max(mostReceived, received);
        });
        return reply;
    }
};

} // namespace

class TestQuotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void buildStockUrl_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("path");

        // For bare six-digit codes the leading digits choose the market: 6 and 5 give sh, 0, 3 and
        // 1 give sz, and 92 gives bj.
        QTest::addRow("sh 6") << QStringList{"600519"} << "/q=sh600519";
        QTest::addRow("sh 5 (fund)") << QStringList{"510300"} << "/q=sh510300";
        QTest::addRow("sz 0") << QStringList{"000001"} << "/q=sz000001";
        QTest::addRow("sz 3") << QStringList{"300750"} << "/q=sz300750";
        QTest::addRow("sz 1 (fund)") << QStringList{"159915"} << "/q=sz159915";
        QTest::addRow("bj 92") << QStringList{"920001"} << "/q=bj920001";
        // Six digits that fit no rule are sent without a prefix instead of being dropped or
        // guessed.
        QTest::addRow("six digits, no rule") << QStringList{"430047"} << "/q=430047";
        QTest::addRow("9 not followed by 2") << QStringList{"900901"} << "/q=900901";
        // Shorter digit strings are Hong Kong codes: spaces are trimmed first, then zeros fill up
        // to five digits, so " 700 " becomes hk00700.
        QTest::addRow("hk padded, trimmed") << QStringList{" 700 "} << "/q=hk00700";
        QTest::addRow("hk five digits") << QStringList{"12345"} << "/q=hk12345";
        QTest::addRow("us letters") << QStringList{"aapl"} << "/q=usAAPL";
        QTest::addRow("us with dot") << QStringList{"brk.b"} << "/q=usBRK.B";
        // "us" + a ticker as the service writes it is that ticker; lower case is a ticker.
        QTest::addRow("us + ticker") << QStringList{"usAAPL"} << "/q=usAAPL";
        QTest::addRow("us + index") << QStringList{"us.INX"} << "/q=us.INX";
        QTest::addRow("us + ticker with dot") << QStringList{"usBRK.b"} << "/q=usBRK.B";
        // Lower-case "usb" is a whole ticker and gets the prefix in front: usUSB, not usB. The
        // next row differs because "brk-b" is more than letters, so there "us" is read as the
        // prefix.
        QTest::addRow("lower-case ticker starting with us") << QStringList{"usb"} << "/q=usUSB";
        QTest::addRow("us prefix, not letters only") << QStringList{"usbrk-b"} << "/q=usBRK-B";
        QTest::addRow("prefixed code lower-cased") << QStringList{"SH600519"} << "/q=sh600519";
        QTest::addRow("stored hk code unchanged") << QStringList{"hk00700"} << "/q=hk00700";
        // An empty list still gives a well-formed address with nothing after "/q=".
        QTest::addRow("empty list") << QStringList{} << "/q=";
        QTest::addRow("joined in order")
            << QStringList{"600519", "700", "aapl"} << "/q=sh600519,hk00700,usAAPL";
        // Unescaped, "?" or "#" would end the path and cut off whatever codes follow. The test
        // also checks that the address has neither query nor fragment.
        QTest::addRow("query characters stay in the path") << QStringList{"ab?c#d"} << "/q=ab?c#d";
    }

    void buildStockUrl() {
        QFETCH(QStringList, codes);
        QFETCH(QString, path);
        LxApi::setHost(QStringLiteral("https://quotes.example"));
        const QUrl url = LxApi::buildStockUrl(codes);
        QCOMPARE(url.host(), QStringLiteral("quotes.example"));
        // `path()` returns the decoded form, which is why the expected values are written without
        // percent signs.
        QCOMPARE(url.path(), path);
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
    }

    void parse_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");
        // First record of the reply:
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<std::optional<QString>>("pe");
        QTest::addColumn<std::optional<QString>>("cap");
        QTest::addColumn<std::optional<QString>>("pb");

        // Field counts: 3 is too short; the P/E, market cap and P/B columns appear as the record
        // reaches them.
        QTest::addRow("sh, 3 fields") << realRecord("sh600519", 3) << 0 << ""
                                      << ""
                                      << ""
                                      << "" << none() << none() << none();
        // Four fields are the least that make a record, as the price is the fourth.
        QTest::addRow("sh, 4 fields") << realRecord("sh600519", 4) << 1 << "sh600519"
                                      << "sh"
                                      << "贵州茅台"
                                      << "1309.88" << none() << none() << none();
        QTest::addRow("sh, 40 fields") << realRecord("sh600519", 40) << 1 << "sh600519"
                                       << "sh"
                                       << "贵州茅台"
                                       << "1309.88" << text("20.11") << none() << none();
        QTest::addRow("sh, 46 fields") << realRecord("sh600519", 46) << 1 << "sh600519"
                                       << "sh"
                                       << "贵州茅台"
                                       << "1309.88" << text("20.11") << text("16374.57") << none();
        QTest::addRow("sh, full") << realRecord("sh600519", 88) << 1 << "sh600519"
                                  << "sh"
                                  << "贵州茅台"
                                  << "1309.88" << text("20.11") << text("16374.57") << text("6.52");
        // A whole ratio is shown without decimals, "15", while the price "275.60" stays as it was
        // sent.
        QTest::addRow("sz, full, whole P/E")
            << realRecord("sz300750", 88) << 1 << "sz300750"
            << "sz"
            << "宁德时代"
            << "275.60" << text("15") << text("12752.70") << text("3.42");
        // A negative P/E is a real value and is kept, not treated as missing.
        QTest::addRow("bj, 40 fields, negative P/E")
            << realRecord("bj920819", 40) << 1 << "bj920819"
            << "bj"
            << "颖泰生物"
            << "2.96" << text("-13.61") << none() << none();
        QTest::addRow("hk, 3 fields") << realRecord("hk00700", 3) << 0 << ""
                                      << ""
                                      << ""
                                      << "" << none() << none() << none();
        // The columns depend on the market: 40 fields are enough for a P/E in a mainland or US
        // record, but not in a Hong Kong one.
        QTest::addRow("hk, 40 fields") << realRecord("hk00700", 40) << 1 << "hk00700"
                                       << "hk"
                                       << "腾讯控股"
                                       << "431.00" << none() << none() << none();
        QTest::addRow("hk, 58 fields") << realRecord("hk00700", 58) << 1 << "hk00700"
                                       << "hk"
                                       << "腾讯控股"
                                       << "431.00" << text("14.45") << text("39189.13") << none();
        QTest::addRow("hk, full") << realRecord("hk00700", 78) << 1 << "hk00700"
                                  << "hk"
                                  << "腾讯控股"
                                  << "431.00" << text("14.45") << text("39189.13") << text("3.01");
        // Zero is a value and comes out as "0". Compare the ETF row below, where empty fields come
        // out as absent.
        QTest::addRow("hk index, zeros") << realRecord("hkHSI", 78) << 1 << "hkHSI"
                                         << "hk"
                                         << "恒生指数"
                                         << "24613.27" << text("0") << text("0") << text("0");
        QTest::addRow("us, 3 fields") << realRecord("usAAPL", 3) << 0 << ""
                                      << ""
                                      << ""
                                      << "" << none() << none() << none();
        QTest::addRow("us, 40 fields") << realRecord("usAAPL", 40) << 1 << "usAAPL"
                                       << "us"
                                       << "苹果"
                                       << "333.02" << text("38.19") << none() << none();
        QTest::addRow("us, full, P/B from 51")
            << realRecord("usAAPL", 73) << 1 << "usAAPL"
            << "us"
            << "苹果"
            << "333.02" << text("38.19") << text("48601.54") << text("45.20");
        QTest::addRow("us ETF, empty fields") << realRecord("usSPY", 73) << 1 << "usSPY"
                                              << "us"
                                              << "标普500指数ETF-SPDR"
                                              << "762.63" << none() << none() << none();

        // Prices and numbers.
        QTest::addRow("hk price gets two decimals")
            << "v_hk00001=\"100~A~00001~388.4\";" << 1 << "hk00001"
            << "hk"
            << "A"
            << "388.40" << none() << none() << none();
        // Formatting applies to prices that can be read as numbers; other text is passed through
        // rather than lost.
        QTest::addRow("hk price that is not a number is kept")
            << "v_hk00001=\"100~A~00001~n/a\";" << 1 << "hk00001"
            << "hk"
            << "A"
            << "n/a" << none() << none() << none();
        QTest::addRow("sh price kept as sent")
            << "v_sh600000=\"1~B~600000~168.00\";" << 1 << "sh600000"
            << "sh"
            << "B"
            << "168.00" << none() << none() << none();
        // All 60 fields hold a number, so a ratio column of any known market would be filled. For
        // an unknown prefix the ratios must stay absent all the same.
        QTest::addRow("other prefix: no ratios")
            << QStringLiteral("v_jj000001=\"%1\";").arg(QStringList(60, "25.0").join(u'~')) << 1
            << "jj000001"
            << "unknown"
            << "25.0"
            << "25.0" << none() << none() << none();

        // Replies as a whole.
        QTest::addRow("unknown code: no record") << fixtureText("pv_none_match.gbk") << 0 << ""
                                                 << ""
                                                 << ""
                                                 << "" << none() << none() << none();
        QTest::addRow("empty reply") << "" << 0 << ""
                                     << ""
                                     << ""
                                     << "" << none() << none() << none();
        // `v_bad` has the shape of a record but too few fields, so it does not count. The last
        // record lacks its semicolon and still does, which makes two.
        QTest::addRow("noise between records is ignored")
            << "garbage\nv_sz000001=\"1~C~000001~1\";\n<html>v_bad=\"\";x "
               "v_sh600000=\"1~D~600000~2\""
            << 2 << "sz000001"
            << "sz"
            << "C"
            << "1" << none() << none() << none();
        QTest::addRow("mainland fixture")
            << fixtureText("reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk") << 6 << "sh600519"
            << "sh"
            << "贵州茅台"
            << "1309.88" << text("20.11") << text("16374.57") << text("6.52");
        QTest::addRow("foreign fixture")
            << fixtureText("reply_20261001_us_usidx_hk_hkidx_shidx.gbk") << 12 << "usAAPL"
            << "us"
            << "苹果"
            << "333.02" << text("38.19") << text("48601.54") << text("45.20");
    }

    void parse() {
        QFETCH(QString, body);
        QFETCH(int, count);
        const QList<QVariantMap> maps = LxApi::parseTencentStockData(body);
        QCOMPARE(maps.size(), count);
        // Rows without records leave the other columns blank, and there is no first record to
        // read.
        if (count == 0)
            return;
        const StockTxModel quote = StockTxModel::fromJson(maps.first());
        // Code, market, name and price are dereferenced, so a parsed record must have them. The
        // three ratios are compared as optionals, since absent is a valid result for them.
        QTEST(*quote.code, "code");
        QTEST(*quote.marketType, "market");
        QTEST(*quote.name, "name");
        QTEST(*quote.currentPrice, "price");
        QTEST(quote.peRatioTtm, "pe");
        QTEST(quote.totalMarketCap, "cap");
        QTEST(quote.pbRatio, "pb");
    }

    void parseKeepsReplyOrderAndCodes() {
        const QList<StockTxModel> quotes =
            LxApi::parseQuotes(fixtureText("reply_20261001_us_usidx_hk_hkidx_shidx.gbk"));
        QStringList codes;
        for (const auto& quote : quotes)
            codes << *quote.code;
        QCOMPARE(codes,
                 (QStringList{"usAAPL", "usBRK.B", "usJPM", "usKO", "usSPY", "us.INX", "us.DJI",
                              "hk00700", "hk09988", "hk00005", "hkHSI", "sh000001"}));
        // Index 5 is "us.INX": an index with a dot after the prefix still belongs to the us
        // market.
        QCOMPARE(*quotes.at(5).marketType, QStringLiteral("us"));
        QCOMPARE(*quotes.last().pbRatio, QStringLiteral("0"));
    }

    void formatNumber_data() {
        QTest::addColumn<std::optional<QString>>("input");
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::addRow("absent") << none() << none();
        QTest::addRow("empty") << text("") << none();
        QTest::addRow("not a number") << text("abc") << none();
        QTest::addRow("dash") << text("-") << none();
        // "nan" and "inf" can be read as floating-point values, so a successful conversion is not
        // enough; they must be turned into absent as well.
        QTest::addRow("NaN cannot be written") << text("nan") << none();
        QTest::addRow("infinity cannot be written") << text("inf") << none();
        QTest::addRow("whole with .0") << text("12.0") << text("12");
        QTest::addRow("whole") << text("25") << text("25");
        QTest::addRow("zero with decimals") << text("0.00") << text("0");
        // The sign of a negative zero must not reach the text as "-0".
        QTest::addRow("negative zero") << text("-0.0") << text("0");
        QTest::addRow("rounded up") << text("12.345") << text("12.35");
        // The nearest double to 1.005 lies slightly below it, so two decimals give 1.00. For
        // 12.345 above, the nearest double lies slightly over the half and gives 12.35.
        QTest::addRow("binary value just below half") << text("1.005") << text("1.00");
        QTest::addRow("one decimal padded") << text("8.5") << text("8.50");
        // 0.125 is exact in binary, so this is a true tie. Rounding half to even would give 0.12
        // here.
        QTest::addRow("exact half rounds away from zero") << text("0.125") << text("0.13");
        QTest::addRow("negative") << text("-13.614") << text("-13.61");
        // Too large for 32 bits, and it must not come out in exponent form either.
        QTest::addRow("large whole") << text("4858320758781") << text("4858320758781");
        QTest::addRow("exponent") << text("1.5e3") << text("1500");
    }

    void formatNumber() {
        QFETCH(std::optional<QString>, input);
        QTEST(LxApi::formatNumber(input), "expected");
    }

    void modelJson() {
        StockTxModel quote;
        quote.code = QStringLiteral("hk00700");
        quote.currentPrice = QStringLiteral("431.00");
        const QVariantMap json = quote.toJson();
        // The map has all seven keys although just two were set; the unset ones are stored as
        // null.
        QCOMPARE(json.size(), 7);
        QVERIFY(json.value("name").isNull());
        QCOMPARE(json.value("current_price").toString(), QStringLiteral("431.00"));
        // The way back must turn those nulls into absent fields again, or the two models would
        // differ.
        QCOMPARE(StockTxModel::fromJson(json), quote);

        QVERIFY(!StockTxModel::fromJson({}).found());
        QVERIFY(!StockTxModel().found());
        // A price given as a number is refused with an exception, not converted: the model holds
        // prices as text, so that "431.00" does not lose its decimals.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 StockTxModel::fromJson({{"current_price", 431.0}}));
    }

    void decodeGbk_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addRow("fixture") << readFixture("reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk")
                                 << true;
        QTest::addRow("empty") << QByteArray() << true;
        // One bad sequence makes the whole text invalid; nothing is patched with replacement
        // characters.
        QTest::addRow("invalid bytes") << QByteArray::fromHex("7620ffff41") << false;
        // The last byte begins a two-byte character whose second byte is missing, as in a reply
        // cut off in transit.
        QTest::addRow("cut inside a character") << QByteArray::fromHex("76c6bbb9") << false;
    }

    void decodeGbk() {
        QFETCH(QByteArray, bytes);
        QTEST(vantora::decodeGbk(bytes).has_value(), "valid");
    }

    void request_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count"); // -1: absent result

        using A = LoopbackServer::Answer;
        // The fixture holds six records; only those of the codes asked for are taken.
        QTest::addRow("reply") << int(A::Reply) << 200
                               << readFixture("reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk") << 2;
        // An empty list is a success: the service answered and knows none of the codes. Failures
        // give an absent result instead.
        QTest::addRow("no record is an empty list")
            << int(A::Reply) << 200 << readFixture("pv_none_match.gbk") << 0;
        QTest::addRow("empty body") << int(A::Reply) << 200 << QByteArray() << 0;
        // The HTTP status is fine here. The request fails because the body cannot be decoded, even
        // though the damage is in one name.
        QTest::addRow("garbled body")
            << int(A::Reply) << 200 << QByteArray("v_sh600519=\"1~\xff\xff~600519~1\";") << -1;
        QTest::addRow("server error") << int(A::Reply) << 500 << QByteArray("oops") << -1;
        QTest::addRow("not found") << int(A::Reply) << 404 << QByteArray() << -1;
        QTest::addRow("connection closed") << int(A::Close) << 0 << QByteArray() << -1;
        QTest::addRow("never answers") << int(A::Hang) << 0 << QByteArray() << -1;
    }

    void request() {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);

        LoopbackServer server([&](const QByteArray&) {
            return LoopbackServer::Answer{LoopbackServer::Answer::Mode(mode), status, body};
        });
        LxApi::setHost(server.baseUrl());
        LxApi api;
        // Makes the server that never answers fail in 300 ms, far below the 10 seconds allowed for
        // the task.
        api.setTransferTimeout(std::chrono::milliseconds(300));
        QSignalSpy failures(&api, &LxApi::requestFailed);

        // Two optionals are nested: the outer one is empty when the task did not finish in time,
        // the inner one when the request failed.
        const auto result = waitForTask(api.requestStockData({"600519", "000001", "700"}), 10000);
        QVERIFY2(result.has_value(), "request did not finish");
        // The client itself may resend once when the server drops the connection.
        QVERIFY(!server.targets().isEmpty() && server.targets().size() <= 2);
        // The typed forms are converted before sending, so "700" must appear as hk00700 and the
        // order must be that of the call.
        for (const QByteArray& target : server.targets())
            QCOMPARE(target, QByteArray("/q=sh600519,sz000001,hk00700"));
        // A failure gives an absent result together with exactly one signal; a success gives a
        // list and no signal.
        if (count < 0) {
            QVERIFY(!result->has_value());
            QCOMPARE(failures.size(), 1);
        } else {
            QVERIFY(result->has_value());
            QCOMPARE((*result)->size(), count);
            QCOMPARE(failures.size(), 0);
        }
    }

    void storedCode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sent");

        // Every stored code is one the service returned: it goes back as it is.
        for (const char* code : {"usAAPL", "usBRK.B", "us.INX", "us.DJI", "hkHSI", "hk00700",
                                 "sh600519", "sz000001", "bj920819", "sh000001"})
            QTest::addRow("%s", code) << code << code;
        // A code without a market prefix is read as typed.
        QTest::addRow("bare mainland code") << "600519"
                                            << "sh600519";
        // Without a market prefix a stored value goes through the same reading as typed text.
        QTest::addRow("bare hk digits") << "700"
                                        << "hk00700";
    }

    void storedCode() {
        QFETCH(QString, stored);
        QTEST(LxApi::storedCodeToServiceCode(stored), "sent");
    }

    // What a code field may send: every form the service knows, typed as people type it; text
    // that no code looks like is never sent.
    void typedCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code"); // empty: cannot be a code
        // Forms that are accepted come back as typed: case and missing prefixes are left alone at
        // this stage, so "aapl" stays "aapl".
        for (const char* code : {"600519", "700", "00700", "aapl", "brk.b", "usBRK-B", "us.INX",
                                 "hkHSI", "sh600519", "SH600519", "bj920819", "sh999999"})
            QTest::addRow("%s", code) << code << code;
        // U+3000 is the wide space of Chinese input methods and has to be trimmed like an ordinary
        // one.
        QTest::addRow("spaces around") << " 600519\u3000"
                                       << "600519";
        // Full-width digits and letters are turned into their ASCII forms, so text typed in that
        // mode is still found.
        QTest::addRow("full-width digits") << "６００５１９"
                                           << "600519";
        QTest::addRow("full-width prefix") << "ｓｈ６００５１９"
                                           << "sh600519";
        // A space inside the text, a trailing semicolon or a leading dash refuses the whole input;
        // it is not repaired by dropping characters.
        for (const char* text : {"abc!@#", "600 519", "贵州茅台", "sh600519;", "-600519", "", "."})
            QTest::addRow("refused %s", text) << text << "";
        QTest::addRow("too long") << QString(40, u'1') << "";
    }
    void typedCode() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        const QString text = LxApi::typedCodeText(typed);
        // The check runs on the cleaned text, not on the raw input, so the two calls belong
        // together in this order.
        QCOMPARE(LxApi::canBeStockCode(text), !code.isEmpty());
        if (!code.isEmpty())
            QCOMPARE(text, code);
    }

    // The refresh asks for US stocks, US and Hong Kong indexes by their stored codes and gets
    // each quote back under that code, from the real replies.
    void storedCodesRefresh() {
        const QHash<QString, QByteArray> records =
            fixtureRecords(QStringLiteral("reply_20261001_us_usidx_hk_hkidx_shidx.gbk"));
        LoopbackServer server(
            [&](const QByteArray& target) { return quoteServiceAnswer(target, records); });
        LxApi::setHost(server.baseUrl());
        LxApi api;
        // The order differs from that of the recorded reply, where usSPY comes before the indexes.
        // The result has to follow the request.
        const QStringList stored{"usAAPL", "usBRK.B", "us.INX", "us.DJI",
                                 "hkHSI",  "hk00700", "usSPY",  "sh000001"};
        const auto result = waitForTask(api.requestStockData(stored));
        QVERIFY(result && *result);
        QCOMPARE(server.targets().size(), 1);
        // Stored codes must go out unchanged: case, dots and prefixes included.
        QCOMPARE(requestedCodes(server.targets().first()), stored);
        QStringList codes;
        for (const StockTxModel& quote : **result)
            codes << *quote.code;
        QCOMPARE(codes, stored);
        QCOMPARE(*(*result)->at(0).currentPrice, QStringLiteral("333.02"));
        QCOMPARE(*(*result)->at(4).name, QStringLiteral("恒生指数"));
    }

    void batchesFor_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("codeLength");
        QTest::addRow("one code") << 1 << 8;
        QTest::addRow("6,000 codes") << 6000 << 8;
        QTest::addRow("20,000 codes") << 20000 << 8;
        QTest::addRow("codes longer than the limit") << 3 << 3000;
    }

    // Consecutive runs that together are the input, each address within the limit unless a
    // single code is longer than that.
    void batchesFor() {
        QFETCH(int, count);
        QFETCH(int, codeLength);
        LxApi::setHost(QStringLiteral("https://qt.gtimg.cn"));
        QStringList codes;
        // Pads the number so that the code has exactly `codeLength` characters: with 8, number 5
        // becomes sh000005.
        for (int i = 0; i < count; ++i)
            codes << QStringLiteral("sh%1").arg(i, codeLength - 2, 10, QLatin1Char('0'));
        const QList<QStringList> batches = LxApi::batchesFor(codes);
        QStringList joined;
        for (const QStringList& batch : batches) {
            QVERIFY(!batch.isEmpty());
            // Measured on the encoded address, host included, because that is what is sent and
            // what a server limits.
            const qsizetype length = LxApi::buildServiceUrl(batch).toEncoded().size();
            QVERIFY2(length <= LxApi::kMaxUrlLength || batch.size() == 1,
                     qPrintable(QString::number(length)));
            joined << batch;
        }
        // Equality of the joined batches shows at once that no code was lost, repeated or moved.
        QCOMPARE(joined, codes);
        // A code of 8 characters takes 9 with its comma, so 6,000 codes may use at most 6000 * 9 /
        // 1800 + 1 = 31 batches.
        if (count > 1000) // full batches: not cut needlessly small
            QVERIFY(batches.size() <= count * (codeLength + 1) / 1800 + 1);
    }

    void longList_data() {
        QTest::addColumn<QString>("failing"); // a code whose batch the server fails
        QTest::addColumn<QString>("absurd");  // an extra stored code, far too long for an address

        QTest::addRow("every batch answered") << ""
                                              << "";
        // The code must be one the loop in `longList` creates: 3001 % 4 is 1, which picks "sz",
        // and the number is padded to 003001.
        QTest::addRow("server fails one batch") << "sz003001"
                                                << "";
        QTest::addRow("one absurd stored code") << "" << QString(5000, u'x').prepend("sh");
    }

    // 6,000 codes against a server that refuses addresses over 2 KB: every code that can be
    // asked for comes back, in the callers' order; a failed batch fails only its own codes, with
    // one failure signal, and no log line carries the address.
    void longList() {
        QFETCH(QString, failing);
        QFETCH(QString, absurd);

        QStringList stored;
        QHash<QString, QByteArray> records;
        const char* markets[] = {"sh", "sz", "hk", "us"};
        for (int i = 0; i < 6000; ++i) {
            const QString code = QString::fromLatin1(markets[i % 4]) +
                                 QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            stored << code;
            // Both `%2` markers take the first number and `%3` the second. For i = 7 the record is
            // `v_us000007="1~N7~7~7.50";`, four fields being enough for a quote.
            records.insert(
                code,
                QStringLiteral("v_%1=\"1~N%2~%2~%3.50\";\n").arg(code).arg(i).arg(i).toLatin1());
        }
        // Placed in the middle so that ordinary codes on both sides show whether one bad code
        // disturbs its neighbours.
        if (!absurd.isEmpty())
            stored.insert(3000, absurd);

        LoopbackServer server([&](const QByteArray& target) {
            if (target.size() > 2048)
                return LoopbackServer::Answer::status_(414);
            if (!failing.isEmpty() && requestedCodes(target).contains(failing))
                return LoopbackServer::Answer::status_(500);
            return quoteServiceAnswer(target, records);
        });
        LxApi::setHost(server.baseUrl());
        LxApi api;
        QSignalSpy failures(&api, &LxApi::requestFailed);

        // A message handler is a plain function pointer, so the lambda cannot capture and needs a
        // static list. Being static, the list also outlives a row and must be cleared.
        static QStringList logged;
        logged.clear();
        // Switches on the debug lines of this category, so the log check further down covers them
        // too.
        QLoggingCategory::setFilterRules(QStringLiteral("vantora.market.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
        const auto result = waitForTask(api.requestQuotes(stored), 60000);
        // Restored before the first check, because a failing check leaves the function at once and
        // would leave the handler installed.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(result, "request did not finish");

        QStringList expectedFailed;
        if (!failing.isEmpty()) {
            // The test does not know where the client cuts its batches, so it reads the failed
            // batch from the address the server received.
            for (const QByteArray& target : server.targets())
                if (requestedCodes(target).contains(failing))
                    expectedFailed = requestedCodes(target);
            // More than one code shows that a batch failed, and fewer than 1,000 that the failure
            // did not spread through the list.
            QVERIFY(expectedFailed.size() > 1 && expectedFailed.size() < 1000);
        }
        // The absurd code must fail by itself, without taking along codes that could have shared
        // its batch.
        if (!absurd.isEmpty())
            expectedFailed = QStringList{absurd};
        QCOMPARE(result->failedCodes, expectedFailed);

        // What should come back is the input without the failed codes, still in its order. This
        // works with `removeOne` because the generated codes are unique.
        QStringList expected = stored;
        for (const QString& code : std::as_const(expectedFailed))
            expected.removeOne(code);
        QStringList codes;
        for (const StockTxModel& quote : result->quotes)
            codes << *quote.code;
        QCOMPARE(codes, expected);
        QCOMPARE(failures.size(), expectedFailed.isEmpty() ? 0 : 1);

        for (const QByteArray& target : server.targets())
            QVERIFY(target.size() <= 2048 || !absurd.isEmpty());
        // 6,000 codes of 9 characters with comma are 54,000 characters, which need at least 27
        // addresses of 2,048, so fewer requests would mean codes were not asked for.
        QVERIFY(server.targets().size() > 20);
        // The first argument of the signal is its message, which must not list the codes either.
        for (const QList<QVariant>& failure : std::as_const(failures))
            QVERIFY(!failure.first().toString().contains(stored.first()));
        for (const QString& line : std::as_const(logged)) {
            QVERIFY2(!line.contains(QStringLiteral("/q=")), qPrintable(line.left(200)));
            QVERIFY2(line.size() < 300, qPrintable(line.left(200)));
        }
    }

    void replyLimits_data() {
        QTest::addColumn<int>("mode");
        QTest::addRow("endless reply") << int(LoopbackServer::Answer::Endless);
        QTest::addRow("trickling reply") << int(LoopbackServer::Answer::Trickle);
    }

    // A server that never stops sending, or sends a byte now and then for ever, fails the
    // request once a limit is reached instead of holding it (and the memory) for ever.
    void replyLimits() {
        QFETCH(int, mode);
        LoopbackServer server([&](const QByteArray&) {
            return LoopbackServer::Answer{LoopbackServer::Answer::Mode(mode), 200, {}};
        });
        LxApi::setHost(server.baseUrl());
        LxApi api;
        // The limits are small enough for either kind of reply to fail long before the 20 seconds
        // given to the task.
        api.setLimits({std::chrono::seconds(5), std::chrono::milliseconds(500), 256 * 1024});
        QSignalSpy failures(&api, &LxApi::requestFailed);
        const auto result = waitForTask(api.requestStockData({"sh600519", "hk00700"}), 20000);
        QVERIFY2(result, "request did not finish");
        QVERIFY(!result->has_value());
        // The codes fail together with one signal.
        QCOMPARE(failures.size(), 1);
    }

    // A server that answers no batch fails a long list within the request's own limit: batches
    // not started by then are not sent at all.
    void requestTimeLimit() {
        LoopbackServer server([](const QByteArray&) { return LoopbackServer::Answer::hang(); });
        LxApi::setHost(server.baseUrl());
        LxApi api;
        // The limits for a single reply are far above 500 ms, so nothing but the limit for the
        // whole request can end this test in time.
        api.setLimits({std::chrono::seconds(30), std::chrono::seconds(30), 1024 * 1024});
        api.setRequestTimeLimit(std::chrono::milliseconds(500));
        QStringList codes;
        for (int i = 0; i < 6000; ++i)
            codes << QStringLiteral("sh%1").arg(600000 + i);
        QSignalSpy failures(&api, &LxApi::requestFailed);
        const auto result = waitForTask(api.requestQuotes(codes), 20000);
        QVERIFY2(result, "request did not finish");
        // Codes in batches that were never sent count as failed too, and the list keeps the
        // caller's order.
        QCOMPARE(result->failedCodes, codes);
        QCOMPARE(failures.size(), 1);
        // Just the first wave of batches may have gone out. As no reply frees a place, a higher
        // number would mean that batches were still started after the time limit.
        QVERIFY(server.targets().size() <= LxApi::kMaxConcurrentBatches);
    }

    void httpLimits_data() {
        QTest::addColumn<LoopbackServer::Answer>("answer");
        QTest::addColumn<QString>("error"); // null: success

        QTest::addRow("within the limits")
            << LoopbackServer::Answer::ok(QByteArray(1000, 'a')) << QString();
        // 5,000 bytes are over the cap of 4,096. The error text is the same as for an endless
        // reply, so callers need not tell the two apart.
        QTest::addRow("announced length too large")
            << LoopbackServer::Answer::ok(QByteArray(5000, 'a')) << "reply larger than 4096 bytes";
        QTest::addRow("endless") << LoopbackServer::Answer::endless()
                                 << "reply larger than 4096 bytes";
        // The bytes keep coming but too slowly to reach the cap, so the time limit for the
        // complete reply has to end this one.
        QTest::addRow("trickling")
            << LoopbackServer::Answer::trickle() << "no complete reply within 300 ms";
        QTest::addRow("HTTP error") << LoopbackServer::Answer::status_(404) << "HTTP status 404";
    }

    void httpLimits() {
        QFETCH(LoopbackServer::Answer, answer);
        QFETCH(QString, error);
        LoopbackServer server([&](const QByteArray&) { return answer; });
        // The error is compared in full below, so this also shows that neither path nor query gets
        // into the message.
        const QUrl url(server.baseUrl() + QStringLiteral("/secret-path?codes=1,2,3"));
        const auto result = waitForTask(
            http::get(url, {std::chrono::seconds(5), std::chrono::milliseconds(300), 4096}));
        QVERIFY2(result, "request did not finish");
        QCOMPARE(result->error, error);
        // Success is marked by a null error string, which is why the table uses `QString()` for
        // that row.
        QCOMPARE(result->ok(), error.isNull());
        if (result->ok())
            QCOMPARE(result->body, answer.body);
    }

    // An endless reply is cut as it arrives: the client takes no more than the cap and one read
    // buffer from the connection, however fast the server sends.
    void endlessReplyStopsAtTheCap() {
        LoopbackServer server([](const QByteArray&) { return LoopbackServer::Answer::endless(); });
        ReceivedCounter manager;
        // Large compared with the 4,096 bytes used above, so that data arrives in many pieces
        // before the cap is reached.
        const qint64 cap = 2 * 1024 * 1024;
        const QUrl url(server.baseUrl() + QStringLiteral("/endless"));
        // Repeated because how the data is split on arrival varies. The manager keeps its maximum,
        // so each pass checks the worst case so far.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The reply may take 10 seconds, so that the size and not the time is what ends it, as
            // the exact error text confirms.
            auto pending =
                http::get(url, {std::chrono::seconds(5), std::chrono::seconds(10), cap}, &manager);
            const auto result = waitForTask(std::move(pending), 20000);
            QVERIFY2(result, "request did not finish");
            QCOMPARE(result->error, QStringLiteral("reply larger than %1 bytes").arg(cap));
            // What had arrived before the cut is not handed over as a partial body.
            QVERIFY(result->body.isEmpty());
            // The lower bound proves that the reply really ran past the cap; without it the upper
            // bound would also hold if nothing had been counted.
            QVERIFY2(manager.mostReceived > cap, QByteArray::number(manager.mostReceived));
            QVERIFY2(manager.mostReceived <= cap + http::kReadBufferBytes,
                     QByteArray::number(manager.mostReceived));
        }
    }

    // A reply is outside input: no field of it reaches the caller longer than a real one.
    void boundedFields_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("price");
        QTest::addColumn<std::optional<QString>>("pe");

        // Builds the rest of a 40-field record after the first two fields: the code, the price as
        // `%1`, 35 fillers, then the P/E as the last field, the shortest mainland record that has
        // one.
        const QString tail = QStringLiteral("~600519~%1") + QStringLiteral("~1").repeated(35) +
                             QStringLiteral("~%2");
        QTest::addRow("10-million-character name")
            << QStringLiteral("v_sh600519=\"1~%1%2\";")
                   .arg(QString(10000000, u'名'), tail.arg("1309.88", "20.11"))
            << 1 << QString(quotelimits::kMaxNameLength, u'名') << text("1309.88") << text("20.11");
        // The emoji takes two UTF-16 units and starts at the last allowed position. Cutting by
        // length alone would keep half of it, so the whole character must go.
        QTest::addRow("name not cut inside a character")
            << QStringLiteral("v_sh600519=\"1~%1%2%3\";")
                   .arg(QString(quotelimits::kMaxNameLength - 1, u'a'), QStringLiteral("😀"),
                        tail.arg("1", "2"))
            << 1 << QString(quotelimits::kMaxNameLength - 1, u'a') << text("1") << text("2");
        // Numbers that are too long become absent and are not shortened, since a shortened number
        // would be a different value. The record itself remains.
        QTest::addRow("huge numbers are dropped")
            << QStringLiteral("v_sh600519=\"1~M%1\";")
                   .arg(tail.arg(QString(100000, u'9'), QStringLiteral("1e300")))
            << 1 << "M" << none() << none();
        // A code cannot be shortened either, as it would then name another stock, so the record is
        // dropped as a whole.
        QTest::addRow("over-long code is no record")
            << QStringLiteral("v_sh%1=\"1~M~1~2\";").arg(QString(100000, u'6')) << 0 << "" << none()
            << none();
    }

    void boundedFields() {
        QFETCH(QString, record);
        QFETCH(int, count);
        const QList<StockTxModel> quotes = LxApi::parseQuotes(record);
        QCOMPARE(quotes.size(), count);
        if (count == 0)
            return;
        QTEST(*quotes.first().name, "name");
        // Compared as an optional, unlike in `parse`, because here a missing price is one of the
        // expected results.
        QTEST(quotes.first().currentPrice, "price");
        QTEST(quotes.first().peRatioTtm, "pe");
    }
};

QTEST_GUILESS_MAIN(TestQuotes)
#include "tst_quotes.moc"
