// Outside stock pages: the table, the user's choice and order, addresses and local pages, and the
// in-app page for an ordinary web link.

#include "TaskWait.h"

#include "common/core/LxCache.h"
#include "common/web/StockExtLinks.h"
#include "common/web/WebPageArgs.h"

#include <QCoro/QCoroTask>
#include <QJSEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantora;

using Stored = std::optional<QVariantList>;
using Status = ExtLinkResource::Status;

namespace {

// The page begins with a bare head tag, so the injected script lands right behind its first 12
// characters.
const QString kPage = QStringLiteral("<html><head><title>t</title></head><body></body></html>");

// What a browser runs for the first script element of `html`, and the value it leaves in
// window.APP_STOCK_CODE. Script data ends at the first "</script", whatever follows.
QString runInjectedScript(const QString& html, QString* body) {
    // The offset of 8 is the length of "<script>". The search for the end ignores case and does
    // not look at JavaScript quoting, because an HTML parser does not either: a "</script" inside
    // a string literal would end the element too.
    const qsizetype open = html.indexOf(QStringLiteral("<script>"));
    const qsizetype from = open + 8;
    const qsizetype close = html.indexOf(QStringLiteral("</script"), from, Qt::CaseInsensitive);
    *body = html.mid(from, close - from);
    QJSEngine engine;
    // The engine has no window object of its own, so one is declared first. The last line makes
    // the stored value the result of the evaluation.
    const QJSValue result = engine.evaluate(QStringLiteral("var window = {};\n") + *body +
                                            QStringLiteral("\nwindow.APP_STOCK_CODE"));
    // A syntax error comes back as text starting with "error: ", so a broken string literal shows
    // up as a readable mismatch in the caller.
    return result.isError() ? QStringLiteral("error: ") + result.toString() : result.toString();
}

} // namespace

// The tests run against a real LxCache in a temporary directory. init() builds a new pair for each
// test and data row, so a choice stored by one is not seen by another.
class TestStockExtLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void tableHasElevenPagesInOrder();
    void isAStock_data();
    void isAStock();
    void buildsAddresses_data();
    void buildsAddresses();
    void loadsLocalPagesWithTheCode_data();
    void loadsLocalPagesWithTheCode();
    void missingLocalPageFails();
    void injectsWhereThePageAllows_data();
    void injectsWhereThePageAllows();
    void hostileCodesStayInsideTheString_data();
    void hostileCodesStayInsideTheString();
    void ordersAndSelects_data();
    void ordersAndSelects();
    void savedChoiceSurvivesRestart();
    void webLinkPages_data();
    void webLinkPages();

private:
    // Declared before the cache on purpose: members are destroyed in reverse order, so the cache
    // is closed before its directory is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LxCache> m_cache; // opened from m_dir
};

void TestStockExtLinks::initTestCase() {
    // Sends standard locations to Qt's test folders, which keeps the run away from the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
}

void TestStockExtLinks::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Must be set before the LxCache is created, so that it opens its data inside the new
    // temporary directory.
    qputenv("VANTORA_DATA_DIR", m_dir->filePath(QStringLiteral("data")).toUtf8());
    m_cache.reset();
    m_cache = std::make_unique<LxCache>();
    m_cache->init();
    QVERIFY(m_cache->isOpen());
}

void TestStockExtLinks::cleanup() {
    // Closes the cache while its directory still exists. The next init() replaces m_dir first,
    // which deletes the old directory.
    m_cache.reset();
}

void TestStockExtLinks::tableHasElevenPagesInOrder() {
    const QStringList ids = {"kline_baidu", "jiankuan",      "saolei_ths",      "saolei_essence",
                             "gainian_ths", "dashi_em",      "fenxi_stockstar", "zongping_ths",
                             "zongping_em", "zongping_sina", "caiwu_ths"};
    const QStringList labels = {"k线百",  "简况",   "扫雷同", "扫雷安", "概念同", "大事东",
                                "分析研", "综评同", "综评东", "综评新", "财务同"};
    // The sizes are compared first, so the loop can index both the table and the expected lists
    // without running past an end.
    QCOMPARE(StockExtLinks::all().size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        const StockExtLink& link = StockExtLinks::all()[i];
        QCOMPARE(link.id, ids[i]);
        QCOMPARE(link.label, labels[i]);
        QVERIFY(!link.icon.isEmpty());
        QCOMPARE(StockExtLinks::byId(ids[i])->url, link.url);
        // An entry is either a page shipped with the program or an https address; plain http is
        // not accepted in the table.
        QVERIFY(link.isLocalHtml || link.url.startsWith(u"https://"));
    }
    QVERIFY(!StockExtLinks::byId(QStringLiteral("nope")));
}

