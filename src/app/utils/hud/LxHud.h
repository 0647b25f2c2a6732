#pragma once

#include "common/core/UserFeedback.h"
#include "utils/hud/HudDialogModel.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace vantora {

// Toasts, the loading indicator and dialogs. Controllers call these functions; the overlay host
// in QML draws what this object says. Every function returns at once and never waits for the
// user, so controllers stay testable without QML.
class LxHud : public QObject, public UserFeedback {
    Q_OBJECT
    Q_PROPERTY(QString toastText READ toastText NOTIFY toastChanged)
    Q_PROPERTY(bool toastVisible READ toastVisible NOTIFY toastChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY loadingChanged)
    Q_PROPERTY(bool loadingVisible READ loadingVisible NOTIFY loadingChanged)
    Q_PROPERTY(vantora::HudDialogModel* dialogs READ dialogs CONSTANT)
    Q_PROPERTY(int dialogCount READ dialogCount NOTIFY dialogsChanged)
    Q_PROPERTY(int topDialogId READ topDialogId NOTIFY dialogsChanged)
    Q_PROPERTY(QString topDialogKind READ topDialogKind NOTIFY dialogsChanged)
public:
    explicit LxHud(QObject* parent = nullptr);
    ~LxHud() override;

    Q_INVOKABLE void showToast(const QString& text, int displaySeconds = 2);

    // UserFeedback: what controllers tell the user.
    void toast(const QString& text, int seconds = 2) override { showToast(text, seconds); }
    void startLoading() override { showLoading(); }
    void stopLoading() override {
        if (loadingVisible())
            dismiss();
    }
    // A failure in a dialog with one button, until dismissed; see UserFeedback.
    void showError(const QString& text) override;
    // A wait in a dialog whose button gives up waiting; closeNotice() takes it away.
    int showWaitNotice(const QString& text, std::function<void()> onGiveUp) override;
    void closeNotice(int id) override { close(id); }
    // A confirm dialog (cancel, confirm) or the unsaved-changes one (save, don't save, cancel).
    void ask(const Question& question, std::function<void(Answer)> answered) override;
    // A dialog with a title, one line of text and cancel / OK; OK with a text the prompt's check
    // refuses keeps it open.
    void prompt(const Prompt& prompt,
                std::function<void(std::optional<QString>)> answered) override;
    Q_INVOKABLE void showToastSerTXError();
    void showLoading(std::optional<int> durationSeconds = std::nullopt);
    Q_INVOKABLE void dismiss();
    // The user stops waiting (Escape or the indicator's cancel): the indicator goes and whoever
    // started it hears loadingCancelled.
    Q_INVOKABLE void cancelLoading();
    void showConfirmDialog(const QString& content, std::function<void()> onConfirm,
                           const QString& title = QString(),
                           const QString& cancelText = QStringLiteral("取消"),
                           const QString& confirmText = QStringLiteral("确认"));
    void showThreeBtnDialog(const QString& firstText, std::function<void()> onFirst,
                            std::function<void()> onSecond, std::function<void()> onThird,
                            const QString& secondText, const QString& thirdText,
                            const QString& title = QString());
    void showKnowDialog(std::function<void()> onKnow);
    // A text and one button per choice, in order; any button closes the dialog.
    void showChoiceDialog(const QString& content,
                          QList<std::pair<QString, std::function<void()>>> choices);
    void showBottomInputDialog(const QString& hint, std::function<void(const QString&)> onSave,
                               const QString& text = QString());

    // A caller-made view shown as a dialog: a QML file (with initial properties) or a component.
    // The view may declare `property int dialogId` to learn its id and close itself through
    // closeDialog(). Returns the dialog's id.
    int showDialog(const QUrl& view, const QVariantMap& properties = {},
                   const HudDialogOptions& options = {});
    int showDialog(QQmlComponent* view, const QVariantMap& properties = {},
                   const HudDialogOptions& options = {});

    // Same functions for views that call the hud directly. Callbacks are JS functions (or
    // undefined). Loading: seconds <= 0 means the default hour.
    Q_INVOKABLE void showLoadingFor(int seconds = 0);
    Q_INVOKABLE void showConfirmDialogJs(const QString& content, const QJSValue& onConfirm,
                                         const QString& title = QString(),
                                         const QString& cancelText = QStringLiteral("取消"),
                                         const QString& confirmText = QStringLiteral("确认"));
    Q_INVOKABLE void showKnowDialogJs(const QJSValue& onKnow);
    Q_INVOKABLE void showBottomInputDialogJs(const QString& hint, const QJSValue& onSave,
                                             const QString& text = QString());
    // options: {alignment: Qt.AlignBottom, backdropColor: "#80000000", animationMs: 300}
    Q_INVOKABLE int showDialogJs(const QVariant& view, const QVariantMap& properties = {},
                                 const QVariantMap& options = {});

    // Called by the overlay host.
    Q_INVOKABLE void tapButton(int dialogId, int buttonIndex);
    Q_INVOKABLE void tapBackdrop(int dialogId);
    Q_INVOKABLE void saveBottomInput(int dialogId, const QString& text);
    Q_INVOKABLE void closeDialog(int dialogId);
    Q_INVOKABLE void closeTopDialog();
    // Enter on a confirm dialog: the same as its confirm button.
    Q_INVOKABLE void acceptTopDialog();

    // Route hooks for the navigator: dialogs remember the route that was on top when they
    // opened and close, without animation, when that route leaves the stack.
    void setCurrentRoute(const QString& routeKey);
    void closeDialogsOfRoute(const QString& routeKey);

    QString toastText() const { return m_toastText; }
    bool toastVisible() const { return m_toastVisible; }
    QString loadingText() const { return m_loadingText; }
    bool loadingVisible() const { return m_loadingVisible; }
    HudDialogModel* dialogs() const { return m_dialogs; }
    int dialogCount() const;
    int topDialogId() const;
    QString topDialogKind() const;
    // Milliseconds the current toast stays up (0 when none is shown).
    int toastDurationMs() const;
    int loadingDurationMs() const;

Q_SIGNALS:
    void toastChanged();
    // Also sent when a toast replaces another, so the host can restart its fade.
    void toastShown();
    void loadingChanged();
    void loadingCancelled();
    void dialogsChanged();

private:
    void hideToast();
    void hideLoading();
    int openDialog(HudDialog dialog);
    // Removes the dialog from the open ones; its exit animation plays when `animate`.
    void close(int dialogId, bool animate = true);
    static std::function<void()> wrapJs(const QJSValue& fn);

    QString m_toastText;
    bool m_toastVisible = false;
    QString m_loadingText;
    bool m_loadingVisible = false;
    QTimer m_toastTimer;
    QTimer m_loadingTimer;
    HudDialogModel* m_dialogs;
    int m_nextId = 1;
    QString m_currentRoute;
};

} // namespace vantora
