#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace vantora {

// Where and how a dialog appears. The defaults are those of every built-in dialog.
struct HudDialogOptions {
    Qt::Alignment alignment = Qt::AlignCenter;
    QColor backdropColor = QColor::fromRgbF(0, 0, 0, 0.46f);
    int animationMs = 200;
};

// One open dialog. What QML draws is exposed through the model roles; the actions stay in C++.
struct HudDialog {
    int id = 0;
    QString kind; // "confirm", "three", "know", "error", "wait", "input", "prompt", "custom"
    QString title;
    QString content;
    QStringList buttons;
    QString hint;                      // bottom input panel, prompt
    QString text;                      // bottom input panel, prompt: initial text
    int maxLength = 0;                 // prompt: characters the field takes (0: no limit)
    QUrl source;                       // caller-made dialog loaded from a file
    QPointer<QQmlComponent> component; // caller-made dialog from an inline component
    QVariantMap properties;            // initial properties of a caller-made dialog
    HudDialogOptions options;
    QString routeKey; // route on top when the dialog opened
    bool closing = false;
    std::vector<std::function<void()>> actions; // one per button
    std::function<void(const QString&)> onSave;
};

// The dialog stack, oldest first. A closing dialog stays in the model while its exit animation
// plays, flagged `closing`, and no longer counts as open.
class HudDialogModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role {
        DialogIdRole = Qt::UserRole + 1,
        KindRole,
        TitleRole,
        ContentRole,
        ButtonsRole,
        HintRole,
        TextRole,
        SourceRole,
        ComponentRole,
        PropertiesRole,
        AlignmentRole,
        BackdropColorRole,
        AnimationMsRole,
        ClosingRole,
        MaxLengthRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(HudDialog dialog);
    // Null when no dialog has this id.
    HudDialog* find(int id);
    // Newest dialog that is not closing, or null.
    HudDialog* topOpen();
    int openCount() const;
    void setClosing(int id);
    void remove(int id);

Q_SIGNALS:
    void countChanged();

private:
    int rowOf(int id) const;

    std::vector<HudDialog> m_dialogs;
};

} // namespace vantora