// The market prefix alone does not decide: "sh600519" is a stock but "sh510300", a fund on the
// same exchange, is not. The prefix must be in lower case.
void TestStockExtLinks::isAStock_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("expected");
    QTest::addRow("Shanghai stock") << "sh600519" << true;
    QTest::addRow("Shenzhen stock") << "sz000001" << true;
    QTest::addRow("Beijing stock") << "bj920001" << true;
    QTest::addRow("Shanghai fund") << "sh510300" << false;
    QTest::addRow("Shenzhen fund") << "sz159915" << false;
    QTest::addRow("Hong Kong") << "hk00700" << false;
    QTest::addRow("US") << "usAAPL" << false;
    QTest::addRow("upper-case prefix") << "SH600519" << false;
    QTest::addRow("empty") << "" << false;
}

void TestStockExtLinks::isAStock() {
    QFETCH(QString, code);
    QFETCH(bool, expected);
    QCOMPARE(StockExtLinks::isAStock(code), expected);
}

// Each page wants the code in its own form, so the rows cover bare digits, a prefix in either
// case, a market suffix, and a code placed in the query, the fragment or the path.
void TestStockExtLinks::buildsAddresses_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected"); // empty: not supported

    QTest::addRow("digits") << "kline_baidu"
                            << "sh600519"
                            << "https://gushitong.baidu.com/pages/quote/quote"
                               "?market=ab&type=stock&code=600519";
    QTest::addRow("upper-case prefix") << "dashi_em"
                                       << "sh600519"
                                       << "https://emh5.eastmoney.com/html/detail.html"
                                          "?fc=SH600519#/gsds";
    // The market moves behind the digits in upper case: "sz000001" becomes "000001.SZ".
    QTest::addRow("market suffix") << "zongping_em"
                                   << "sz000001"
                                   << "https://h5.eastmoney.com/znzg/stockDiagnosis"
                                      "?stockCode=000001.SZ";
    QTest::addRow("lower-case prefix") << "zongping_sina"
                                       << "bj920001"
                                       << "https://finance.sina.cn/app/zg_detail_2023.shtml"
                                          "?symbol=bj920001&isBlackTheme=1";
    QTest::addRow("code in the fragment")
        << "saolei_essence"
        << "sh600519"
        << "https://m.essence.com.cn/zixun/sweep-car/"
           "index.html#/pages/sweepDetails/index?StockCode=600519";
    QTest::addRow("code in the path") << "zongping_ths"
                                      << "sz300750"
                                      << "https://vaserviece.10jqka.com.cn/advancediagnosestock/"
                                         "html/300750/index.html";
    // After the prefix is dropped, the rest is percent-encoded: "&" becomes %26, "=" %3D, "#" %23
    // and "/" %2F. The text thus stays one query value and cannot add a parameter, start a
    // fragment or change the path.
    QTest::addRow("stored code cannot leave its slot")
        << "caiwu_ths"
        << "sh600519&x=1#/../y"
        << "https://vaserviece.10jqka.com.cn/astockph/briefinfo/financen.html"
           "?code=600519%26x%3D1%23%2F..%2Fy";
    QTest::addRow("fund") << "kline_baidu"
                          << "sh510300"
                          << "";
    // Being local does not exempt a page from the check on the code; a Hong Kong code is refused
    // here as well.
    QTest::addRow("Hong Kong, local page") << "jiankuan"
                                           << "hk00700"
                                           << "";
}

