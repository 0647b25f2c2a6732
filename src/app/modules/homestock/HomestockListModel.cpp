#include "modules/homestock/HomestockListModel.h"

#include "common/extension/StockItemExt.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/StockConditions.h"

#include <algorithm>

namespace vantora {

namespace {
// Beyond this many separate insert/remove ranges the rows are replaced in place.
constexpr int kMaxRanges = 256;
// A list longer than this takes the new values of a reload in slices of so many rows: a slice
// redraws at most a few rows of the screen.
constexpr qsizetype kSlicedFrom = 1000;
constexpr int kSliceRows = 16;
} // namespace

HomestockListModel::HomestockListModel(QObject* parent)
    : QAbstractListModel(parent) {}

// Row texts are built when asked for, so a new language only needs the views to ask again.
void HomestockListModel::retranslate() {
    emitRoleChanged({ConditionLinesRole, MetricsRole, TimeTextRole});
}

int HomestockListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> HomestockListModel::roleNames() const {
    return {
        {StockIdRole, "stockId"},
        {NameRole, "name"},
        {CodeRole, "code"},
        {AliasRole, "alias"},
        {DisplayNameRole, "displayName"},
        {CurrentPriceRole, "currentPrice"},
        {OpTopRole, "opTop"},
        {OpCollectRole, "opCollect"},
        {OpBuyRole, "opBuy"},
        {OpDeleteRole, "opDelete"},
        {RHoldStatusRole, "rHoldStatus"},
        {HoldStatusKeyRole, "holdStatusKey"},
        {MetricsRole, "metrics"},
        {TagNamesRole, "tagNames"},
        {ConditionLinesRole, "conditionLines"},
        {TimeTextRole, "timeText"},
        {SelectedRole, "selected"},
        {ActionsRole, "actions"},
    };
}

QVariant HomestockListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const HomeRow& row = *rowAt(index.row());
    const StockItem& s = row.stock;
    switch (role) {
    case StockIdRole:
        return s.id;
    case NameRole:
        return s.name;
    case CodeRole:
        return s.code;
    case AliasRole:
        return s.alias.value_or(QString());
    case DisplayNameRole:
        return s.alias && !s.alias->isEmpty() ? *s.alias : s.name;
    case CurrentPriceRole:
        return s.currentPrice.value_or(QString());
    case OpTopRole:
        return s.opTop;
    case OpCollectRole:
        return s.opCollect;
    case OpBuyRole:
        return s.opBuy;
    case OpDeleteRole:
        return s.opDelete;
    case RHoldStatusRole:
        return s.rHoldStatus;
    case HoldStatusKeyRole:
        return holdStatusKey(s.rHoldStatus);
    case MetricsRole:
        return stockCellMetrics(row, m_sortField);
    case TagNamesRole: {
        QStringList names;
        for (const auto& tag : row.tags)
            names.append(tag.name);
        return names;
    }
    case ConditionLinesRole: {
        const QString info = StockItemExt::showCellConditionInfo(s);
        return info.isEmpty() ? QStringList() : info.split(QLatin1Char('\n'));
    }
    case TimeTextRole:
        return StockItemExt::homeCellShowTime(s, m_conditionIndex == 0, m_conditionIndex == 1);
    case SelectedRole:
        return m_selected.contains(s.id);
    case ActionsRole:
        return rowActions(row, m_deletedList);
    default:
        return {};
    }
}

QVariantMap HomestockListModel::get(int row) const {
    QVariantMap out;
    if (row < 0 || row >= count())
        return out;
    const auto names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(index(row), it.key()));
    return out;
}

int HomestockListModel::indexOfId(qint64 id) const {
    return idIndex().value(id, -1);
}

void HomestockListModel::rebuildIndex() {
    m_indexStale = true;
}

const QHash<qint64, int>& HomestockListModel::idIndex() const {
    if (m_indexStale) {
        m_indexOfId.clear();
        m_indexOfId.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            m_indexOfId.insert(m_rows[i]->stock.id, i);
        m_indexStale = false;
    }
    return m_indexOfId;
}

