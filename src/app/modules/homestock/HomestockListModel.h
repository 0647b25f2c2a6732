#pragma once

#include "modules/homestock/HomestockRows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>

#include <optional>

namespace vantora {

// The shown rows of the stock list. setRows() moves the model to a new list with the smallest
// signals it can, never a reset: removals and insertions as ranges, a layout change when kept
// rows change order, data changes only for rows whose stock or tags changed. When a change
// would take hundreds of ranges, rows keep their places and take new values instead, and only
// the end of the list grows or shrinks. Texts of a row are built when
// the view asks for them, so only visible rows cost anything; a change of language marks the
// text roles changed so the shown rows ask again (no new read).
class HomestockListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        StockIdRole = Qt::UserRole + 1,
        NameRole,
        CodeRole,
        AliasRole,
        DisplayNameRole,
        CurrentPriceRole,
        OpTopRole,
        OpCollectRole,
        OpBuyRole,
        OpDeleteRole,
        RHoldStatusRole,
        HoldStatusKeyRole,
        MetricsRole,
        TagNamesRole,
        ConditionLinesRole,
        TimeTextRole,
        SelectedRole,
        ActionsRole,
    };
    Q_ENUM(Role)

    explicit HomestockListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_head ? m_headLen + m_tailLen : int(m_rows.size()); }
    const QList<HomeRowPtr>& rows() {
        finishPending();
        return m_rows;
    }
    // Row of a stock id, -1 when not shown.
    int indexOfId(qint64 id) const;
    Q_INVOKABLE QVariantMap get(int row) const;

    // A kept row given as another object than before is a changed row: a reload hands over the
    // rows that did not change as they were (see loadHomeList). `compareContent` false skips
    // looking for changed rows (the stored list did not change, only the filter or the sort did).
    void setRows(QList<HomeRowPtr> rows, bool compareContent = true);

    // Context that some texts depend on.
    void setSortField(int field);      // metrics
    void setConditionIndex(int index); // time text
    void setSelectedIds(const QSet<qint64>& ids);
    void setDeletedList(bool deleted); // actions
    // The language changed: the views ask again for the texts built from it.
    void retranslate();

Q_SIGNALS:
    void countChanged();

private:
    struct Run {
        int first;
        int last;
    };
    // When `part` is `whole` with rows left out (the same row objects in the same order): the
    // runs of `whole` left out, in order.
    static std::optional<QList<Run>> leftOut(const QList<HomeRowPtr>& whole,
                                             const QList<HomeRowPtr>& part);
    // The next `rows` rows of a reload still being taken (setRows), the rest in a later turn.
    void applyPending(int rows);
    void finishPending();
    void removeRuns(QList<HomeRowPtr> next, const QList<Run>& runs);
    void insertRuns(QList<HomeRowPtr> next, const QList<Run>& runs);
    void emitRoleChanged(const QList<int>& roles);
    // The index of ids is made again when next asked for.
    void rebuildIndex();
    const QHash<qint64, int>& idIndex() const;
    const HomeRowPtr& rowAt(int row) const;
    void replaceInPlace(QList<HomeRowPtr> next, bool compareContent);
    // Whether only what a quote refresh writes can differ: the texts of the other roles are the
    // same.
    static bool sameApartFromQuote(const HomeRow& a, const HomeRow& b);
    void emitChangedRanges(const QList<int>& changed, const QList<int>& roles = {});

    QList<HomeRowPtr> m_rows;
    mutable QHash<qint64, int> m_indexOfId;
    mutable bool m_indexStale = false;
    QSet<qint64> m_selected;
    int m_sortField = 0;
    int m_conditionIndex = -1;
    bool m_deletedList = false;
    // While setRows() signals: the rows the view sees are m_head[0, m_headLen) followed by
    // m_tail[m_tailStart, m_tailStart + m_tailLen). Null m_head: m_rows.
    // A reload of the same rows taken a slice at a time: m_pending[m_pendingFrom...] are still to
    // replace the rows there.
    QList<HomeRowPtr> m_pending;
    int m_pendingFrom = 0;
    bool m_pendingCompare = true;
    quint64 m_pendingRun = 0;
    const QList<HomeRowPtr>* m_head = nullptr;
    const QList<HomeRowPtr>* m_tail = nullptr;
    int m_headLen = 0;
    int m_tailStart = 0;
    int m_tailLen = 0;
};

} // namespace vantora