void TestStockExtLinks::buildsAddresses() {
    QFETCH(QString, id);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // buildLoadResource is a coroutine, so the helper runs it to its end and hands back the
    // result. The id has to be in the table, since the lookup is dereferenced unchecked.
    const ExtLinkResource r =
        testsupport::awaitTask(StockExtLinks::buildLoadResource(*StockExtLinks::byId(id), code));
    if (expected.isEmpty()) {
        QCOMPARE(r.status, Status::Unsupported);
        return;
    }
    QCOMPARE(r.status, Status::Ready);
    QCOMPARE(r.type, WebViewType::URL);
    QCOMPARE(r.content, expected);
}

void TestStockExtLinks::loadsLocalPagesWithTheCode_data() {
    QTest::addColumn<QString>("id");
    QTest::addRow("profile") << "jiankuan";
    QTest::addRow("concepts") << "gainian_ths";
}

void TestStockExtLinks::loadsLocalPagesWithTheCode() {
    QFETCH(QString, id);
    const ExtLinkResource r = testsupport::awaitTask(
        StockExtLinks::buildLoadResource(*StockExtLinks::byId(id), "sh600519"));
    QCOMPARE(r.status, Status::Ready);
    QCOMPARE(r.type, WebViewType::HTMLTEXT);
    // The assignment must come directly behind the head tag, so that the code is already there
    // when any later script in the page runs.
    QVERIFY(r.content.contains(
        QStringLiteral("<head>\n<script>window.APP_STOCK_CODE=\"600519\";</script>")));
    QVERIFY(r.content.contains(u"APP_STOCK_CODE")); // the page reads it
    QVERIFY(!r.content.contains(QStringLiteral("<script src")));
}

void TestStockExtLinks::missingLocalPageFails() {
    // Works on a copy of the entry, so that the shared table keeps its real address for the other
    // tests.
    StockExtLink link = *StockExtLinks::byId(QStringLiteral("jiankuan"));
    link.url = QStringLiteral("assets/html/missing.html");
    QCOMPARE(StockExtLinks::loadResource(link, QStringLiteral("sh600519")).status,
             Status::LoadFailed);
    // The same missing file now gives Unsupported and not LoadFailed, so the code is judged before
    // a failed read can decide the status.
    QCOMPARE(StockExtLinks::loadResource(link, QStringLiteral("hk00700")).status,
             Status::Unsupported);
}

// The script goes behind the first bare head tag. Without one it goes in front of the whole text,
// followed by a line break.
void TestStockExtLinks::injectsWhereThePageAllows_data() {
    const QString script = QStringLiteral("<script>window.APP_STOCK_CODE=\"600519\";</script>");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::addRow("after the head tag")
        << "<html><head><title>x</title></head></html>"
        << "<html><head>\n" + script + "<title>x</title></head></html>";
    // Neither the escaped "&lt;head&gt;" nor the second real tag gets a script; replacing each
    // match would set the code twice.
    QTest::addRow("only the first head tag")
        << "<head></head><p>&lt;head&gt; <head></p>"
        << "<head>\n" + script + "</head><p>&lt;head&gt; <head></p>";
    QTest::addRow("no head tag") << "<p>hi</p>" << script + "\n<p>hi</p>";
    // Only the exact text "<head>" counts, so a tag with attributes is handled like a page with no
    // head at all.
    QTest::addRow("head with attributes is not a bare head tag")
        << "<head lang=\"zh\"></head>" << script + "\n<head lang=\"zh\"></head>";
}

void TestStockExtLinks::injectsWhereThePageAllows() {
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(StockExtLinks::_injectStockCode(html, QStringLiteral("600519")), expected);
}

void TestStockExtLinks::hostileCodesStayInsideTheString_data() {
    QTest::addColumn<QString>("digits");
    QTest::addRow("double quote") << "60\";alert(1);//";
    QTest::addRow("single quote") << "60';alert(1);//";
    // The HTML parser ends a script at this text even inside a JavaScript string, so escaping
    // quotes would not be enough.
    QTest::addRow("end of script") << "6</script><script>alert(1)</script>";
    QTest::addRow("end of script, other case") << "6</SCRIPT >x";
    // This sequence switches the HTML parser into a state in which the next "</script>" no longer
    // ends the element, and the rest of the page would be swallowed.
    QTest::addRow("comment opener") << "<!--<script>";
    // The actual text is two backslashes, a quote and a backslash. If the last one were not
    // escaped, it would cancel the closing quote of the string.
    QTest::addRow("backslashes") << "\\\\\"\\";
    // U+2028 and U+2029 count as line ends in JavaScript source, and older engines reject them
    // inside a string literal just like a raw line feed.
    QTest::addRow("line breaks") << "6\n0\r\n\u2028\u2029x";
    // The zero character is appended as a QChar because a C string literal would end at it.
    QTest::addRow("control and tab") << QString("a\tb") + QChar(0) + QChar(0x1b);
    QTest::addRow("non-ASCII") << "茅台📈";
    QTest::addRow("lone surrogate") << QString(QChar(0xD800)) + "6";
    QTest::addRow("empty") << "";
}