const HomeRowPtr& HomestockListModel::rowAt(int row) const {
    if (!m_head)
        return m_rows[row];
    return row < m_headLen ? (*m_head)[row] : (*m_tail)[m_tailStart + row - m_headLen];
}

void HomestockListModel::setRows(QList<HomeRowPtr> next, bool compareContent) {
    finishPending();
    // The usual reload after a refresh: the same rows in the same order, with new values. One
    // pass and no look-ups (at 20,000 rows the general path below was most of the UI thread's
    // share of a refresh). A long list takes the new rows a slice per turn of the event loop, so
    // the rows on screen are redrawn a few at a time and nothing holds the window long.
    if (!next.isEmpty() && next.size() == m_rows.size() &&
        std::equal(
            next.cbegin(), next.cend(), m_rows.cbegin(),
            [](const HomeRowPtr& a, const HomeRowPtr& b) { return a->stock.id == b->stock.id; })) {
        m_pending = std::move(next);
        m_pendingFrom = 0;
        m_pendingCompare = compareContent;
        ++m_pendingRun;
        applyPending(m_pending.size() > kSlicedFrom ? kSliceRows : int(m_pending.size()));
        return;
    }
    // A search narrows or widens the rows of one sorted list, and the first screenful of a large
    // list is followed by all of it: one list is the other with rows left out (the same row
    // objects in the same order). One walk finds the ranges, with no look-ups.
    if (next.size() != m_rows.size()) {
        const bool narrower = next.size() < m_rows.size();
        if (auto runs = narrower ? leftOut(m_rows, next) : leftOut(next, m_rows)) {
            if (runs->size() > kMaxRanges)
                replaceInPlace(std::move(next), compareContent);
            else if (narrower)
                removeRuns(std::move(next), *runs);
            else
                insertRuns(std::move(next), *runs);
            Q_EMIT countChanged();
            return;
        }
    }
    const int oldCount = count();
    QHash<qint64, int> nextPos;
    nextPos.reserve(next.size());
    for (int i = 0; i < next.size(); ++i)
        nextPos.insert(next[i]->stock.id, i);

    if (m_rows.isEmpty() && next.isEmpty())
        return;
    if (nextPos.size() != next.size()) {
        beginResetModel();
        m_rows = std::move(next);
        rebuildIndex();
        endResetModel();
        if (count() != oldCount)
            Q_EMIT countChanged();
        return;
    }

    // The view spends a pass over all earlier ranges on each new one: past a few hundred ranges
    // the rows stay where they are and take their new values instead (no delegate is rebuilt).
    int runs = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        runs += !nextPos.contains(m_rows[i]->stock.id) &&
                (i == 0 || nextPos.contains(m_rows[i - 1]->stock.id));
    for (int i = 0; i < next.size(); ++i)
        runs += !idIndex().contains(next[i]->stock.id) &&
                (i == 0 || idIndex().contains(next[i - 1]->stock.id));
    if (runs > kMaxRanges) {
        replaceInPlace(std::move(next), compareContent);
        if (count() != oldCount)
            Q_EMIT countChanged();
        return;
    }

    // Each range is one signal and the list is walked once:
    // while the signals go out, the rows the view sees are a head (rows already in their place)
    // followed by a tail (rows not yet looked at), so nothing is moved row by row in between.

    // 1. Rows that go, in ranges from the back; kept rows move to the front of `kept`.
    qsizetype keptCount = 0;
    for (const auto& row : std::as_const(m_rows))
        keptCount += nextPos.contains(row->stock.id) ? 1 : 0;
    if (keptCount < m_rows.size()) {
        QList<HomeRowPtr> kept(keptCount);
        m_head = &m_rows;
        m_headLen = int(m_rows.size());
        m_tail = &kept;
        m_tailStart = int(keptCount);
        m_tailLen = 0;
        for (int i = int(m_rows.size()) - 1; i >= 0;) {
            if (nextPos.contains(m_rows[i]->stock.id)) {
                kept[--m_tailStart] = m_rows[i];
                ++m_tailLen;
                m_headLen = i--;
                continue;
            }
            const int last = i;
            while (i >= 0 && !nextPos.contains(m_rows[i]->stock.id))
                --i;
            beginRemoveRows(QModelIndex(), i + 1, last);
            m_headLen = i + 1;
            endRemoveRows();
        }
        m_head = nullptr;
        m_rows = std::move(kept);
    }

    // 2. Kept rows in a new order.
    const bool ordered =
        std::is_sorted(m_rows.cbegin(), m_rows.cend(), [&](const auto& a, const auto& b) {
            return nextPos.value(a->stock.id) < nextPos.value(b->stock.id);
        });
    if (!ordered) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QList<HomeRowPtr> before = m_rows;
        std::sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
            return nextPos.value(a->stock.id) < nextPos.value(b->stock.id);
        });
        rebuildIndex();
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& idx : from)
            to.append(index(idIndex().value(before[idx.row()]->stock.id)));
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // 3. New rows, in ranges from the front; kept rows take the new values.
    QList<int> changed;
    m_head = &next;
    m_headLen = 0;
    m_tail = &m_rows;
    m_tailStart = 0;
    m_tailLen = int(m_rows.size());
    for (int i = 0; i < next.size();) {
        if (m_tailLen > 0 && m_rows[m_tailStart]->stock.id == next[i]->stock.id) {
            const HomeRowPtr& was = m_rows[m_tailStart];
            if (was != next[i] && compareContent)
                changed.append(i);
            ++m_headLen;
            ++m_tailStart;
            --m_tailLen;
            ++i;
            continue;
        }
        const int start = i;
        while (i < next.size() &&
               !(m_tailLen > 0 && m_rows[m_tailStart]->stock.id == next[i]->stock.id))
            ++i;
        beginInsertRows(QModelIndex(), start, i - 1);
        m_headLen = i;
        endInsertRows();
    }
    m_head = nullptr;
    m_rows = std::move(next);
    rebuildIndex();

    emitChangedRanges(changed);
    if (count() != oldCount)
        Q_EMIT countChanged();
}

