/*
 * Holds the picker's rows as a working copy and hands them to a view through the Qt list model
 * interface. The constructor runs the two stored lists through StockExtLinks, so m_rows starts
 * with each table page once, already in display order. toggle() and move() then change m_rows
 * alone and notify the view, and save() derives both id lists from m_rows.
 */
#include "common/web/ExtLinkPickerModel.h"

#include "common/core/LxCache.h"
#include "common/web/StockExtLinks.h"

#include <QSet>

namespace vantora {

ExtLinkPickerModel::ExtLinkPickerModel(LxCache* cache, QObject* parent)
    : QAbstractListModel(parent)
    , m_cache(cache) {
    // With no cache both values stay nullopt, which the StockExtLinks helpers read as nothing
    // stored: table order and the default selection.
    const auto storedOrder = cache ? cache->getList(StockExtLinks::orderKey()) : std::nullopt;
    const auto storedSelection =
        cache ? cache->getList(StockExtLinks::selectionKey()) : std::nullopt;
    const QStringList ordered = StockExtLinks::orderedIdsFrom(storedOrder);
    const QStringList selectedList = StockExtLinks::selectedIdsFrom(ordered, storedSelection);
    const QSet<QString> selected(selectedList.cbegin(), selectedList.cend());
    for (const QString& id : ordered) {
        const std::optional<StockExtLink> link = StockExtLinks::byId(id);
        if (!link)
            continue;
        m_rows.append(Row{link->id, link->label, link->icon, selected.contains(id)});
    }
}

int ExtLinkPickerModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExtLinkPickerModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case IconRole:
        return row.icon;
    case SelectedRole:
        return row.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ExtLinkPickerModel::roleNames() const {
    return {
        {IdRole, "linkId"},
        {NameRole, "name"},
        {IconRole, "icon"},
        {SelectedRole, "selected"},
    };
}

void ExtLinkPickerModel::toggle(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].selected = !m_rows[row].selected;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {SelectedRole});
}

bool ExtLinkPickerModel::move(int from, int to) {
    const int n = int(m_rows.size());
    if (from < 0 || from >= n || to < 0 || to > n)
        return false;
    // Dropping a row on its own place or just below it leaves it where it is.
    if (to == from || to == from + 1)
        return false;
    // Qt counts the destination before the row is taken out, as `to` does, but QList::move wants
    // the final index. With rows A B C D, move(0, 3) passes 3 here and 2 below, giving B C A D.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
    m_rows.move(from, to > from ? to - 1 : to);
    endMoveRows();
    return true;
}

bool ExtLinkPickerModel::moveUp(int row) {
    // Row 0 asks for -1, which move() rejects.
    return move(row, row - 1);
}

bool ExtLinkPickerModel::moveDown(int row) {
    // The target is a gap counted before the row leaves, so one step down is row + 2: row 1 passes
    // 3 and lands at 2.
    return row < m_rows.size() - 1 && move(row, row + 2);
}

QStringList ExtLinkPickerModel::orderedIds() const {
    QStringList ids;
    for (const Row& row : m_rows)
        ids.append(row.id);
    return ids;
}

QStringList ExtLinkPickerModel::selectedIds() const {
    QStringList ids;
    for (const Row& row : m_rows)
        if (row.selected)
            ids.append(row.id);
    return ids;
}

void ExtLinkPickerModel::save() {
    const QStringList selected = selectedIds();
    if (m_cache) {
        // Stored as a QVariantList of strings, the type orderedIdsFrom() takes. Without a cache
        // nothing is written, yet saved() is still sent.
        m_cache->set(StockExtLinks::orderKey(), QVariant(orderedIds()).toList());
        m_cache->set(StockExtLinks::selectionKey(), QVariant(selected).toList());
    }
    Q_EMIT saved(selected);
}

void ExtLinkPickerModel::preview(int row) {
    if (row >= 0 && row < m_rows.size())
        Q_EMIT previewRequested(m_rows.at(row).id);
}

} // namespace vantora
