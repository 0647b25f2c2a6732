#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace vantora {

// How the user answered a question.
enum class Answer {
    Dismissed, // closed without a choice: cancel, the backdrop, Escape, the page went away
    Confirmed, // the confirm button; "save" to the unsaved-changes question
    Declined,  // "don't save" to the unsaved-changes question
};

// A question with buttons.
struct Question {
    enum class Kind {
        Confirm,        // cancel or confirm
        UnsavedChanges, // save, don't save, or stay (cancel)
    };
    Kind kind = Kind::Confirm;
    QString title;
    QString text;
    QString confirmText; // the confirm button; empty: the usual "OK"
};

// A question answered with a line of text.
struct Prompt {
    QString title;
    QString hint;      // shown in the empty field
    QString text;      // the field's text when it opens
    int maxLength = 0; // in characters; 0: no limit
    // Whether an entered text is taken; when not, the prompt stays open (the check tells the user
    // why). Empty: every text is taken.
    std::function<bool(const QString&)> accept;
};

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

    // Asks `question`; `answered` runs once with the answer. A question closed without a choice,
    // or never shown, is answered Dismissed (also when `answered` is dropped uncalled: see
    // Asking.h). Controllers await these through BaseController::ask and prompt.
    virtual void ask(const Question& question, std::function<void(Answer)> answered) {
        (void)question;
        answered(Answer::Dismissed);
    }
    // Asks for a line of text; `answered` runs once with the text taken, or nothing when the
    // prompt was closed without one.
    virtual void prompt(const Prompt& prompt,
                        std::function<void(std::optional<QString>)> answered) {
        (void)prompt;
        answered(std::nullopt);
    }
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
