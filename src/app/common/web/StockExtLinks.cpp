/*
 * Holds the fixed table of stock pages and works out which of them to show, in what order, and
 * what each loads for a given stock. Stored lists are treated as hints: they are filtered against
 * the table on reading, so old or repeated ids do no harm. For loading, isAStock() decides first,
 * then a page either gets the code put into its address or, if local, has a script with the code
 * inserted into its text.
 */
#include "common/web/StockExtLinks.h"

#include "common/core/LxCache.h"

#include <QFile>
#include <QSet>
#include <QUrl>

namespace vantora {

namespace {

// Public pages of each provider.
const QString kBaidu = QStringLiteral("https://gushitong.baidu.com");
const QString kThsLc = QStringLiteral("https://eq.10jqka.com.cn");
const QString kThsPages = QStringLiteral("https://vaserviece.10jqka.com.cn");
const QString kEssence = QStringLiteral("https://m.essence.com.cn");
const QString kEmF10 = QStringLiteral("https://emh5.eastmoney.com");
const QString kEmDiagnosis = QStringLiteral("https://h5.eastmoney.com");
const QString kStockstar = QStringLiteral("https://m.stockstar.com");
const QString kSina = QStringLiteral("https://finance.sina.cn");

// Must match the placeholder in the table's addresses letter for letter, since loadResource()
// finds it by plain text replacement.
const QString kCodeSlot = QStringLiteral("xxxxxx");

// The order here is the display order for users with nothing stored, and the place of pages their
// stored order lacks. Ids are what gets saved, so renaming one makes stored lists lose that page's
// place and its selection.
QList<StockExtLink> buildTable() {
    return {
        {.id = QStringLiteral("kline_baidu"),
         .label = QStringLiteral("k线百"),
         .icon = QStringLiteral("candlestick"),
         .url = kBaidu + QStringLiteral("/pages/quote/quote?market=ab&type=stock&code=xxxxxx")},
        {.id = QStringLiteral("jiankuan"),
         .label = QStringLiteral("简况"),
         .icon = QStringLiteral("profile"),
         .url = QStringLiteral("assets/html/jiankuan.html"),
         .isLocalHtml = true},
        {.id = QStringLiteral("saolei_ths"),
         .label = QStringLiteral("扫雷同"),
         .icon = QStringLiteral("radar"),
         .url = kThsLc + QStringLiteral("/thslc/editor/view/433f6d9Ac0?code=xxxxxx")},
        {.id = QStringLiteral("saolei_essence"),
         .label = QStringLiteral("扫雷安"),
         .icon = QStringLiteral("shield"),
         .url = kEssence +
                QStringLiteral(
                    "/zixun/sweep-car/index.html#/pages/sweepDetails/index?StockCode=xxxxxx")},
        {.id = QStringLiteral("gainian_ths"),
         .label = QStringLiteral("概念同"),
         .icon = QStringLiteral("lightbulb"),
         .url = QStringLiteral("assets/html/gainiantong.html"),
         .isLocalHtml = true},
        {.id = QStringLiteral("dashi_em"),
         .label = QStringLiteral("大事东"),
         .icon = QStringLiteral("event"),
         .url = kEmF10 + QStringLiteral("/html/detail.html?fc=xxxxxx#/gsds"),
         .upperPrefix = true},
        {.id = QStringLiteral("fenxi_stockstar"),
         .label = QStringLiteral("分析研"),
         .icon = QStringLiteral("analytics"),
         .url = kStockstar + QStringLiteral("/search/stock/stockanalyse/xxxxxx")},
        {.id = QStringLiteral("zongping_ths"),
         .label = QStringLiteral("综评同"),
         .icon = QStringLiteral("stethoscope"),
         .url = kThsPages + QStringLiteral("/advancediagnosestock/html/xxxxxx/index.html")},
        {.id = QStringLiteral("zongping_em"),
         .label = QStringLiteral("综评东"),
         .icon = QStringLiteral("assessment"),
         .url = kEmDiagnosis + QStringLiteral("/znzg/stockDiagnosis?stockCode=xxxxxx"),
         .suffixMarket = true},
        {.id = QStringLiteral("zongping_sina"),
         .label = QStringLiteral("综评新"),
         .icon = QStringLiteral("insights"),
         .url = kSina + QStringLiteral("/app/zg_detail_2023.shtml?symbol=xxxxxx&isBlackTheme=1"),
         .lowerPrefix = true},
        {.id = QStringLiteral("caiwu_ths"),
         .label = QStringLiteral("财务同"),
         .icon = QStringLiteral("finance"),
         .url = kThsPages + QStringLiteral("/astockph/briefinfo/financen.html?code=xxxxxx")},
    };
}

bool isKnownId(const QString& id) {
    return StockExtLinks::byId(id).has_value();
}

} // namespace

const QList<StockExtLink>& StockExtLinks::all() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<StockExtLink> table = buildTable(); // constant data, not a service
    return table;
}

