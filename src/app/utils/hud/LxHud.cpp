/*
 * Keeps the state of one toast, one loading indicator and a list of dialogs, and tells the view
 * about changes through signals. The show functions for dialogs fill a HudDialog and pass it to
 * openDialog, which gives it an id and the current route and appends it to the model. User input
 * comes back by id through tapButton or saveBottomInput, which look the dialog up again and run
 * its stored callback. Closing goes through close, which first marks the dialog as closing and
 * removes it once its exit animation has had its time. Toast and loading each have a single-shot
 * timer that hides them.
 */
#include "utils/hud/LxHud.h"

#include "common/langs/TranslationLibrary.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace vantora {

Q_LOGGING_CATEGORY(lcHud, "vantora.hud")

namespace {
// An upper bound for an indicator nobody stops: 3600 s becomes a timer of 3,600,000 ms, after
// which it hides by itself.
constexpr int kDefaultLoadingSeconds = 3600;
}

LxHud::LxHud(QObject* parent)
    : QObject(parent)
    , m_dialogs(new HudDialogModel(this)) {
    m_toastTimer.setSingleShot(true);
    m_loadingTimer.setSingleShot(true);
    connect(&m_toastTimer, &QTimer::timeout, this, &LxHud::hideToast);
    connect(&m_loadingTimer, &QTimer::timeout, this, &LxHud::hideLoading);
    // Both model signals feed dialogsChanged because a closing dialog keeps its row until its exit
    // is over. The row count alone would miss that the top open dialog has already changed.
    connect(m_dialogs, &HudDialogModel::countChanged, this, &LxHud::dialogsChanged);
    connect(m_dialogs, &QAbstractItemModel::dataChanged, this, &LxHud::dialogsChanged);
}

LxHud::~LxHud() = default;

// ---- toast and loading ----------------------------------------------------------------------

void LxHud::showToast(const QString& text, int displaySeconds) {
    // A toast replaces the previous one and ends any loading indicator.
    hideLoading();
    // A running timer from the previous toast must not cut the new one short.
    m_toastTimer.stop();
    m_toastText = text;
    m_toastVisible = true;
    // Negative seconds are clamped, since a timer cannot run for a negative time: 2 gives 2000 ms,
    // while -5 gives 0 and the toast hides on the next pass of the event loop.
    m_toastTimer.start(std::max(0, displaySeconds) * 1000);
    Q_EMIT toastChanged();
    Q_EMIT toastShown();
}

void LxHud::showToastSerTXError() {
    showToast(QStringLiteral("Tx") + vantora::tr(QStringLiteral("sererror")));
}

void LxHud::hideToast() {
    m_toastTimer.stop();
    // Without a visible toast nothing has changed, so no signal goes out.
    if (!m_toastVisible)
        return;
    m_toastVisible = false;
    Q_EMIT toastChanged();
}

void LxHud::showLoading(std::optional<int> durationSeconds) {
    m_loadingText = vantora::tr(QStringLiteral("jiazai"));
    m_loadingVisible = true;
    // Starting a running timer restarts it, so a second call replaces the remaining time instead
    // of adding to it. An explicit 0 is not the default here: it hides the indicator almost at
    // once.
    m_loadingTimer.start(std::max(0, durationSeconds.value_or(kDefaultLoadingSeconds)) * 1000);
    Q_EMIT loadingChanged();
}

void LxHud::showLoadingFor(int seconds) {
    // Zero and negative values become nullopt, which showLoading turns into the default hour; 5
    // passes through as five seconds.
    showLoading(seconds > 0 ? std::optional<int>(seconds) : std::nullopt);
}

void LxHud::cancelLoading() {
    if (!m_loadingVisible)
        return;
    // Hide first, then announce: a listener of loadingCancelled sees loadingVisible as false and
    // can start a new indicator that stays. A timeout or a plain hideLoading does not send
    // loadingCancelled.
    hideLoading();
    Q_EMIT loadingCancelled();
}

void LxHud::hideLoading() {
    m_loadingTimer.stop();
    if (!m_loadingVisible)
        return;
    m_loadingVisible = false;
    Q_EMIT loadingChanged();
}

int LxHud::toastDurationMs() const {
    // This is the full length the timer was started with, not the time left, so it stays the same
    // while the toast is up.
    return m_toastVisible ? m_toastTimer.interval() : 0;
}

int LxHud::loadingDurationMs() const {
    return m_loadingVisible ? m_loadingTimer.interval() : 0;
}

void LxHud::dismiss() {
    // One call takes away one thing: the loading indicator goes first, and the dialogs below it
    // stay untouched until the next call.
    if (m_loadingVisible) {
        hideLoading();
        return;
    }
    closeTopDialog();
}

