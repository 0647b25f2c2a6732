/*
 * Downloads the stock directory page by page, keeps it in memory and in the caller's cache, and
 * answers searches and code lookups from a directory passed in. Control runs from refreshStockMap
 * through fetchAllAShareStocks, which awaits one page at a time and hands each body to parsePage;
 * only a non-empty result is then stored. cachedStockMap reads the same two places back, memory
 * first. The host, page limits and directory are file-level variables without locking, so they
 * belong to one thread. search and detectStockCode touch none of them and depend only on their
 * arguments.
 */
#include "common/services/StockNameService.h"

#include "common/core/Clock.h"
#include "common/core/LxCache.h"
#include "common/https/HttpGet.h"
#include "common/https/MarketLog.h"
#include "model/StockTxModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

namespace vantora {

namespace {

// Changing either key leaves what is already stored in a cache unread until the next refresh
// writes it again.
constexpr auto kMapKey = "all_ashare_stock_map";
constexpr auto kLastUpdateKey = "all_ashare_stock_last_update";

// While this is empty, host() works out the default on each call, so setting an empty host returns
// to the default.
QString g_host;
http::Limits g_pageLimits = StockNameService::defaultPageLimits();
std::optional<StockDirectory> g_directory; // set once read or downloaded, never cleared

QString defaultHost() {
    const QString fromEnv = qEnvironmentVariable("VANTORA_DIRECTORY_HOST");
    return fromEnv.isEmpty() ? QStringLiteral("https://vip.stock.finance.sina.com.cn") : fromEnv;
}

// A JSON scalar as text, the way the service's numbers and strings read; empty for anything else.
QString jsonText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // 2^53 is the bound below which a double holds each integer exactly, so the cast loses
        // nothing and fits in qint64. Other values get 17 significant digits, enough to tell any
        // two doubles apart.
        if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

// White space as pasted text carries it: ASCII plus no-break, ideographic and the other Unicode
// spaces (PCRE's \s alone is ASCII-only here).
const QString kSpace = QStringLiteral(
    "[\\s\\x{00a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}\\x{205f}\\x{3000}"
    "\\x{feff}]");

// Two spellings, each with its own capture group: "hk00700" or "HK 00700" fills group 1,
// "00700.HK" fills group 2. The lookarounds refuse a longer run, so "hk123456" does not match by
// its first five digits.
const QRegularExpression& hongKongPattern() {
    static const QRegularExpression re(
        QStringLiteral(
            "(?<![\\da-z])hk%1?(\\d{4,5})(?!\\d)|(?<!\\d)(\\d{4,5})%1*[.．]%1*hk(?![a-z])")
            .arg(kSpace),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The lookarounds demand exactly six digits: a seven-digit number yields no match rather than its
// first six.
const QRegularExpression& sixDigitPattern() {
    static const QRegularExpression re(QStringLiteral("(?<!\\d)\\d{6}(?!\\d)"));
    return re;
}

// A plausibility test for six-digit runs the directory does not know: 600000 passes by its 60,
// while 202401, perhaps a year and month, fails.
const QRegularExpression& mainlandPrefixPattern() {
    static const QRegularExpression re(QStringLiteral("^(60|68|00|30|4|8|15|51|56|58)"));
    return re;
}

// Five digits count without a market mark only when they start with 0 and stand in brackets, ASCII
// or full-width, as in "(00700)".
const QRegularExpression& bracketedPattern() {
    static const QRegularExpression re(QStringLiteral("[(（]%1*(0\\d{4})%1*[)）]").arg(kSpace));
    return re;
}

} // namespace

QString StockNameService::host() {
    return g_host.isEmpty() ? defaultHost() : g_host;
}

void StockNameService::setHost(const QString& host) {
    g_host = host;
}

http::Limits StockNameService::pageLimits() {
    return g_pageLimits;
}

void StockNameService::setPageLimits(http::Limits limits) {
    g_pageLimits = limits;
}

QUrl StockNameService::pageUrl(int page) {
    QUrl url = http::urlWithPath(
        host(), QStringLiteral("/quotes_service/api/json_v2.php/Market_Center.getHQNodeData"));
    QUrlQuery query;
    query.setQueryItems({
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("num"), QString::number(kPageSize)},
        {QStringLiteral("sort"), QStringLiteral("symbol")},
        {QStringLiteral("asc"), QStringLiteral("1")},
        {QStringLiteral("node"), QStringLiteral("hs_a")},
        {QStringLiteral("_s_r_a"), QStringLiteral("page")},
    });
    url.setQuery(query);
    return url;
}

std::optional<StockNameService::Page> StockNameService::parsePage(const QByteArray& body) {
    Page page;
    const QByteArray trimmed = body.trimmed();
    // An empty body is no JSON document and would fail below, so it is caught here and read as the
    // end of the list instead of an error.
    if (trimmed.isEmpty() || trimmed == "null") { // null counts as an empty array
        page.last = true;
        return page;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    // Counts the raw elements, including those skipped below, because the download compares it
    // with the page size. A page of 100 elements with three unusable ones is still full, and the
    // next page is asked for.
    page.elementCount = array.size();
    page.last = array.isEmpty();
    page.stocks.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        QString code = jsonText(object.value(QLatin1String("code")));
        QString name = jsonText(object.value(QLatin1String("name")));
        // The directory is stored and searched: nothing longer than a real entry is kept.
        if (code.isEmpty() || name.isEmpty() || code.size() > quotelimits::kMaxCodeLength)
            continue;
        if (name.size() > quotelimits::kMaxNameLength) {
            name.truncate(quotelimits::kMaxNameLength);
            // The cut counts UTF-16 units and can split a surrogate pair; a leading half left at
            // the end is not valid text, so it goes too.
            if (name.back().isHighSurrogate())
                name.chop(1);
        }
        page.stocks.append({std::move(code), std::move(name)});
    }
    return page;
}

// Pages are requested strictly one after another, since each reply decides whether the next is
// needed. The loop ends on a failed request, an unreadable body, an empty page, a short page or
// the page limit, and what was gathered before that is returned.
QCoro::Task<StockDirectory> StockNameService::fetchAllAShareStocks(Progress onProgress) {
    StockDirectory directory;
    for (int pageNumber = 1; pageNumber <= kMaxPages; ++pageNumber) {
        auto pending = http::get(pageUrl(pageNumber), g_pageLimits);
        const http::GetResult reply = co_await pending;
        if (!reply.ok()) {
            qCDebug(lcMarket) << "directory page" << pageNumber << "failed:" << reply.error;
            break;
        }
        const std::optional<Page> page = parsePage(reply.body);
        if (!page) {
            qCDebug(lcMarket) << "directory page" << pageNumber << "is not a JSON array";
            break;
        }
        if (page->last)
            break;
        for (const StockNamePair& stock : page->stocks)
            directory.insert(stock.first, stock.second);
        // The count is of distinct codes, so a code repeated on a later page does not raise it.
        if (onProgress)
            onProgress(pageNumber, int(directory.size()));
        // A short page is the last one, which saves a request: 250 stocks take three pages (100,
        // 100, 50). With exactly 200, the second page is full and a third, empty one ends the
        // loop.
        if (page->elementCount < kPageSize)
            break;
    }
    co_return directory;
}

QCoro::Task<StockDirectory> StockNameService::refreshStockMap(LxCache* cache, Progress onProgress) {
    auto pending = fetchAllAShareStocks(std::move(onProgress));
    StockDirectory directory = co_await pending;
    // Nothing downloaded, for instance when offline, must not wipe out a good directory, so cache
    // and memory keep what they have.
    if (directory.isEmpty())
        co_return directory;
    if (cache) {
        cache->set(QLatin1String(kMapKey), directory.toVariantMap());
        cache->set(QLatin1String(kLastUpdateKey), clock::now().toString(Qt::ISODateWithMs));
    }
    g_directory = directory;
    co_return directory;
}

StockDirectory StockNameService::cachedStockMap(LxCache* cache) {
    // Memory wins even when a different cache is passed. An absent or empty stored map is not
    // remembered, so a later call looks in the cache again.
    if (g_directory)
        return *g_directory;
    if (!cache)
        return {};
    const std::optional<QVariantMap> stored = cache->getMap(QLatin1String(kMapKey));
    if (!stored || stored->isEmpty())
        return {};
    g_directory = StockDirectory::fromVariantMap(*stored);
    return *g_directory;
}

std::optional<QDateTime> StockNameService::lastUpdateTime(LxCache* cache) {
    if (!cache)
        return std::nullopt;
    const std::optional<QString> stored = cache->getString(QLatin1String(kLastUpdateKey));
    if (!stored || stored->isEmpty())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(*stored, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QList<StockNamePair> StockNameService::search(const QString& query,
                                              const StockDirectory& directory) {
    const QString needle = StockDirectory::searchForm(query.trimmed());
    if (needle.isEmpty() || directory.isEmpty())
        return {};
    // A market prefix and at least one digit: the codes with their prefix take part too. A Hong
    // Kong code typed short ("hk700") means the five-digit one ("hk00700").
    static const QRegularExpression prefixed(QStringLiteral("^(sh|sz|bj|hk)(\\d+)$"));
    const QRegularExpressionMatch market = prefixed.match(needle);
    QString paddedHk;
    if (market.hasMatch() && market.capturedView(1) == u"hk" && market.capturedLength(2) < 5)
        paddedHk = QStringLiteral("hk") + market.captured(2).rightJustified(5, u'0');
    const bool withPrefix = market.hasMatch();
    // Four buckets in rank order; a bucket is only filled as far as it can still be shown.
    QList<const StockDirectory::Entry*> buckets[4];
    for (const StockDirectory::Entry& entry : directory.entries()) {
        // The first test that holds decides, so an entry lands in at most one bucket and cannot
        // appear twice in the results.
        int bucket;
        if (entry.codeLower.startsWith(needle) ||
            (withPrefix && (entry.serviceCodeLower.startsWith(needle) ||
                            (!paddedHk.isEmpty() && entry.serviceCodeLower == paddedHk))))
            bucket = 0;
        else if (entry.nameLower.startsWith(needle))
            bucket = 1;
        else if (entry.codeLower.contains(needle))
            bucket = 2;
        else if (entry.nameLower.contains(needle))
            bucket = 3;
        else
            continue;
        // The buckets hold pointers into the directory's own list, which must stay unchanged until
        // the results are copied out. One bucket may have to supply the whole result, hence the
        // full limit for each.
        if (buckets[bucket].size() < kMaxSearchResults)
            buckets[bucket].append(&entry);
    }
    QList<StockNamePair> results;
    // Emptying the buckets in order gives the ranking: with 15 and 10 entries in the first two,
    // the result is those 15 and the first 5 of the next.
    for (const auto& bucket : buckets) {
        for (const StockDirectory::Entry* entry : bucket) {
            if (results.size() == kMaxSearchResults)
                return results;
            results.append({entry->code, entry->name});
        }
    }
    return results;
}

// Runs from the most explicit evidence to the weakest: a Hong Kong mark, six-digit runs, a
// bracketed five-digit code, then a stock name. The first stage that finds something returns, so
// swapping stages changes the answer for texts that mention several stocks.
std::optional<QString> StockNameService::detectStockCode(const QString& text,
                                                         const StockDirectory& directory) {
    if (text.trimmed().isEmpty())
        return std::nullopt;

    const QRegularExpressionMatch hk = hongKongPattern().match(text);
    if (hk.hasMatch())
        return hk.hasCaptured(1) ? hk.captured(1) : hk.captured(2);

    QStringList sixDigitRuns;
    auto runs = sixDigitPattern().globalMatch(text);
    while (runs.hasNext())
        sixDigitRuns.append(runs.next().captured(0));
    // Two passes, so that a known code beats a merely plausible one standing before it. If only
    // 600000 is in the directory, "301234 600000" gives 600000; with an empty directory it gives
    // 301234.
    for (const QString& run : std::as_const(sixDigitRuns))
        if (directory.contains(run))
            return run;
    for (const QString& run : std::as_const(sixDigitRuns))
        if (mainlandPrefixPattern().match(run).hasMatch())
            return run;

    const QRegularExpressionMatch bracketed = bracketedPattern().match(text);
    if (bracketed.hasMatch())
        return bracketed.captured(1);

    const StockDirectory::Entry* best = nullptr;
    for (const StockDirectory::Entry& entry : directory.entries()) {
        // The longest name found wins, so a name that contains another one is not mistaken for the
        // shorter; on equal length the earlier entry stays. One-character names are passed over
        // because they would turn up in ordinary text.
        if (entry.name.size() < 2 || (best && entry.name.size() <= best->name.size()))
            continue;
        if (text.contains(entry.name))
            best = &entry;
    }
    if (best)
        return best->code;
    return std::nullopt;
}

void StockNameService::resetForTesting() {
    g_directory.reset();
}

} // namespace vantora
