/*
 * Keeps the dialogs in a vector whose order is both row order and stacking order, and presents
 * them to QML as a flat list. A dialog is appended, later flagged as closing, and finally removed
 * by id; the flag changes only its row data, while adding and removing change the row count.
 * Lookups scan the vector, so ids need to be unique for the right dialog to be found.
 */
#include "utils/hud/HudDialogModel.h"

#include <algorithm>

namespace vantora {

int HudDialogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_dialogs.size());
}

QVariant HudDialogModel::data(const QModelIndex& index, int role) const {
    // Rejects stale or foreign indexes before the row is used to subscript the vector, which does
    // no bounds check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HudDialog& d = m_dialogs[size_t(index.row())];
    switch (role) {
    case DialogIdRole:
        return d.id;
    case KindRole:
        return d.kind;
    case TitleRole:
        return d.title;
    case ContentRole:
        return d.content;
    case ButtonsRole:
        return d.buttons;
    case HintRole:
        return d.hint;
    case TextRole:
        return d.text;
    case SourceRole:
        return d.source;
    case ComponentRole:
        // Null once the component has been destroyed, since the dialog holds it only weakly.
        return QVariant::fromValue<QObject*>(d.component.data());
    case PropertiesRole:
        return d.properties;
    case AlignmentRole:
        return int(d.options.alignment);
    case BackdropColorRole:
        return d.options.backdropColor;
    case AnimationMsRole:
        return d.options.animationMs;
    case ClosingRole:
        return d.closing;
    case MaxLengthRole:
        return d.maxLength;
    default:
        return {};
    }
}

// These names are what QML delegates bind to; TextRole appears there as `initialText`.
QHash<int, QByteArray> HudDialogModel::roleNames() const {
    return {
        {DialogIdRole, "dialogId"},
        {KindRole, "kind"},
        {TitleRole, "title"},
        {ContentRole, "content"},
        {ButtonsRole, "buttons"},
        {HintRole, "hint"},
        {TextRole, "initialText"},
        {SourceRole, "source"},
        {ComponentRole, "component"},
        {PropertiesRole, "properties"},
        {AlignmentRole, "alignment"},
        {BackdropColorRole, "backdropColor"},
        {AnimationMsRole, "animationMs"},
        {ClosingRole, "closing"},
        {MaxLengthRole, "maxLength"},
    };
}

void HudDialogModel::append(HudDialog dialog) {
    const int row = int(m_dialogs.size());
    // Views must be told before the vector changes; the new row equals the old size, so with two
    // dialogs it is row 2.
    beginInsertRows({}, row, row);
    m_dialogs.push_back(std::move(dialog));
    endInsertRows();
    Q_EMIT countChanged();
}

int HudDialogModel::rowOf(int id) const {
    for (size_t i = 0; i < m_dialogs.size(); ++i) {
        if (m_dialogs[i].id == id)
            return int(i);
    }
    return -1;
}

// The pointer refers into the vector: an append or a removal may invalidate it, so don't keep it
// across either.
HudDialog* HudDialogModel::find(int id) {
    const int row = rowOf(id);
    return row < 0 ? nullptr : &m_dialogs[size_t(row)];
}

// With ids 1, 2, 3 where 3 is closing, this returns 2, while openCount() gives 2 and rowCount()
// still 3. The pointer is as short-lived as the one from find().
HudDialog* HudDialogModel::topOpen() {
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
        if (!it->closing)
            return &*it;
    }
    return nullptr;
}

int HudDialogModel::openCount() const {
    return int(std::count_if(m_dialogs.begin(), m_dialogs.end(),
                             [](const HudDialog& d) { return !d.closing; }));
}

void HudDialogModel::setClosing(int id) {
    const int row = rowOf(id);
    // An unknown id or a repeated close emits nothing.
    if (row < 0 || m_dialogs[size_t(row)].closing)
        return;
    m_dialogs[size_t(row)].closing = true;
    // The row stays, so only the closing role is announced and `count` does not change.
    const QModelIndex idx = index(row);
    Q_EMIT dataChanged(idx, idx, {ClosingRole});
}

void HudDialogModel::remove(int id) {
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    // Destroys the dialog together with its callbacks, and the rows above it move down by one.
    m_dialogs.erase(m_dialogs.begin() + row);
    endRemoveRows();
    Q_EMIT countChanged();
}

} // namespace vantora