// ---- dialogs --------------------------------------------------------------------------------

int LxHud::openDialog(HudDialog dialog) {
    // Ids count up from 1 and are not handed out again, so a late timer or callback cannot hit a
    // newer dialog, and topDialogId can use 0 for none.
    dialog.id = m_nextId++;
    dialog.routeKey = m_currentRoute;
    // Read the id before the dialog is moved into the model.
    const int id = dialog.id;
    m_dialogs->append(std::move(dialog));
    return id;
}

void LxHud::showConfirmDialog(const QString& content, std::function<void()> onConfirm,
                              const QString& title, const QString& cancelText,
                              const QString& confirmText) {
    HudDialog d;
    d.kind = QStringLiteral("confirm");
    d.title = title;
    d.content = content;
    d.buttons = {cancelText, confirmText};
    // Actions match buttons by index. Cancel at 0 has no action and just closes; confirm must stay
    // at 1, because acceptTopDialog taps that index.
    d.actions = {nullptr, std::move(onConfirm)};
    openDialog(std::move(d));
}

void LxHud::showThreeBtnDialog(const QString& firstText, std::function<void()> onFirst,
                               std::function<void()> onSecond, std::function<void()> onThird,
                               const QString& secondText, const QString& thirdText,
                               const QString& title) {
    HudDialog d;
    // This kind also sets the order in tapButton: the action runs before the dialog closes, unlike
    // for the other kinds.
    d.kind = QStringLiteral("three");
    d.title = title;
    d.buttons = {firstText, secondText, thirdText};
    d.actions = {std::move(onFirst), std::move(onSecond), std::move(onThird)};
    openDialog(std::move(d));
}

void LxHud::showChoiceDialog(const QString& content,
                             QList<std::pair<QString, std::function<void()>>> choices) {
    HudDialog d;
    d.kind = QStringLiteral("choice");
    d.content = content;
    // Texts and actions are appended in pairs so that their indexes agree. The list was taken by
    // value, so its callbacks can be moved out.
    for (auto& [text, action] : choices) {
        d.buttons.append(text);
        d.actions.push_back(std::move(action));
    }
    openDialog(std::move(d));
}

void LxHud::showError(const QString& text) {
    // Many jobs failing for one reason (a damaged file) make one dialog, not a pile of them.
    for (int row = 0; row < m_dialogs->rowCount(); ++row) {
        const HudDialog* d =
            m_dialogs->find(m_dialogs->index(row).data(HudDialogModel::DialogIdRole).toInt());
        // A dialog already on its way out does not count as a duplicate, so the same error raised
        // during its exit animation is shown again.
        if (d && !d->closing && d->kind == QLatin1String("error") && d->content == text)
            return;
    }
    HudDialog d;
    d.kind = QStringLiteral("error");
    d.content = text;
    d.buttons = {vantora::tr(QStringLiteral("queding"))};
    d.actions = {nullptr};
    openDialog(std::move(d));
}

int LxHud::showWaitNotice(const QString& text, std::function<void()> onGiveUp) {
    HudDialog d;
    d.kind = QStringLiteral("wait");
    d.content = text;
    d.buttons = {vantora::tr(QStringLiteral("tingzhidengdai"))};
    d.actions = {std::move(onGiveUp)};
    // The caller keeps the id to take the notice away with closeNotice. That path only closes;
    // onGiveUp runs when the button is tapped.
    return openDialog(std::move(d));
}

void LxHud::ask(const Question& question, std::function<void(Answer)> answered) {
    // A dialog closed without a tap drops its actions: then `answered` goes uncalled and the
    // question ends Dismissed (see Asking.h).
    const auto answer = [answered](Answer a) { return [answered, a] { answered(a); }; };
    if (question.kind == Question::Kind::UnsavedChanges) {
        // The buttons are save, don't save and cancel at indexes 0, 1 and 2, so a tap on index 1
        // reports Declined.
        showThreeBtnDialog(vantora::tr(QStringLiteral("baochun")), answer(Answer::Confirmed),
                           answer(Answer::Declined), answer(Answer::Dismissed),
                           vantora::tr(QStringLiteral("bu")) +
                               vantora::tr(QStringLiteral("baochun")),
                           vantora::tr(QStringLiteral("quxiao")), question.title);
        return;
    }
    HudDialog d;
    d.kind = QStringLiteral("confirm");
    d.title = question.title;
    d.content = question.text;
    d.buttons = {vantora::tr(QStringLiteral("quxiao")), question.confirmText.isEmpty()
                                                            ? vantora::tr(QStringLiteral("queding"))
                                                            : question.confirmText};
    d.actions = {answer(Answer::Dismissed), answer(Answer::Confirmed)};
    openDialog(std::move(d));
}

