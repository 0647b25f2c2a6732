/*
 * Holds back the window's close event and the session's end while the navigator has unsaved work.
 * Both paths share settle(), a coroutine that awaits the answers, and m_settling stops a second
 * round from starting while one runs. The close path returns at once and closes the window later;
 * the session path blocks in a local event loop until settled() arrives.
 */
#include "main/CloseGuard.h"

#include "common/core/Logging.h"
#include "routes/Navigator.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>

#include <optional>
#include <utility>

#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace vantora {

CloseGuard::CloseGuard(QWindow* window, Navigator* navigator, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_navigator(navigator) {
    window->installEventFilter(this);
#ifndef QT_NO_SESSIONMANAGER
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            endSession({
                .mayAsk = [&manager] { return manager.allowsInteraction(); },
                .release = [&manager] { manager.release(); },
                .cancel = [&manager] { manager.cancel(); },
            });
        });
    }
#endif
}

bool CloseGuard::mustAsk() const {
    return !m_mayClose && m_navigator && m_navigator->hasUnsavedWork();
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // A settled close lets this one through, once.
    if (std::exchange(m_mayClose, false) || !mustAsk())
        return QObject::eventFilter(watched, event);
    // Not yet: the window closes itself once the questions are answered.
    event->ignore();
    // Noted even while questions already run, so a close that arrives during a session's questions
    // still takes effect after a yes.
    m_closeWanted = true;
    if (!m_settling)
        QCoro::connect(settle(true), this, [] {});
    return true;
}

QCoro::Task<void> CloseGuard::settle(bool thenClose) {
    m_settling = true;
    m_closeWanted = m_closeWanted || thenClose;
    // The guard may be destroyed during the wait, so no member is touched afterwards until this is
    // checked.
    QPointer<CloseGuard> self(this);
    auto asking = m_navigator->settleUnsaved();
    const bool mayClose = co_await asking;
    if (!self)
        co_return;
    m_settling = false;
    // Set before close() below, which sends a new close event through eventFilter(); that event
    // uses up the pass.
    m_mayClose = mayClose;
    const bool close = mayClose && m_closeWanted;
    m_closeWanted = false;
    Q_EMIT settled(mayClose);
    if (close)
        m_window->close();
}

void CloseGuard::endSession(const SessionEnd& session) {
    if (!mustAsk())
        return;
    if (!session.mayAsk || !session.mayAsk()) {
        // Nobody may be asked, and guessing an answer could store what the user did not want.
        qCWarning(lcCore) << "the session ends without leave to ask: unsaved changes are lost";
        return;
    }
    std::optional<bool> mayClose;
    QEventLoop waiting;
    // Connected before settle() starts, since it may finish without suspending. The answer is then
    // already here and the loop is skipped; a quit() before exec() would not end it.
    const auto answered = connect(this, &CloseGuard::settled, &waiting, [&](bool answer) {
        mayClose = answer;
        waiting.quit();
    });
    if (!m_settling)
        QCoro::connect(settle(false), this, [] {});
    QPointer<CloseGuard> self(this);
    if (!mayClose)
        waiting.exec();
    if (self)
        disconnect(answered);
    if (session.release)
        session.release();
    // No answer counts as a no.
    if (!mayClose.value_or(false) && session.cancel)
        session.cancel();
}

} // namespace vantora