std::optional<QList<HomestockListModel::Run>>
HomestockListModel::leftOut(const QList<HomeRowPtr>& whole, const QList<HomeRowPtr>& part) {
    QList<Run> runs;
    qsizetype j = 0;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (j < part.size() && whole[i] == part[j]) {
            ++j;
            continue;
        }
        // Fewer rows left than `part` still needs: it is not a part.
        if (whole.size() - i - 1 < part.size() - j)
            return std::nullopt;
        if (!runs.isEmpty() && runs.constLast().last == i - 1)
            runs.last().last = int(i);
        else
            runs.append({int(i), int(i)});
    }
    if (j != part.size())
        return std::nullopt;
    return runs;
}

void HomestockListModel::removeRuns(QList<HomeRowPtr> next, const QList<Run>& runs) {
    // While the signals go out the view sees the old rows up to the range and, after it, the
    // rows of `next` that follow it.
    const QList<HomeRowPtr> old = m_rows;
    m_head = &old;
    m_tail = &next;
    int end = int(old.size());
    int keptAfter = 0;
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        keptAfter += end - (run->last + 1);
        m_headLen = run->last + 1;
        m_tailStart = int(next.size()) - keptAfter;
        m_tailLen = keptAfter;
        beginRemoveRows(QModelIndex(), run->first, run->last);
        m_headLen = run->first;
        endRemoveRows();
        end = run->first;
    }
    m_head = nullptr;
    m_rows = std::move(next);
    rebuildIndex();
}

void HomestockListModel::insertRuns(QList<HomeRowPtr> next, const QList<Run>& runs) {
    // While the signals go out the view sees the rows of `next` up to the range and, after it,
    // the old rows not yet passed.
    const QList<HomeRowPtr> old = m_rows;
    m_head = &next;
    m_tail = &old;
    m_headLen = 0;
    m_tailStart = 0;
    m_tailLen = int(old.size());
    for (const Run& run : runs) {
        const int kept = run.first - m_headLen;
        m_tailStart += kept;
        m_tailLen -= kept;
        m_headLen = run.first;
        beginInsertRows(QModelIndex(), run.first, run.last);
        m_headLen = run.last + 1;
        endInsertRows();
    }
    m_head = nullptr;
    m_rows = std::move(next);
    rebuildIndex();
}

