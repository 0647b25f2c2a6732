#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

namespace vantora {

class LxCache;

// The rows of the outside-link picker: every outside page in the user's order (stored ids that no
// page has any more take no room), each turned on or off. Changes stay in the model until save()
// writes the order and then the turned-on ids in that order; a picker closed without saving
// leaves the stored choice as it was.
class ExtLinkPickerModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count CONSTANT FINAL)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    // Reads the stored order and selection from `cache`.
    explicit ExtLinkPickerModel(LxCache* cache, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // Turns the row on or off.
    Q_INVOKABLE void toggle(int row);
    // A drop of row `from` at `to`, counted in the list as it was before the row left it: a row
    // moved down lands at `to` - 1. False when nothing moves (out of range, or the same place).
    Q_INVOKABLE bool move(int from, int to);
    // One place up or down (the keyboard's Alt+Up / Alt+Down). False at either end.
    Q_INVOKABLE bool moveUp(int row);
    Q_INVOKABLE bool moveDown(int row);
    // Writes the order, then the turned-on ids in that order; sends saved().
    Q_INVOKABLE void save();
    // The page of the row, shown at once (the eye button).
    Q_INVOKABLE void preview(int row);

    QStringList orderedIds() const;
    QStringList selectedIds() const;

Q_SIGNALS:
    void saved(const QStringList& selectedIds);
    void previewRequested(const QString& id);

private:
    struct Row {
        QString id;
        QString name;
        QString icon;
        bool selected = false;
    };
    LxCache* m_cache;
    QList<Row> m_rows;
};

} // namespace vantora
