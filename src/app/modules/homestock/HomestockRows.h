#pragma once

// The rows of the stock list as plain values, and the pure steps that turn the stored list into
// the shown one: search, condition filter, tag filter and sort. Everything a comparison needs is
// read once per load (HomeRow), so a keystroke over ten thousand stocks only compares numbers.

#include "common/database/Records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace vantora {

struct HomeRow {
    StockItem stock;
    QList<StockItemTag> tags;

    // Sort keys, read once.
    qint64 updateAtMs = 0;
    std::optional<double> price;
    std::optional<double> holdingAmount;
    std::optional<double> holdingYield;
    std::optional<double> holdingProfit;
    // Name, code and alias as search compares them (foldForSearch), folded once per read.
    QString searchName;
    QString searchCode;
    QString searchAlias;

    bool sameContent(const HomeRow& other) const {
        return stock == other.stock && tags == other.tags;
    }
};
using HomeRowPtr = std::shared_ptr<const HomeRow>;

// `previous`: the same stock's row from the last read, whose sort keys still hold where their
// inputs did not change.
HomeRowPtr makeHomeRow(StockItem stock, QList<StockItemTag> tags,
                       const HomeRow* previous = nullptr);

class DbConnection;

// Which rows to read: the chosen list (0 all, 1 held, 2 collected, 3 deleted) and the condition.
struct HomeListQuery {
    int order = 0;
    bool byMeet = false;
    bool byNear = false;
    // The sort the rows are also handed back in (HomeListLoad::sorted), so the UI thread does
    // not sort a fresh read.
    int sortField = 0;
    bool sortAscending = false;
};

// A read of the list: its rows (built with their sort keys), all tags and the unread count.
struct HomeListLoad {
    QList<HomeRowPtr> rows;
    // Indexes of the rows whose tags the stocks' side state does not hold yet: rows of stocks
    // the last read did not have, or with other tags than there.
    QList<qsizetype> retagRows;
    QList<HomeRowPtr> sorted; // the rows in the order of the query's sort
    QList<StockItemTag> allTags;
    qint64 unread = 0;
    // False for the first rows of a list that has more (loadHomeListHead).
    bool complete = true;
};

// Runs on the database thread: the whole read in one round trip. Rows of `previous` (the last
// read, shared with the UI thread and never changed) whose stock and tags are unchanged are
// handed back as they are.
HomeListLoad loadHomeList(DbConnection& c, const HomeListQuery& query,
                          const QList<HomeRowPtr>& previous = {});

// How many rows a large list shows before the rest is read: more than a tall window holds.
inline constexpr int kFirstScreenRows = 60;

// Whether the first rows in the sort of `query` can be read without reading the whole list (the
// edit time and the code; the other sorts are computed from several columns).
bool headReadable(const HomeListQuery& query);

// Runs on the database thread: the first `limit` rows the whole read would give in the sort of
// `query` (rows and sorted alike, in that order), with all tags and the unread count; not
// `complete` when the list has more. Only for a query that is headReadable().
HomeListLoad loadHomeListHead(DbConnection& c, const HomeListQuery& query, int limit);

// Sort fields, in the order of the sort chooser.
enum HomeSortField {
    kSortEditDate = 0,
    kSortPrice = 1,
    kSortHoldingAmount = 2,
    kSortYield = 3,
    kSortProfit = 4,
    kSortCode = 5,
};
inline constexpr int kSortFieldCount = 6;
// Direction taken when a sort field is chosen.
bool sortDefaultAscending(int field);
// Text keys of the sort fields.
QStringList sortTitleKeys();

// Sorts in place. Descending is the default; ascending swaps the operands of the final
// comparison, so stocks without a value (and, for the holding fields, stocks not held) stay last
// in both directions. Equal stocks keep the database order.
void applySortToList(QList<HomeRowPtr>& rows, int field, bool ascending);

// `text` as search compares it: letters in one case, full-width forms (Ｆ, ２, the ideographic
// space) as their ASCII ones. The same string (shared, not copied) when nothing changes.
QString foldForSearch(const QString& text);

// Filter settings of the shown list.
struct HomeFilter {
    QString keyword;       // substring of name, code or alias, case and width ignored
    int conditionType = 0; // 0 none, else a homeConditionTarget type (12, 4, 8, 3, 1, 2)
    QSet<qint64> tagIds;   // stocks with at least one of these tags; empty: no tag filter
};

// The condition type of a filter: meet (index 0) gives 12/4/8, near (index 1) 3/1/2, by the
// segment "all", "bug" or "sale"; no filter gives 0.
int conditionFilterType(int conditionIndex, const QString& segment);

bool matchesFilter(const HomeRow& row, const HomeFilter& filter);
QList<HomeRowPtr> filterRows(const QList<HomeRowPtr>& rows, const HomeFilter& filter);
// The rows whose name, code or alias holds `foldedWord` (foldForSearch); all for an empty one.
QList<HomeRowPtr> searchRows(const QList<HomeRowPtr>& rows, const QString& foldedWord);

// Second-line metrics of a row for the chosen sort field: a list of {color, text} maps.
QVariantList stockCellMetrics(const HomeRow& row, int sortField);
// Colour of a value by its sign: red above 0, green below, grey for 0 or no number.
QString signColor(const std::optional<double>& value);

// The actions of a row, in order, each a map {key, icon, tint, filled, tip}: in the deleted list
// restore and delete for good, in the others hold, pin, tags, collect and delete. `tip` is the
// text key of the action's name.
QVariantList rowActions(const HomeRow& row, bool deletedList);

// Text key of a hold status, empty for none.
QString holdStatusKey(qint64 holdStatus);

} // namespace vantora