void TestStockExtLinks::hostileCodesStayInsideTheString() {
    QFETCH(QString, digits);
    const QString html = StockExtLinks::_injectStockCode(kPage, digits);
    QString body;
    const QString value = runInjectedScript(html, &body);
    // The script element ends where the injection ends it, and sets exactly the stored text
    // (a lone surrogate is the one thing a page in UTF-8 cannot carry).
    QVERIFY2(body.startsWith(u"window.APP_STOCK_CODE=\"") && body.endsWith(u"\";"),
             qPrintable(body));
    // With no "<" in the script body, neither a closing tag nor a comment opener can occur in it,
    // whatever the code contains.
    QVERIFY(!body.contains(u'<') && !body.contains(u'\n'));
    // Escaping must be undone fully by the engine: the page has to read exactly the text that was
    // passed in, not a shortened or altered one.
    QCOMPARE(value, digits);
    // "<html>" and "<head>" have 6 characters each, so this is the page from behind the head tag
    // onwards, which must come through unchanged.
    QVERIFY(html.endsWith(kPage.mid(6 + 6)));
}

// An absent value and an empty list mean different things. With no stored selection three pages
// are chosen by default, while a stored empty list means the user turned everything off.
void TestStockExtLinks::ordersAndSelects_data() {
    QTest::addColumn<Stored>("order");
    QTest::addColumn<Stored>("selection");
    QTest::addColumn<QStringList>("ordered");
    QTest::addColumn<QStringList>("selected");

    const QStringList table = {"kline_baidu", "jiankuan",      "saolei_ths",      "saolei_essence",
                               "gainian_ths", "dashi_em",      "fenxi_stockstar", "zongping_ths",
                               "zongping_em", "zongping_sina", "caiwu_ths"};
    QStringList jiankuanFirst = table;
    jiankuanFirst.move(1, 0);
    QStringList reversed = table;
    std::reverse(reversed.begin(), reversed.end());

    QTest::addRow("nothing stored")
        << Stored() << Stored() << table << QStringList{"kline_baidu", "jiankuan", "saolei_ths"};
    // The unknown id is dropped and the ids missing from the stored order follow in table order.
    // The three default pages are the same as before, but now listed with "jiankuan" first.
    QTest::addRow("stored order with an unknown id")
        << Stored(QVariantList{"jiankuan", "nope"}) << Stored() << jiankuanFirst
        << QStringList{"jiankuan", "kline_baidu", "saolei_ths"};
    // The number and the map are skipped, and the second "jiankuan" does not produce a second
    // entry.
    QTest::addRow("entries that are not text, repeated ids")
        << Stored(QVariantList{42, "jiankuan", QVariantMap{{"a", 1}}, "jiankuan"}) << Stored()
        << jiankuanFirst << QStringList{"jiankuan", "kline_baidu", "saolei_ths"};
    // The selection is stored with "kline_baidu" first, yet "caiwu_ths" leads the result because
    // it comes first in the reversed order. The unknown "bogus" is dropped.
    QTest::addRow("selection follows the display order")
        << Stored(QVariantList(reversed.begin(), reversed.end()))
        << Stored(QVariantList{"kline_baidu", "caiwu_ths", "bogus"}) << reversed
        << QStringList{"caiwu_ths", "kline_baidu"};
    QTest::addRow("everything turned off")
        << Stored() << Stored(QVariantList{}) << table << QStringList{};
}

