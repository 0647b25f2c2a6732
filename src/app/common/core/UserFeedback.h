#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace vantora {

// What a controller may tell the user without knowing how it is drawn: a short toast, the
// loading indicator, a failure that stays until dismissed and a wait that ends by itself. The
// HUD implements it; tests hand in a recorder.
class UserFeedback {
public:
    virtual ~UserFeedback() = default;
    virtual void toast(const QString& text, int seconds = 2) = 0;
    virtual void startLoading() = 0;
    virtual void stopLoading() = 0;
    // A failure the user has to read: shown until they dismiss it. A text already on screen is
    // not shown a second time.
    virtual void showError(const QString& text) = 0;
    // Tells the user we are waiting for something that goes away by itself; stays until
    // closeNotice(id). Dismissing it means "stop waiting": then `onGiveUp` runs. Returns its id.
    virtual int showWaitNotice(const QString& text, std::function<void()> onGiveUp) = 0;
    virtual void closeNotice(int id) = 0;
};

// A failure that comes with words for the user (what happened, that nothing was changed, what to
// do): controllers show those words in a dialog that stays, never the raw message in a toast.
// A transient one (a file another program holds for now) goes away by itself: reads are run
// again while the user is told that we wait.
class UserFacingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual QString userText() const = 0;
    virtual bool isTransient() const { return false; }
    // While a transient failure lasts: what we are waiting for.
    virtual QString waitText() const { return userText(); }
};

} // namespace vantora