std::optional<StockExtLink> StockExtLinks::byId(const QString& id) {
    for (const StockExtLink& link : all())
        if (link.id == id)
            return link;
    return std::nullopt;
}

QStringList StockExtLinks::defaultSelectedIds() {
    return {QStringLiteral("kline_baidu"), QStringLiteral("jiankuan"),
            QStringLiteral("saolei_ths")};
}

// Stored ids come first, then every table page not yet listed. A stored list of jiankuan, an
// unknown id and jiankuan again gives jiankuan, kline_baidu, saolei_ths and so on.
QStringList StockExtLinks::orderedIdsFrom(const std::optional<QVariantList>& storedOrder) {
    QStringList ids;
    if (storedOrder) {
        for (const QVariant& entry : *storedOrder) {
            const QString id = entry.toString();
            // A repeated id would show its button twice; the first place counts.
            if (isKnownId(id) && !ids.contains(id))
                ids.append(id);
        }
    }
    // Pages added to the table after the order was saved show up here, at the end.
    for (const StockExtLink& link : all())
        if (!ids.contains(link.id))
            ids.append(link.id);
    return ids;
}

// A missing list and an empty one differ: nullopt selects the defaults, while an empty stored list
// selects nothing. The result follows `ordered`, not the stored selection, and ids absent from
// `ordered` drop out.
QStringList StockExtLinks::selectedIdsFrom(const QStringList& ordered,
                                           const std::optional<QVariantList>& storedSelection) {
    QSet<QString> selection;
    if (storedSelection) {
        for (const QVariant& entry : *storedSelection)
            selection.insert(entry.toString());
    } else {
        for (const QString& id : defaultSelectedIds())
            selection.insert(id);
    }
    QStringList ids;
    for (const QString& id : ordered)
        if (selection.contains(id))
            ids.append(id);
    return ids;
}

QStringList StockExtLinks::orderedIds(LxCache* cache) {
    return orderedIdsFrom(cache ? cache->getList(orderKey()) : std::nullopt);
}

QStringList StockExtLinks::selectedIds(LxCache* cache) {
    return selectedIdsFrom(orderedIds(cache),
                           cache ? cache->getList(selectionKey()) : std::nullopt);
}

// Ids are written as given; unknown ones are dropped when the list is read back.
void StockExtLinks::saveSelectedIds(LxCache* cache, const QStringList& ids) {
    if (cache)
        cache->set(selectionKey(), QVariant(ids).toList());
}

void StockExtLinks::saveOrderedIds(LxCache* cache, const QStringList& ids) {
    if (cache)
        cache->set(orderKey(), QVariant(ids).toList());
}

// The comparison is case-sensitive, so the code must carry a lower-case market prefix. sh600519
// passes; sh510300, sz159915 and SH600519 do not. What follows the prefix is not checked further.
bool StockExtLinks::isAStock(const QString& code) {
    const bool mainland =
        code.startsWith(u"sh") || code.startsWith(u"sz") || code.startsWith(u"bj");
    return mainland && !code.startsWith(u"sh5") && !code.startsWith(u"sz1");
}