void LxHud::prompt(const Prompt& prompt, std::function<void(std::optional<QString>)> answered) {
    HudDialog d;
    d.kind = QStringLiteral("prompt");
    d.title = prompt.title;
    d.hint = prompt.hint;
    d.text = prompt.text;
    d.maxLength = prompt.maxLength;
    d.buttons = {vantora::tr(QStringLiteral("quxiao")), vantora::tr(QStringLiteral("queding"))};
    // Cancel answers with nullopt, which the caller can tell apart from an empty text that was
    // accepted. OK has no action here because its text arrives by another way.
    d.actions = {[answered] { answered(std::nullopt); }, nullptr};
    const int id = openDialog(std::move(d));
    // OK hands the text in through saveBottomInput: taken, the prompt closes with it.
    m_dialogs->find(id)->onSave = [this, id, answered,
                                   accept = prompt.accept](const QString& text) {
        // A refused text leaves the prompt open and `answered` uncalled, so the user can correct
        // it. Without a check, any text is accepted.
        if (accept && !accept(text))
            return;
        close(id);
        answered(text);
    };
}

void LxHud::showKnowDialog(std::function<void()> onKnow) {
    HudDialog d;
    d.kind = QStringLiteral("know");
    d.title = QStringLiteral("此数据仅存设备");
    d.content = QStringLiteral("（导入导出不操作此数据）");
    d.buttons = {QStringLiteral("知道了")};
    d.actions = {std::move(onKnow)};
    openDialog(std::move(d));
}

void LxHud::showBottomInputDialog(const QString& hint, std::function<void(const QString&)> onSave,
                                  const QString& text) {
    HudDialog d;
    d.kind = QStringLiteral("input");
    d.hint = hint;
    d.text = text;
    // There are no buttons here: the text comes back through saveBottomInput, which does nothing
    // when onSave is empty.
    d.onSave = std::move(onSave);
    d.options.alignment = Qt::AlignBottom | Qt::AlignHCenter;
    openDialog(std::move(d));
}

namespace {
HudDialog customDialog(const QVariantMap& properties, const HudDialogOptions& options) {
    HudDialog d;
    d.kind = QStringLiteral("custom");
    d.properties = properties;
    d.options = options;
    return d;
}
} // namespace

int LxHud::showDialog(const QUrl& view, const QVariantMap& properties,
                      const HudDialogOptions& options) {
    HudDialog d = customDialog(properties, options);
    d.source = view;
    return openDialog(std::move(d));
}

int LxHud::showDialog(QQmlComponent* view, const QVariantMap& properties,
                      const HudDialogOptions& options) {
    HudDialog d = customDialog(properties, options);
    d.component = view;
    const int id = openDialog(std::move(d));
    // A view whose component goes away cannot be drawn any more: drop its dialog at once.
    if (view)
        connect(view, &QObject::destroyed, this, [this, id] { m_dialogs->remove(id); });
    return id;
}

// Turns a JS function into a button action. Undefined or another value that cannot be called gives
// an empty function, which tapButton skips, so the button merely closes. An error thrown by the
// script is logged and goes no further.
std::function<void()> LxHud::wrapJs(const QJSValue& fn) {
    if (!fn.isCallable())
        return nullptr;
    return [fn]() mutable {
        const QJSValue result = fn.call();
        if (result.isError())
            qCWarning(lcHud) << "dialog callback failed:" << result.toString();
    };
}

void LxHud::showConfirmDialogJs(const QString& content, const QJSValue& onConfirm,
                                const QString& title, const QString& cancelText,
                                const QString& confirmText) {
    showConfirmDialog(content, wrapJs(onConfirm), title, cancelText, confirmText);
}

void LxHud::showKnowDialogJs(const QJSValue& onKnow) {
    showKnowDialog(wrapJs(onKnow));
}

void LxHud::showBottomInputDialogJs(const QString& hint, const QJSValue& onSave,
                                    const QString& text) {
    std::function<void(const QString&)> save;
    if (onSave.isCallable()) {
        save = [onSave](const QString& value) mutable {
            const QJSValue result = onSave.call({QJSValue(value)});
            if (result.isError())
                qCWarning(lcHud) << "onSave failed:" << result.toString();
        };
    }
    showBottomInputDialog(hint, std::move(save), text);
}

