/*
 * Turns stored stocks into the rows the stock list shows, and searches, filters, sorts and
 * describes those rows. A read goes through loadHomeList or, for the first screen,
 * loadHomeListHead; both build rows with makeHomeRow, which works out sort keys and folded search
 * texts once. Sorting then compares ready values, and searching compares folded text with folded
 * text, so a word must pass foldForSearch before it meets a row. Rows are shared pointers to const
 * data: the sorted, searched and filtered lists hold the same rows, not copies.
 */
#include "modules/homestock/HomestockRows.h"

#include "common/database/DbConnection.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"

#include "common/extension/NumberText.h"
#include "common/extension/StockItemExt.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/StockConditions.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace vantora {

namespace {

// A value that is not a number cannot be ordered: it counts as missing.
std::optional<double> orderable(std::optional<double> v) {
    // NaN compares false both ways, so it would look equal to every number and break the
    // consistent ordering std::stable_sort requires.
    if (v && std::isnan(*v))
        return std::nullopt;
    return v;
}

// -1: a first, 1: b first, 0: equal. Missing values go last whatever the direction.
int compareOptional(const std::optional<double>& a, const std::optional<double>& b,
                    bool ascending) {
    // The missing cases return before the direction is looked at; that keeps them last in both
    // directions.
    if (!a && !b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    // Descending swaps the operands, not the result: for a = 5 and b = 3, x is 3 and y is 5, so
    // the answer is -1 and a comes first.
    const double x = ascending ? *a : *b;
    const double y = ascending ? *b : *a;
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Being held outranks the value and ignores the direction: a held stock with no computable yield
// still comes before one that is not held.
int compareHeldFirst(const HomeRow& a, const HomeRow& b, const std::optional<double>& va,
                     const std::optional<double>& vb, bool ascending) {
    if (a.stock.opBuy != b.stock.opBuy)
        return a.stock.opBuy ? -1 : 1;
    return compareOptional(va, vb, ascending);
}

int compareRows(const HomeRow& a, const HomeRow& b, int field, bool ascending) {
    switch (field) {
    case kSortPrice:
        return compareOptional(a.price, b.price, ascending);
    case kSortHoldingAmount:
        return compareHeldFirst(a, b, a.holdingAmount, b.holdingAmount, ascending);
    case kSortYield:
        return compareHeldFirst(a, b, a.holdingYield, b.holdingYield, ascending);
    case kSortProfit:
        return compareHeldFirst(a, b, a.holdingProfit, b.holdingProfit, ascending);
    case kSortCode: {
        // QString::compare promises only the sign of its result, so it is brought to -1, 0 or 1
        // like the other branches.
        const int c =
            ascending ? a.stock.code.compare(b.stock.code) : b.stock.code.compare(a.stock.code);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // An unknown field number sorts by edit time too, so a bad value still gives a usable order.
    case kSortEditDate:
    default: {
        const qint64 x = ascending ? a.updateAtMs : b.updateAtMs;
        const qint64 y = ascending ? b.updateAtMs : a.updateAtMs;
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

QVariantMap metric(const QString& color, const QString& text) {
    return {{QStringLiteral("color"), color}, {QStringLiteral("text"), text}};
}

const QString kLightGrey = QStringLiteral("#BDBDBD");

} // namespace

// The derived values are computed from `stock` while it is still whole; `previous` serves solely
// to reuse the edit time's key and may be null.
HomeRowPtr makeHomeRow(StockItem stock, QList<StockItemTag> tags, const HomeRow* previous) {
    auto row = std::make_shared<HomeRow>();
    const Holdings h = StockItemExt::holdings(stock);
    // The edit time's key goes through the local zone unless the row was just read; a quote
    // refresh leaves the edit time as it was.
    if (previous && previous->stock.updateAt == stock.updateAt)
        row->updateAtMs = previous->updateAtMs;
    else
        row->updateAtMs = stock.updateAt.isValid() ? sqlbind::epochMSecs(stock.updateAt) : 0;
    row->price = orderable(readNumber(stock.currentPrice));
    row->holdingAmount = orderable(h.amount);
    row->holdingYield = orderable(h.yieldRate);
    row->holdingProfit = orderable(h.profit);
    // Folded here once, so that a keystroke folds just the typed word and not the texts of each
    // row.
    row->searchName = foldForSearch(stock.name);
    row->searchCode = foldForSearch(stock.code);
    // Without an alias the search text stays empty, and an empty text never holds a non-empty
    // word.
    if (stock.alias)
        row->searchAlias = foldForSearch(*stock.alias);
    // The moves come last: the keys and search texts above read from `stock`, which is emptied
    // here.
    row->stock = std::move(stock);
    row->tags = std::move(tags);
    return row;
}

bool sortDefaultAscending(int field) {
    return field == kSortCode;
}

// The position in this list is the HomeSortField value, so both must change together: index 5 is
// the code, as kSortCode is 5.
QStringList sortTitleKeys() {
    return {QStringLiteral("paixuBianjiRiqi"), QStringLiteral("paixuGupiaoJiage"),
            QStringLiteral("paixuChiyouE"),    QStringLiteral("paixuShouyilv"),
            QStringLiteral("paixuShouyie"),    QStringLiteral("paixuGupiaoDaima")};
}

// The sort must be stable, because rows that compare equal are meant to keep the order they came
// in. Just the pointers move; the rows themselves are untouched.
void applySortToList(QList<HomeRowPtr>& rows, int field, bool ascending) {
    std::stable_sort(rows.begin(), rows.end(), [&](const HomeRowPtr& a, const HomeRowPtr& b) {
        return compareRows(*a, *b, field, ascending) < 0;
    });
}

// A segment other than "bug" or "sale" counts as both sides: (0, "sale") gives kMeetSell, while
// (1, "all") gives kAnyNear. An index other than 0 and 1 means no condition filter.
int conditionFilterType(int conditionIndex, const QString& segment) {
    const bool buy = segment == QLatin1String("bug");
    const bool sell = segment == QLatin1String("sale");
    if (conditionIndex == 0)
        return buy ? kMeetBuy : sell ? kMeetSell : kAnyMeet;
    if (conditionIndex == 1)
        return buy ? kNearBuy : sell ? kNearSell : kAnyNear;
    return 0;
}

namespace {

// One UTF-16 unit folded; surrogates stay as they are.
inline char16_t foldUnit(char16_t c) {
    // Plain ASCII is settled without a Unicode lookup: 'A' (0x41) becomes 'a' (0x61).
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    // A full-width letter goes on to the case folding below: 0xFF21 becomes 0x41, 'A', and leaves
    // as 'a'.
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width ASCII
        c = char16_t(c - 0xFEE0);
    else if (c == 0x3000) // ideographic space
        return u' ';
    // Half of a surrogate pair is no character by itself, so there is nothing to fold; characters
    // outside the basic plane are compared exactly.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    // One unit always gives one unit, which foldForSearch relies on when it sizes its result.
    return QChar(c).toCaseFolded().unicode();
}

// Whether `text` holds the non-empty `word`. The texts are a few characters long: a scan for the
// first unit costs less than the set-up of a general search.
inline bool holds(const QString& text, QStringView word) {
    const qsizetype n = word.size();
    // Without this check `last` would lie before the start of the text.
    if (text.size() < n)
        return false;
    const QChar* at = text.constData();
    // The last place where the word can still fit: for 6 units of text and a word of 2 that is
    // index 4, so the comparison below never reads past the end.
    const QChar* const last = at + (text.size() - n);
    const QChar first = word.front();
    // With a one-unit word the rest is empty and std::equal is true at once, so the first unit
    // decides.
    const QChar* const rest = word.data() + 1;
    for (; at <= last; ++at)
        if (*at == first && std::equal(rest, rest + n - 1, at + 1))
            return true;
    return false;
}

// The word has to lie within one of the three texts; it is not matched across name and code.
inline bool holdsWord(const HomeRow& row, QStringView word) {
    return holds(row.searchName, word) || holds(row.searchCode, word) ||
           holds(row.searchAlias, word);
}

// Whether a row matches the already folded keyword.
bool matchesFolded(const HomeRow& row, const QString& keyword, const HomeFilter& filter) {
    // The keyword, condition and tag filters must all agree, and one that is not set lets the row
    // pass.
    const StockItem& s = row.stock;
    if (!keyword.isEmpty() && !holdsWord(row, keyword))
        return false;
    if (filter.conditionType != 0 && !StockItemExt::homeConditionTarget(s, filter.conditionType))
        return false;
    // One shared tag is enough. Once a tag is chosen, a row without tags never matches.
    if (!filter.tagIds.isEmpty() &&
        std::none_of(row.tags.cbegin(), row.tags.cend(),
                     [&](const StockItemTag& t) { return filter.tagIds.contains(t.id); }))
        return false;
    return true;
}

} // namespace

// Looks for the first unit that folding changes and copies just from there being needed: for "abＣ"
// the scan stops at index 2, "ab" is copied and "c" is written behind it.
QString foldForSearch(const QString& text) {
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && foldUnit(begin[i]) == begin[i])
        ++i;
    if (i == size)
        return text;
    // The buffer starts uninitialized; the copy fills [0, i) and the loop [i, size), so no unit is
    // left unset.
    QString out(size, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    std::copy(begin, begin + i, to);
    for (; i < size; ++i)
        to[i] = foldUnit(begin[i]);
    return out;
}

// The word must already be folded: a raw "ABC" would find nothing, since the rows hold "abc".
QList<HomeRowPtr> searchRows(const QList<HomeRowPtr>& rows, const QString& foldedWord) {
    if (foldedWord.isEmpty())
        return rows;
    QList<HomeRowPtr> out;
    for (const auto& row : rows)
        if (holdsWord(*row, foldedWord))
            out.append(row);
    return out;
}

// Folds the keyword on each call; for a whole list filterRows does it once.
bool matchesFilter(const HomeRow& row, const HomeFilter& filter) {
    return matchesFolded(row, foldForSearch(filter.keyword), filter);
}

QList<HomeRowPtr> filterRows(const QList<HomeRowPtr>& rows, const HomeFilter& filter) {
    const QString keyword = foldForSearch(filter.keyword);
    QList<HomeRowPtr> out;
    out.reserve(rows.size());
    for (const auto& row : rows)
        if (matchesFolded(*row, keyword, filter))
            out.append(row);
    return out;
}

// NaN fails both comparisons and ends up grey, like zero and a missing value.
QString signColor(const std::optional<double>& value) {
    if (value && *value > 0)
        return QStringLiteral("#E53935");
    if (value && *value < 0)
        return QStringLiteral("#43A047");
    return QStringLiteral("#9E9E9E");
}

QVariantList stockCellMetrics(const HomeRow& row, int sortField) {
    QVariantList out;
    // A metric needs both its number and its text, so the result may be shorter than the calls
    // below suggest, or empty.
    const auto add = [&](const std::optional<double>& value, const std::optional<QString>& text,
                         const QString& color) {
        if (value && text)
            out.append(metric(color, *text));
    };
    const StockItem& s = row.stock;
    const Holdings h = StockItemExt::holdings(s);
    switch (sortField) {
    case kSortHoldingAmount:
        add(h.yieldRate, rateText(h.yieldRate), signColor(h.yieldRate));
        add(h.amount, holdingAmountText(h.amount), kLightGrey);
        break;
    case kSortYield:
        add(h.yieldRate, rateText(h.yieldRate), signColor(h.yieldRate));
        add(h.profit, holdingProfitText(h.profit), kLightGrey);
        break;
    case kSortProfit:
        add(h.profit, holdingProfitText(h.profit), signColor(h.profit));
        break;
    // Sorting by edit time, price or code adds no metrics.
    default:
        break;
    }
    return out;
}

QString holdStatusKey(qint64 holdStatus) {
    switch (holdStatus) {
    case kHoldStatusLocked:
        return QStringLiteral("suocang");
    case kHoldStatusNoBuy:
        return QStringLiteral("tingmai");
    case kHoldStatusNoSell:
        return QStringLiteral("tingmaichu");
    default:
        return {};
    }
}

namespace {
// The strings go into the map as QString copies, so the map does not depend on the pointers passed
// in.
QVariantMap action(const char* key, const char* tint, const char* icon, bool filled,
                   const char* tip) {
    return {{QStringLiteral("key"), QLatin1String(key)},
            {QStringLiteral("tint"), QLatin1String(tint)},
            {QStringLiteral("icon"), QLatin1String(icon)},
            {QStringLiteral("filled"), filled},
            {QStringLiteral("tip"), QLatin1String(tip)}};
}
} // namespace

// The state of the stock shows in the icon or in `filled`: holding switches the icon, pin and
// collect fill it, and tags do both.
QVariantList rowActions(const HomeRow& row, bool deletedList) {
    if (deletedList)
        return {action("restore", "#43A047", "restore", false, "huifu"),
                action("delete", "#E53935", "delete", false, "delete")};
    const StockItem& s = row.stock;
    const bool hasTags = !row.tags.isEmpty();
    return {action("buy", "#FF5252", s.opBuy ? "trendFlat" : "trendUp", false, "chiyou"),
            action("top", "#2196F3", "pin", s.opTop, "zhiding"),
            action("tags", "#FF9800", hasTags ? "tags" : "tag", hasTags, "biaoqian"),
            action("collect", "#F9A825", "star", s.opCollect, "collect"),
            action("delete", "#E53935", "delete", false, "delete")};
}

// Compares each stock read with its row in `previous` and builds a new row just where stock or
// tags differ. Stocks that are gone from the list drop out, because the result is filled from the
// read alone.
HomeListLoad loadHomeList(DbConnection& c, const HomeListQuery& query,
                          const QList<HomeRowPtr>& previous) {
    // Rows that did not change since the last read are taken over as they are: one copy of them
    // stays in memory, and the list model sees at once (same pointer) that nothing changed.
    QHash<qint64, const HomeRowPtr*> before;
    before.reserve(previous.size());
    // The hash points at the elements of `previous` itself, which must stay unchanged until the
    // read is over.
    for (const HomeRowPtr& row : previous)
        before.insert(row->stock.id, &row);
    const QHash<qint64, QList<StockItemTag>> tagsOf = StockOps::stockTagsOfAll(c);
    // The rows and their sort keys are built here, off the UI thread, as they are read.
    HomeListLoad out;
    out.rows.reserve(previous.size());
    StockOps::forEachStockOnHome(
        c, query.order, query.byMeet, query.byNear, [&](StockItem&& stock) {
            QList<StockItemTag> tags = tagsOf.value(stock.id);
            const HomeRow* lastRead = nullptr;
            if (const auto it = before.constFind(stock.id); it != before.constEnd()) {
                const HomeRowPtr& old = **it;
                // Both parts must match: a row with the same stock but other tags would show the
                // old tags.
                if (old->tags == tags && old->stock == stock) {
                    out.rows.append(old);
                    return;
                }
                // The stock or its tags changed, but the old row can still lend its edit time key.
                lastRead = old.get();
            }
            // The index is taken before the append, so it is the new row's own: with 5 rows in the
            // list it is 5.
            if (!lastRead || lastRead->tags != tags)
                out.retagRows.append(out.rows.size());
            out.rows.append(makeHomeRow(std::move(stock), std::move(tags), lastRead));
        });
    // `rows` keeps the database order; sorting detaches the second list, which shares the row
    // pointers.
    out.sorted = out.rows;
    applySortToList(out.sorted, query.sortField, query.sortAscending);
    out.allTags = StockOps::getStockItemTags(c);
    out.unread = MessageOps::getUnreadMessageCount(c);
    return out;
}

bool headReadable(const HomeListQuery& query) {
    return query.sortField == kSortEditDate || query.sortField == kSortCode;
}

// Meant for a headReadable() query: a field other than the code would be read by edit time.
HomeListLoad loadHomeListHead(DbConnection& c, const HomeListQuery& query, int limit) {
    const StockOps::HomeHeadKey key = query.sortField == kSortCode
                                          ? StockOps::HomeHeadKey::Code
                                          : StockOps::HomeHeadKey::EditTime;
    // One row more than asked for tells whether the list goes on.
    QList<StockItem> stocks = StockOps::firstStocksOnHome(
        c, query.order, query.byMeet, query.byNear, key, query.sortAscending, limit + 1);
    HomeListLoad out;
    // With a limit of 60, 61 stocks are asked for: 61 back means there are more and the extra one
    // is cut off, while 60 or fewer is the whole list.
    out.complete = stocks.size() <= limit;
    if (!out.complete)
        stocks.resize(limit);
    QList<qint64> ids;
    ids.reserve(stocks.size());
    for (const StockItem& s : std::as_const(stocks))
        ids.append(s.id);
    const QHash<qint64, QList<StockItemTag>> tagsOf = StockOps::stockTagsOf(c, ids);
    out.rows.reserve(stocks.size());
    for (StockItem& s : stocks) {
        // No earlier read is consulted here, so each row is reported as needing its tags set.
        out.retagRows.append(out.rows.size());
        // The tags are looked up by id before the stock is moved into its row.
        QList<StockItemTag> tags = tagsOf.value(s.id);
        out.rows.append(makeHomeRow(std::move(s), std::move(tags)));
    }
    // The stocks were read in the order of the sort, so no sorting is needed.
    out.sorted = out.rows;
    out.allTags = StockOps::getStockItemTags(c);
    out.unread = MessageOps::getUnreadMessageCount(c);
    return out;
}

} // namespace vantora
