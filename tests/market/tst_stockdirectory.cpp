/*
 * Tests StockNameService end to end: parsing one directory page, downloading page after page from
 * a loopback server, storing the result in a cache and reading it back, then searching it and
 * picking a code out of free text. Table-driven slots pair a _data function with a body of the
 * same name. Host, page limits and clock are set through static calls, so a test that downloads
 * sets its own host first. One cache, opened in initTestCase, serves both the refresh and the
 * lastUpdateTime tests, which therefore see each other's entries.
 */
#include "MarketTestSupport.h"

#include "common/core/Clock.h"
#include "common/core/LxCache.h"
#include "common/services/StockNameService.h"
#include "model/StockTxModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace vantora;

using ProgressCalls = QList<std::pair<int, int>>;
// addColumn and QFETCH carry values through Qt's meta-type system; the macro has to stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ProgressCalls)

namespace {

// A JSON page of `count` stocks with codes first, first + 1, ...
QByteArray page(int first, int count) {
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every element but the first, because JSON allows no trailing
        // comma; a count of 0 gives "[]".
        if (i)
            json += ",";
        // One arg() call fills all three %1 places. The number is padded to six digits, so
        // page(101, 100) runs from 000101 to 000200.
        json += QStringLiteral(R"({"symbol":"sh%1","code":"%1","name":"股票%1","trade":"1.00"})")
                    .arg(first + i, 6, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    return json + "]";
}

// The request target is a path with a query. A missing or non-numeric page gives 0, which no real
// page uses since numbering starts at 1.
int pageNumber(const QByteArray& target) {
    return QUrlQuery(QUrl(QString::fromLatin1(target)).query()).queryItemValue("page").toInt();
}

// Keeps the order of the pairs, on which the expected results of the search and detection tests
// depend.
StockDirectory directoryOf(const QList<StockNamePair>& pairs) {
    StockDirectory directory;
    for (const auto& [code, name] : pairs)
        directory.insert(code, name);
    return directory;
}

} // namespace

class TestStockDirectory : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // Declared after the directory so that it is destroyed first, while its files still exist.
    std::unique_ptr<LxCache> m_cache; // opened from m_dataDir

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A failure here makes Qt Test skip the test functions, so none runs with paths taken from
        // a directory that was not created.
        QVERIFY(m_dataDir.isValid());
        // The variables must be set before the cache below is constructed, or it could open
        // outside the temporary directory.
        qputenv("VANTORA_DATA_DIR", m_dataDir.path().toUtf8());
        qputenv("VANTORA_CONFIG_DIR", m_dataDir.path().toUtf8());
        qputenv("XDG_CACHE_HOME", m_dataDir.path().toUtf8());
        m_cache = std::make_unique<LxCache>();
        m_cache->init();
    }

    // Pins the whole query, including num=100: the download tests rely on a page of fewer than 100
    // stocks being the last. Nothing is sent to this host.
    void pageUrl() {
        StockNameService::setHost(QStringLiteral("https://directory.example"));
        QCOMPARE(StockNameService::pageUrl(3).toString(),
                 QStringLiteral("https://directory.example/quotes_service/api/json_v2.php/"
                                "Market_Center.getHQNodeData?page=3&num=100&sort=symbol&asc=1&"
                                "node=hs_a&_s_r_a=page"));
    }

    // Separates three outcomes: a page with elements, a valid page that marks the end (empty
    // array, null or blank), and an invalid body. "elements" counts what the array holds, usable
    // or not, so a page full of skipped entries is not taken for the end.
    void parsePage_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("last");
        QTest::addColumn<int>("elements");
        QTest::addColumn<QList<StockNamePair>>("stocks");

        QTest::addRow("real page")
            << readFixture("quoted_hs_a_gainers_20261021_trimmed.json") << true << false << 3
            << QList<StockNamePair>{
                   {"920296", "N文峰"}, {"300296", "利亚德"}, {"688500", "慧辰股份"}};
        QTest::addRow("empty array") << readFixture("past_end_empty_array.txt") << true << true << 0
                                     << QList<StockNamePair>{};
        QTest::addRow("null") << readFixture("past_end_null.txt") << true << true << 0
                              << QList<StockNamePair>{};
        QTest::addRow("blank body")
            << QByteArray(" \r\n\t") << true << true << 0 << QList<StockNamePair>{};
        // Eight elements, two stocks: the number, string, null, array, empty code and missing name
        // are dropped, while a code given as the number 600000 is accepted and becomes text.
        QTest::addRow("unusable elements are skipped")
            << QByteArray(R"([1,"x",null,[],{"code":"","name":"A"},{"code":"000001"},)"
                          R"({"code":600000,"name":"浦发银行"},{"code":"000002","name":"万科A"}])")
            << true << false << 8
            << QList<StockNamePair>{{"600000", "浦发银行"}, {"000002", "万科A"}};
        // The two fields are bounded differently: an over-long code drops its element, an
        // over-long name is cut to kMaxNameLength and the stock is kept.
        QTest::addRow("over-long fields are bounded")
            << ("[{\"code\":\"" + QByteArray(100000, '6') +
                "\",\"name\":\"A\"},{\"code\":\"000003\",\"name\":\"" + QByteArray(1000000, 'N') +
                "\"}]")
            << true << false << 2
            << QList<StockNamePair>{{"000003", QString(quotelimits::kMaxNameLength, u'N')}};
        QTest::addRow("object instead of array")
            << QByteArray(R"({"code":"1"})") << false << false << 0 << QList<StockNamePair>{};
        QTest::addRow("unquoted keys are not JSON")
            << QByteArray(R"([{symbol:"sh600000",code:"600000",name:"浦发银行"}])") << false
            << false << 0 << QList<StockNamePair>{};
    }

    void parsePage() {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        const auto parsed = StockNameService::parsePage(body);
        QCOMPARE(parsed.has_value(), valid);
        // An invalid body leaves no value to dereference in the checks below.
        if (!valid)
            return;
        QTEST(parsed->last, "last");
        // QTEST looks the column up with the type of the actual value, so the count is cast to the
        // column's int.
        QTEST(int(parsed->elementCount), "elements");
        QTEST(parsed->stocks, "stocks");
    }

    // "requests" shows where paging stops. "progress" holds the page number and the running total
    // of stocks; a page that ends or breaks the download adds no entry.
    void download_data() {
        QTest::addColumn<QList<QByteArray>>("pages"); // bodies of pages 1, 2, ...; "!500" fails
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("stocks");
        QTest::addColumn<ProgressCalls>("progress");

        // The 37 stocks of page 3 are fewer than 100, so no fourth request is made: 100 + 100 + 37
        // = 237.
        QTest::addRow("full pages then a short one")
            << QList<QByteArray>{page(1, 100), page(101, 100), page(201, 37)} << 3 << 237
            << ProgressCalls{{1, 100}, {2, 200}, {3, 237}};
        // A full page cannot be known to be the last, so it costs one more request.
        QTest::addRow("last page of exactly 100, then an empty array")
            << QList<QByteArray>{page(1, 100), "[]"} << 2 << 100 << ProgressCalls{{1, 100}};
        QTest::addRow("null page ends it")
            << QList<QByteArray>{page(1, 100), "null"} << 2 << 100 << ProgressCalls{{1, 100}};
        // Page 3 would be good, but the count of 2 requests shows that it is not asked for after
        // the failure.
        QTest::addRow("page that is not JSON keeps what came before")
            << QList<QByteArray>{page(1, 100), "<html>busy</html>", page(101, 100)} << 2 << 100
            << ProgressCalls{{1, 100}};
        QTest::addRow("server error keeps what came before")
            << QList<QByteArray>{page(1, 100), "!500", page(101, 100)} << 2 << 100
            << ProgressCalls{{1, 100}};
        QTest::addRow("first page fails") << QList<QByteArray>{"!500"} << 1 << 0 << ProgressCalls{};
        // page(100, 5) holds 000100 to 000104, and 000100 is already known, so the total is 104
        // and not 105. Progress reports that same distinct total.
        QTest::addRow("repeated code keeps one entry")
            << QList<QByteArray>{page(1, 100), page(100, 5)} << 2 << 104
            << ProgressCalls{{1, 100}, {2, 104}};
        QTest::addRow("real page")
            << QList<QByteArray>{readFixture("quoted_hs_a_gainers_20261021_trimmed.json")} << 1 << 3
            << ProgressCalls{{1, 3}};
        // Limits: a page that never ends, or trickles for ever, is a failed page.
        QTest::addRow("endless page keeps what came before")
            << QList<QByteArray>{page(1, 100), "!endless", page(101, 100)} << 2 << 100
            << ProgressCalls{{1, 100}};
        QTest::addRow("trickling page keeps what came before")
            << QList<QByteArray>{page(1, 100), "!trickle", page(101, 100)} << 2 << 100
            << ProgressCalls{{1, 100}};
    }

    void download() {
        QFETCH(QList<QByteArray>, pages);
        QFETCH(int, stocks);
        QFETCH(ProgressCalls, progress);

        LoopbackServer server([&](const QByteArray& target) {
            const int number = pageNumber(target);
            // Pages past the end of the list answer like the real end of the directory, so a row
            // need not spell it out.
            if (number < 1 || number > pages.size())
                return LoopbackServer::Answer::ok("[]");
            const QByteArray body = pages.at(number - 1);
            if (body == "!endless")
                return LoopbackServer::Answer::endless();
            if (body == "!trickle")
                return LoopbackServer::Answer::trickle();
            // Must come after the two markers above, which also start with "!" but carry no status
            // number. "!500" gives 500.
            if (body.startsWith('!'))
                return LoopbackServer::Answer::status_(body.mid(1).toInt());
            return LoopbackServer::Answer::ok(body);
        });
        StockNameService::setHost(server.baseUrl());
        const bool hostile = pages.contains("!endless") || pages.contains("!trickle");
        // Set for every row, in either case, so that no row depends on the limits an earlier one
        // left. The tight values make the endless and trickling pages fail quickly; the ordinary
        // first page, about 7.5 KB, still has to pass under them.
        StockNameService::setPageLimits(
            hostile
                ? http::Limits{std::chrono::seconds(5), std::chrono::milliseconds(500), 64 * 1024}
                : StockNameService::defaultPageLimits());
        // The callback holds a reference to this list, so it must outlive the task.
        ProgressCalls calls;
        auto task = StockNameService::fetchAllAShareStocks([&calls](int pageNo, int count) {
            calls.append({pageNo, count});
        });
        const auto directory = waitForTask(std::move(task));
        // No value means the wait ran out. A failed download still delivers a directory, perhaps
        // an empty one, as the "first page fails" row expects.
        QVERIFY2(directory.has_value(), "download did not finish");
        QTEST(int(server.targets().size()), "requests");
        QCOMPARE(int(directory->size()), stocks);
        QCOMPARE(calls, progress);
        // Request i must ask for page i + 1, which rules out skipped pages and a second try of a
        // failed one.
        for (qsizetype i = 0; i < server.targets().size(); ++i)
            QCOMPARE(pageNumber(server.targets().at(i)), int(i + 1));
    }

    void downloadStopsAfterHundredPages() {
        // Every page is full and its codes are new: page 100 starts at 99 * 100 + 1 = 9901 and
        // ends at 10000. Only the cap on requests can stop this download.
        LoopbackServer server([](const QByteArray& target) {
            return LoopbackServer::Answer::ok(page((pageNumber(target) - 1) * 100 + 1, 100));
        });
        StockNameService::setHost(server.baseUrl());
        const auto directory = waitForTask(StockNameService::fetchAllAShareStocks(), 60000);
        QVERIFY(directory.has_value());
        QCOMPARE(server.targets().size(), 100);
        QCOMPARE(directory->size(), 10000);
    }

    void refreshStoresAndReadsBack() {
        // The 250 milliseconds are there to show that the stored time keeps more than whole
        // seconds.
        const QDateTime pinned(QDate(2026, 10, 21), QTime(15, 30, 5, 250));
        clock::setNowForTesting([pinned] { return pinned; });
        LoopbackServer server([](const QByteArray& target) {
            return pageNumber(target) == 1 ? LoopbackServer::Answer::ok(readFixture(
                                                 "quoted_hs_a_gainers_20261021_trimmed.json"))
                                           : LoopbackServer::Answer::ok("[]");
        });
        StockNameService::setHost(server.baseUrl());
        const auto refreshed = waitForTask(StockNameService::refreshStockMap(m_cache.get()));
        QVERIFY(refreshed.has_value());
        QCOMPARE(refreshed->size(), 3);
        QCOMPARE(StockNameService::lastUpdateTime(m_cache.get()), pinned);
        // Reads the cache by its literal key to pin the stored form, a map from code to name; a
        // changed key would orphan directories saved earlier.
        QCOMPARE(m_cache.get()->getMap("all_ashare_stock_map")->value("300296"),
                 QVariant(QStringLiteral("利亚德")));

        // A fresh process reads the directory back from the cache.
        StockNameService::resetForTesting();
        QCOMPARE(StockNameService::cachedStockMap(m_cache.get()).name("688500"),
                 QStringLiteral("慧辰股份"));
        QCOMPARE(StockNameService::search("利亚", StockNameService::cachedStockMap(m_cache.get()))
                     .size(),
                 1);

        // A refresh that gets nothing changes nothing.
        const auto stamp = m_cache.get()->getString("all_ashare_stock_last_update");
        LoopbackServer broken([](const QByteArray&) { return LoopbackServer::Answer::close(); });
        StockNameService::setHost(broken.baseUrl());
        // Moves the clock on, so that a stamp wrongly rewritten by the failed refresh would differ
        // from the one saved above.
        clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)); });
        const auto empty = waitForTask(StockNameService::refreshStockMap(m_cache.get()));
        // A refresh that fails reports an empty directory, not an absent one; callers must not
        // take it for the current map.
        QVERIFY(empty.has_value() && empty->isEmpty());
        QCOMPARE(StockNameService::cachedStockMap(m_cache.get()).size(), 3);
        QCOMPARE(m_cache.get()->getString("all_ashare_stock_last_update"), stamp);
        // Drops the pinned time so that later tests do not inherit it.
        clock::setNowForTesting({});
    }

    void lastUpdateTime_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("expected"); // invalid: none
        QTest::addRow("absent") << QVariant() << QDateTime();
        QTest::addRow("empty") << QVariant(QString()) << QDateTime();
        QTest::addRow("not a date") << QVariant(QStringLiteral("yesterday")) << QDateTime();
        // QDateTime holds milliseconds, so .123456 reads back as 123.
        QTest::addRow("microseconds") << QVariant(QStringLiteral("2026-10-21T15:30:05.123456"))
                                      << QDateTime(QDate(2026, 10, 21), QTime(15, 30, 5, 123));
        QTest::addRow("seconds") << QVariant(QStringLiteral("2026-10-21T15:30:05"))
                                 << QDateTime(QDate(2026, 10, 21), QTime(15, 30, 5));
    }

    void lastUpdateTime() {
        QFETCH(QVariant, stored);
        QFETCH(QDateTime, expected);
        LxCache* cache = m_cache.get();
        // An invalid variant stands for a missing key. The removal is needed because the refresh
        // test leaves a stamp in the shared cache.
        if (stored.isValid())
            cache->set("all_ashare_stock_last_update", stored);
        else
            cache->remove("all_ashare_stock_last_update");
        const auto time = StockNameService::lastUpdateTime(m_cache.get());
        QCOMPARE(time.has_value(), expected.isValid());
        if (time)
            QCOMPARE(*time, expected);
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("codes");

        // The order is code prefix, name prefix, code contains, name contains, with directory
        // order inside each bucket. 300600 also contains 60 in its code, but its name puts it in
        // the second bucket, and it is listed once.
        QTest::addRow("four buckets in order")
            << "60" << QStringList{"600519", "601318", "300600", "000060", "000002"};
        QTest::addRow("trimmed and case-blind") << "  ab  " << QStringList{"000003", "000004"};
        QTest::addRow("name prefix") << "贵州" << QStringList{"600519"};
        QTest::addRow("no match") << "zz" << QStringList{};
        // An empty string is a prefix of everything, so a blank query has to be turned away before
        // matching.
        QTest::addRow("blank query") << "   " << QStringList{};
    }

    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, codes);
        // Listed out of rank on purpose: 000002 comes first here but last in the result for "60".
        const StockDirectory directory = directoryOf({
            {"000002", "万科A60"},  // name contains 60
            {"000060", "中金岭南"}, // code contains 60
            {"600519", "贵州茅台"}, // code starts with 60
            {"000003", "ABC"},      // name starts with ab
            {"300600", "60国瑞"},   // name starts with 60 beats code contains
            {"601318", "中国平安"}, // code starts with 60
            {"000004", "xAbc"},     // name contains ab
        });
        QStringList found;
        for (const auto& [code, name] : StockNameService::search(query, directory))
            found << code;
        QCOMPARE(found, codes);
    }

    // The forms the stock list shows and people type: market prefixes in any case, full-width
    // digits, Hong Kong codes of five digits (or typed short after "hk").
    void searchMarketForms_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("codes");
        QTest::addRow("shanghai prefix") << "sh600000" << QStringList{"600000"};
        QTest::addRow("prefix in capitals, part of a code") << "SH6000" << QStringList{"600000"};
        // 600000 starts with 600 but belongs to the other market, so the prefix filters as well as
        // being stripped.
        QTest::addRow("prefix keeps its market") << "sz600" << QStringList{};
        QTest::addRow("beijing") << "bj920819" << QStringList{"920819"};
        QTest::addRow("shenzhen part") << "sz0007" << QStringList{"000700"};
        // Without a prefix both markets match: 00700 by its start, then 000700, which contains
        // 00700 from its second digit. With "hk" in front only the first is left.
        QTest::addRow("hong kong five digits") << "00700" << QStringList{"00700", "000700"};
        QTest::addRow("hong kong with prefix") << "hk00700" << QStringList{"00700"};
        QTest::addRow("hong kong short") << "hk700" << QStringList{"00700"};
        QTest::addRow("full-width digits") << "６０００００" << QStringList{"600000"};
        QTest::addRow("full-width name letters") << "ａｂ" << QStringList{"000003"};
        // Without digits "sh" is no market prefix, otherwise 600000 would be found too.
        QTest::addRow("letters alone are names") << "sh" << QStringList{"000004"};
    }
    void searchMarketForms() {
        QFETCH(QString, query);
        QFETCH(QStringList, codes);
        const StockDirectory directory = directoryOf({
            {"600000", "浦发银行"},
            {"000700", "模塑科技"},
            {"920819", "颖泰生物"},
            {"00700", "腾讯控股"},
            {"000003", "ＡＢ股份"},
            {"000004", "Shanghai"},
        });
        QStringList found;
        for (const auto& [code, name] : StockNameService::search(query, directory))
            found << code;
        QCOMPARE(found, codes);
    }

    void searchKeepsTwenty() {
        StockDirectory directory;
        // Inserted first, so it would take a place if the list were cut to twenty before ranking.
        // It only contains a 6, and the thirty codes that start with one fill the result up to
        // 600019.
        directory.insert("000600", "靠后"); // fits a later bucket only
        for (int i = 0; i < 30; ++i)
            directory.insert(QString::number(600000 + i), QStringLiteral("名%1").arg(i));
        const auto results = StockNameService::search("6", directory);
        QCOMPARE(results.size(), 20);
        QCOMPARE(results.first().first, QStringLiteral("600000"));
        QCOMPARE(results.last().first, QStringLiteral("600019"));
        QVERIFY(StockNameService::search("6", StockDirectory()).isEmpty());
    }

    // The withDirectory column separates the rules that work on the text alone from those that
    // need known stocks. Hong Kong codes are returned as written, so 0700 is not padded, and they
    // need not be in the directory.
    void detectStockCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withDirectory");
        QTest::addColumn<QString>("code"); // empty: none

        QTest::addRow("blank") << " \n " << true << "";
        QTest::addRow("HK prefix") << "看看HK00700腾讯" << true << "00700";
        QTest::addRow("hk prefix with a space") << "hk 09988 阿里" << true << "09988";
        QTest::addRow("hk prefix after a letter does not count") << "abhk00700" << false << "";
        QTest::addRow("suffix .HK") << "腾讯控股 0700.HK" << true << "0700";
        QTest::addRow("full-width stop") << "0700．hk 收盘" << true << "0700";
        QTest::addRow("suffix followed by letters does not count") << "0700.hkd" << false << "";
        // 123456 comes first in the text but is not in the directory, so the later 600519 is
        // taken. The next row reaches the same code with no directory, by its leading digits.
        QTest::addRow("directory code wins over the first run")
            << "编号123456，贵州茅台600519" << true << "600519";
        QTest::addRow("known prefix without a directory")
            << "编号123456，600519" << false << "600519";
        // A run of six digits counts only when it stands alone; nothing is cut out of seven.
        QTest::addRow("six digits inside a longer number") << "订单1234567" << false << "";
        QTest::addRow("unknown six-digit prefix only") << "编号123456" << false << "";
        QTest::addRow("ASCII brackets") << "腾讯控股(00700)" << false << "00700";
        QTest::addRow("full-width brackets") << "腾讯控股（ 00700 ）" << false << "00700";
        QTest::addRow("name in text") << "今天贵州茅台涨了" << true << "600519";
        // The shorter name of 600519 matches as well and comes earlier in the directory, so length
        // decides before order.
        QTest::addRow("longest name wins") << "贵州茅台酒业" << true << "000005";
        // Two four-character names overlap in this text, those of 601318 and 000001; the tie goes
        // to the one inserted first.
        QTest::addRow("equal lengths: first in directory order")
            << "中国平安银行" << true << "601318";
        QTest::addRow("name without a directory") << "今天贵州茅台涨了" << false << "";
        // The directory holds a stock named just "A", which would otherwise match much ordinary
        // text.
        QTest::addRow("one-character names are ignored") << "今天A股大涨" << true << "";
    }

    void detectStockCode() {
        QFETCH(QString, text);
        QFETCH(bool, withDirectory);
        QFETCH(QString, code);
        const StockDirectory directory = withDirectory ? directoryOf({{"600519", "贵州茅台"},
                                                                      {"601318", "中国平安"},
                                                                      {"000001", "平安银行"},
                                                                      {"000005", "贵州茅台酒业"},
                                                                      {"000003", "A"}})
                                                       : StockDirectory();
        const auto detected = StockNameService::detectStockCode(text, directory);
        // Turns an absent result into the empty string that the table uses for "none".
        QCOMPARE(detected.value_or(QString()), code);
    }
};

// Provides the QCoreApplication and its event loop that Qt networking needs, without requiring a
// display.
QTEST_GUILESS_MAIN(TestStockDirectory)
#include "tst_stockdirectory.moc"