void HomestockListModel::replaceInPlace(QList<HomeRowPtr> next, bool compareContent) {
    const int shared = int(std::min(m_rows.size(), next.size()));
    QList<int> changed;
    for (int i = 0; i < shared; ++i) {
        const HomeRowPtr& was = m_rows[i];
        if (was == next[i])
            continue;
        if (compareContent || was->stock.id != next[i]->stock.id)
            changed.append(i);
        m_rows[i] = next[i];
    }
    emitChangedRanges(changed);
    if (next.size() < m_rows.size()) {
        beginRemoveRows(QModelIndex(), int(next.size()), int(m_rows.size()) - 1);
        m_rows = std::move(next);
        rebuildIndex();
        endRemoveRows();
    } else if (next.size() > m_rows.size()) {
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(next.size()) - 1);
        m_rows = std::move(next);
        rebuildIndex();
        endInsertRows();
    } else {
        rebuildIndex();
    }
}

void HomestockListModel::applyPending(int rows) {
    // A refresh changes the quote of a stock, not what it is: such rows are told with the roles
    // that follow the quote, so the view reads nothing else again.
    const int end = int(std::min<qsizetype>(m_pendingFrom + qsizetype(rows), m_pending.size()));
    QList<int> changed;
    QList<int> requoted;
    for (int i = m_pendingFrom; i < end; ++i) {
        if (m_rows[i] == m_pending[i])
            continue;
        if (m_pendingCompare)
            (sameApartFromQuote(*m_rows[i], *m_pending[i]) ? requoted : changed).append(i);
        m_rows[i] = std::move(m_pending[i]);
    }
    m_pendingFrom = end;
    if (m_pendingFrom >= m_pending.size()) {
        m_pending = {};
        m_pendingFrom = 0;
    } else {
        QMetaObject::invokeMethod(
            this,
            [this, run = m_pendingRun] {
                if (run == m_pendingRun && !m_pending.isEmpty())
                    applyPending(kSliceRows);
            },
            Qt::QueuedConnection);
    }
    emitChangedRanges(changed);
    emitChangedRanges(requoted, {CurrentPriceRole, MetricsRole, ConditionLinesRole, TimeTextRole});
}

void HomestockListModel::finishPending() {
    if (!m_pending.isEmpty())
        applyPending(int(m_pending.size()));
}

bool HomestockListModel::sameApartFromQuote(const HomeRow& a, const HomeRow& b) {
    const StockItem& x = a.stock;
    const StockItem& y = b.stock;
    return x.name == y.name && x.code == y.code && x.alias == y.alias && x.opTop == y.opTop &&
           x.opCollect == y.opCollect && x.opBuy == y.opBuy && x.opDelete == y.opDelete &&
           x.rHoldStatus == y.rHoldStatus && a.tags == b.tags;
}

void HomestockListModel::emitChangedRanges(const QList<int>& changed, const QList<int>& roles) {
    for (int k = 0; k < changed.size();) {
        const int first = changed[k];
        int last = first;
        while (k + 1 < changed.size() && changed[k + 1] == last + 1)
            last = changed[++k];
        ++k;
        Q_EMIT dataChanged(index(first), index(last), roles);
    }
}

void HomestockListModel::emitRoleChanged(const QList<int>& roles) {
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), roles);
}

void HomestockListModel::setSortField(int field) {
    if (field == m_sortField)
        return;
    m_sortField = field;
    emitRoleChanged({MetricsRole});
}

void HomestockListModel::setConditionIndex(int index) {
    if (index == m_conditionIndex)
        return;
    m_conditionIndex = index;
    emitRoleChanged({TimeTextRole});
}

void HomestockListModel::setDeletedList(bool deleted) {
    if (deleted == m_deletedList)
        return;
    m_deletedList = deleted;
    emitRoleChanged({ActionsRole});
}

void HomestockListModel::setSelectedIds(const QSet<qint64>& ids) {
    if (ids == m_selected)
        return;
    QSet<qint64> touched = ids - m_selected;
    touched.unite(m_selected - ids);
    m_selected = ids;
    for (qint64 id : std::as_const(touched)) {
        const int row = indexOfId(id);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
    }
}

} // namespace vantora