// Takes the first two characters as the market without checking them. The flags are tried in turn
// and the first one set wins; for sh600519, suffixMarket gives 600519.SH and no flag gives 600519.
QString StockExtLinks::codeForm(const StockExtLink& link, const QString& code) {
    const QString market = code.left(2);
    const QString digits = code.mid(2);
    if (link.upperPrefix)
        return market.toUpper() + digits;
    if (link.lowerPrefix)
        return market.toLower() + digits;
    if (link.suffixMarket)
        return digits + u'.' + market.toUpper();
    return digits;
}

ExtLinkResource StockExtLinks::loadResource(const StockExtLink& link, const QString& code) {
    // Tested before anything is read, and it also ensures the two-letter prefix that codeForm()
    // and mid(2) cut off.
    if (!isAStock(code))
        return {};
    if (link.isLocalHtml) {
        // The ":/" prefix turns the table's relative path into a Qt resource path.
        QFile page(QStringLiteral(":/") + link.url);
        if (!page.open(QIODevice::ReadOnly))
            return {.status = ExtLinkResource::Status::LoadFailed};
        const QString html = QString::fromUtf8(page.readAll());
        return {.status = ExtLinkResource::Status::Ready,
                .type = WebViewType::HTMLTEXT,
                .content = _injectStockCode(html, code.mid(2))};
    }
    // A stored code is free text (a shared database file may hold anything): escape it so it
    // can only ever fill its own slot of the address.
    const QString form = QString::fromLatin1(QUrl::toPercentEncoding(codeForm(link, code)));
    QString address = link.url;
    // Percent-encoding leaves letters, digits and the dot alone, so 600519.SH goes in unchanged,
    // while a character such as & or # becomes an escape and cannot start a new part of the
    // address.
    address.replace(kCodeSlot, form);
    return {.status = ExtLinkResource::Status::Ready, .type = WebViewType::URL, .content = address};
}

QCoro::Task<ExtLinkResource> StockExtLinks::buildLoadResource(StockExtLink link, QString code) {
    // Nothing here suspends, so the result is ready as soon as the task is returned.
    co_return loadResource(link, code);
}

QString StockExtLinks::scriptStringLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    auto escaped = [&out](char16_t c) {
        out += QStringLiteral("\\u") + QString::number(uint(c), 16).rightJustified(4, u'0');
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            out += QChar(c); // the usual case: plain digits
        } else if (c == u'"' || c == u'\\' || c == u'\'' || c == u'<' || c == u'>' || c == u'&' ||
                   c == u'/' || c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
            // Quotes, backslashes and line breaks could end or break the string. The HTML
            // characters are escaped because the HTML parser looks for the closing script tag
            // without regard to script quotes.
            escaped(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            // Both halves of a pair are copied together and the extra ++i steps over the second,
            // which would otherwise be taken for a lone half. The bound check comes first so that
            // a high half at the very end is not read past.
            out += QChar(c);
            out += text[++i];
        } else if (QChar::isSurrogate(c)) {
            escaped(c); // a lone half of a pair cannot be written as UTF-8
        } else {
            out += QChar(c);
        }
    }
    out += u'"';
    return out;
}

// The script goes in ahead of the rest of the head, so the page's own scripts find the value
// already set. For digits 600519 it assigns "600519", a string rather than a number, which keeps
// leading zeros as in 000001.
QString StockExtLinks::_injectStockCode(const QString& html, const QString& digits) {
    const QString script = QStringLiteral("<script>window.APP_STOCK_CODE=") +
                           scriptStringLiteral(digits) + QStringLiteral(";</script>");
    const QString head = QStringLiteral("<head>");
    // Matches the exact lower-case tag without attributes; a page whose head tag is written
    // differently gets the script in front of everything.
    const qsizetype at = html.indexOf(head);
    if (at < 0)
        return script + u'\n' + html;
    QString result = html;
    // Skips the length of the tag so the script lands inside the head: a tag found at 20 puts it
    // at 26.
    result.insert(at + head.size(), u'\n' + script);
    return result;
}

} // namespace vantora
