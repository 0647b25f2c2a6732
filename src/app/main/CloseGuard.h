#pragma once

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

#include <functional>

class QWindow;

namespace vantora {

class Navigator;

// The one way out of the main window. Its close (the title bar's button, Alt+F4, Ctrl+Q, the
// window manager) and the end of the desktop session first settle the unsaved work of every open
// screen (Navigator::settleUnsaved). With nothing unsaved one close closes at once; otherwise the
// window closes only after each screen's question is answered and a save asked for has stored
// everything. "Cancel" on any of them, or a save that fails, keeps the window open as it was.
class CloseGuard : public QObject {
    Q_OBJECT
public:
    CloseGuard(QWindow* window, Navigator* navigator, QObject* parent = nullptr);

    // What the session manager offers when the desktop session ends (a QSessionManager, which
    // only the platform can make).
    struct SessionEnd {
        // Asks for leave to talk to the user (QSessionManager::allowsInteraction; it may wait).
        std::function<bool()> mayAsk;
        std::function<void()> release; // done talking to the user
        std::function<void()> cancel;  // the user stays: the session should go on
    };
    // The session ends: the same questions, answered before this returns (the session manager
    // waits for them); the end is cancelled when the user stays. The next close after a settled
    // end goes through without asking again.
    void endSession(const SessionEnd& session);

    // The questions of a close are being asked.
    bool settling() const { return m_settling; }

Q_SIGNALS:
    // The questions of a close or of the session's end were answered.
    void settled(bool mayClose);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mustAsk() const;
    QCoro::Task<void> settle(bool thenClose);

    QWindow* m_window;
    QPointer<Navigator> m_navigator;
    bool m_settling = false;
    // Settled: the next close goes through without asking.
    bool m_mayClose = false;
    // A close waits for the questions that run now.
    bool m_closeWanted = false;
};

} // namespace vantora