void TestStockExtLinks::ordersAndSelects() {
    QFETCH(Stored, order);
    QFETCH(Stored, selection);
    QFETCH(QStringList, ordered);
    QFETCH(QStringList, selected);
    LxCache* cache = m_cache.get();
    // The values are written straight to the cache keys and not through the save functions, so
    // that malformed lists can be tested. An absent value writes nothing, which leaves the key as
    // in a new installation.
    if (order)
        cache->set(StockExtLinks::orderKey(), *order);
    if (selection)
        cache->set(StockExtLinks::selectionKey(), *selection);
    QCOMPARE(StockExtLinks::orderedIds(m_cache.get()), ordered);
    QCOMPARE(StockExtLinks::selectedIds(m_cache.get()), selected);
}

void TestStockExtLinks::savedChoiceSurvivesRestart() {
    StockExtLinks::saveOrderedIds(m_cache.get(), {"caiwu_ths", "jiankuan"});
    StockExtLinks::saveSelectedIds(m_cache.get(), {"jiankuan", "caiwu_ths"});
    // The data is flushed and the cache destroyed before a new one is opened on the same
    // directory, so the ids read back below must come from storage and not from memory.
    m_cache.get()->flush();
    m_cache.reset();
    m_cache = std::make_unique<LxCache>();
    m_cache->init();
    // Only two ids were saved; the third shown is the first table entry that is not among them.
    QCOMPARE(StockExtLinks::orderedIds(m_cache.get()).mid(0, 3),
             (QStringList{"caiwu_ths", "jiankuan", "kline_baidu"}));
    // Saved as "jiankuan", "caiwu_ths" but returned in the saved display order, which puts
    // "caiwu_ths" first.
    QCOMPARE(StockExtLinks::selectedIds(m_cache.get()), (QStringList{"caiwu_ths", "jiankuan"}));
}

void TestStockExtLinks::webLinkPages_data() {
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("title"); // empty: invalid, nothing opens
    QTest::addColumn<QString>("content");

    const QString l40 = "https://a.cn/" + QString(27, u'x');
    QTest::addRow("short link") << "https://a.cn/p?q=1"
                                << "https://a.cn/p?q=1"
                                << "https://a.cn/p?q=1";
    QTest::addRow("http") << "http://a.cn"
                          << "http://a.cn"
                          << "http://a.cn";
    QTest::addRow("40 characters kept") << l40 << l40 << l40;
    QTest::addRow("41 characters cut") << l40 + "y" << l40 + "..." << l40 + "y";
    QTest::addRow("spaces around") << "  https://a.cn \n"
                                   << "https://a.cn"
                                   << "https://a.cn";
    // The text before the emoji has 39 characters and the emoji takes two UTF-16 units, so a cut
    // at 40 would split it. The title is cut at 39 instead.
    QTest::addRow("no character cut in half") << "https://a.cn/" + QString(26, u'x') + "📈z"
                                              << "https://a.cn/" + QString(26, u'x') + "..."
                                              << "https://a.cn/" + QString(26, u'x') + "📈z";
    QTest::addRow("stock link") << "vantora://stock/sh600519"
                                << ""
                                << "";
    QTest::addRow("ftp") << "ftp://a.cn/f"
                         << ""
                         << "";
    QTest::addRow("script") << "javascript:alert(1)"
                            << ""
                            << "";
    // The right scheme is not enough; an address without a host is refused too.
    QTest::addRow("no host") << "https://"
                             << ""
                             << "";
    QTest::addRow("plain text") << "贵州茅台"
                                << ""
                                << "";
    QTest::addRow("empty") << ""
                           << ""
                           << "";
}

void TestStockExtLinks::webLinkPages() {
    QFETCH(QString, href);
    QFETCH(QString, title);
    QFETCH(QString, content);
    const std::optional<WebPageArgs> page = webPageArgsForLink(href);
    if (title.isEmpty()) {
        QVERIFY(!page);
        return;
    }
    QVERIFY(page);
    // The extra parentheses are needed because the macro would otherwise split the braced value at
    // its commas.
    QCOMPARE(*page, (WebPageArgs{title, WebViewType::URL, content}));
}

// No window is opened here, so an application object without GUI support is enough and the tests
// need no display.
QTEST_GUILESS_MAIN(TestStockExtLinks)
#include "tst_stockextlinks.moc"