int LxHud::showDialogJs(const QVariant& view, const QVariantMap& properties,
                        const QVariantMap& options) {
    // Options left out keep the defaults of HudDialogOptions, since only keys present in the map
    // are copied.
    HudDialogOptions opts;
    if (options.contains(QStringLiteral("alignment")))
        opts.alignment = Qt::Alignment(options.value(QStringLiteral("alignment")).toInt());
    if (options.contains(QStringLiteral("backdropColor")))
        opts.backdropColor = options.value(QStringLiteral("backdropColor")).value<QColor>();
    if (options.contains(QStringLiteral("animationMs")))
        opts.animationMs = options.value(QStringLiteral("animationMs")).toInt();
    // A component object is tried first; anything else, such as a string with a path, is read as a
    // URL.
    if (auto* component = qobject_cast<QQmlComponent*>(view.value<QObject*>()))
        return showDialog(component, properties, opts);
    return showDialog(view.toUrl(), properties, opts);
}

// Does nothing for an unknown id or a dialog already closing, so repeated calls start no second
// removal timer. With an animation of 300 ms the dialog is marked at once and removed 300 ms
// later; with 0 it is removed before the call returns, and pointers to it must not be used
// afterwards.
void LxHud::close(int dialogId, bool animate) {
    HudDialog* d = m_dialogs->find(dialogId);
    if (!d || d->closing)
        return;
    const int ms = d->options.animationMs;
    if (!animate || ms <= 0) {
        m_dialogs->remove(dialogId);
        return;
    }
    m_dialogs->setClosing(dialogId);
    QTimer::singleShot(ms, this, [this, dialogId] { m_dialogs->remove(dialogId); });
}

void LxHud::closeDialog(int dialogId) {
    close(dialogId);
}

void LxHud::closeTopDialog() {
    if (HudDialog* top = m_dialogs->topOpen())
        close(top->id);
}

void LxHud::tapBackdrop(int dialogId) {
    // The backdrop only closes: no button's action runs.
    close(dialogId);
}

void LxHud::tapButton(int dialogId, int buttonIndex) {
    HudDialog* d = m_dialogs->find(dialogId);
    // Taps can arrive late, during the exit animation or after removal, and must not run an action
    // twice.
    if (!d || d->closing || buttonIndex < 0 || buttonIndex >= int(d->buttons.size()))
        return;
    // Copy the action: closing may drop the dialog, and the action may open other dialogs.
    std::function<void()> action;
    // There may be fewer actions than buttons; a button without one still closes the dialog.
    if (size_t(buttonIndex) < d->actions.size())
        action = d->actions[size_t(buttonIndex)];
    // The kind is read before anything runs, as `d` may dangle after the action or the close. For
    // "three" the action runs with the dialog still open, and closing by id then takes this dialog
    // even if the action opened another on top. The other kinds close first, so their action finds
    // the dialog closed or closing.
    if (d->kind == QLatin1String("three")) {
        if (action)
            action();
        close(dialogId);
    } else {
        close(dialogId);
        if (action)
            action();
    }
}

void LxHud::acceptTopDialog() {
    HudDialog* top = m_dialogs->topOpen();
    // Other kinds ignore the key, so Enter cannot pick a button in a three-button or choice
    // dialog.
    if (top && top->kind == QLatin1String("confirm"))
        tapButton(top->id, 1);
}

void LxHud::saveBottomInput(int dialogId, const QString& text) {
    HudDialog* d = m_dialogs->find(dialogId);
    if (!d || d->closing || !d->onSave)
        return;
    // The panel stays open: the caller decides whether to close it.
    auto onSave = d->onSave;
    onSave(text);
}

void LxHud::setCurrentRoute(const QString& routeKey) {
    // Affects dialogs opened from now on; those already open keep the route they were given.
    m_currentRoute = routeKey;
}

void LxHud::closeDialogsOfRoute(const QString& routeKey) {
    // Collect the ids first and remove afterwards, because a removal during the loop would shift
    // the rows and skip the next dialog.
    std::vector<int> ids;
    for (int row = 0; row < m_dialogs->rowCount(); ++row) {
        const QModelIndex idx = m_dialogs->index(row);
        const int id = idx.data(HudDialogModel::DialogIdRole).toInt();
        if (m_dialogs->find(id)->routeKey == routeKey)
            ids.push_back(id);
    }
    for (int id : ids)
        m_dialogs->remove(id);
}

int LxHud::dialogCount() const {
    return m_dialogs->openCount();
}

int LxHud::topDialogId() const {
    const HudDialog* top = m_dialogs->topOpen();
    return top ? top->id : 0;
}

QString LxHud::topDialogKind() const {
    const HudDialog* top = m_dialogs->topOpen();
    return top ? top->kind : QString();
}

} // namespace vantora
