#pragma once

#include "common/core/Asking.h"
#include "common/core/DatabaseSource.h"
#include "common/core/JobFlag.h"
#include "common/core/UserFeedback.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantora {

// Thrown into a job that waited while its controller was destroyed; the job ends quietly.
struct ControllerGone {};

// The message of a failure, also when it arrives wrapped by the future it crossed.
QString failureText(std::exception_ptr error);

// The words for the user of a failure that has them (a UserFacingError, also when it arrived
// wrapped by the future it crossed).
struct FailureForUser {
    bool found = false;
    bool transient = false;
    QString text;
    QString waitText;
};
FailureForUser failureForUser(std::exception_ptr error);

// Shows the loading indicator until it is released or destroyed. The indicator is the app's:
// it goes also when the controller that showed it has gone by then.
class LoadingHold {
public:
    explicit LoadingHold(UserFeedback* feedback);
    LoadingHold(LoadingHold&& other) noexcept
        : m_feedback(std::exchange(other.m_feedback, nullptr)) {}
    LoadingHold& operator=(LoadingHold&&) = delete;
    LoadingHold(const LoadingHold&) = delete;
    ~LoadingHold() { release(); }
    void release();

private:
    UserFeedback* m_feedback;
};

// Base of every screen controller. It owns what all screens need:
// - jobs tied to the controller's life: `launch()` runs a task, counts it in `busy`, and turns a
//   failure into one toast, or, when the failure has words for the user (a damaged, read-only
//   or locked database), into a dialog that stays until dismissed; inside a job,
//   `co_await alive(task)` resumes only while the controller exists (otherwise the job ends
//   there, touching nothing);
// - reads that wait: `launchReading()` runs a job again while its failure is transient (another
//   program holds the file), telling the user that it waits, until it succeeds;
// - the visible/resume/pause cycle: the view reports how much of it is on screen; exactly 1
//   resumes the controller, exactly 0 pauses it, anything in between changes nothing;
// - the current database (database()), asked for again by every job, so the screen follows a
//   switch of data source; a job keeps the one it took for all its steps;
// - a flag held while a job runs (JobFlag: "saving"), cleared however the job ends;
// - questions as tasks: `co_await alive(confirm(...))`, `askUnsaved()`, `prompt(...)`; a
//   question closed without a choice, or one whose page went away, ends Dismissed;
// - toasts from text keys;
// - the unsaved-changes guard: a screen with a form says whether something is unsaved and what
//   "save" and "don't save" do; mayLeave() asks before its route goes (RouteEntry::guardLeaving),
//   mayClose() before the whole application goes (Navigator::settleUnsaved).
class BaseController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
public:
    explicit BaseController(QObject* parent = nullptr);
    ~BaseController() override;

    bool isVisible() const { return m_visible; }
    bool busy() const { return m_pending > 0; }

    // Where toasts and the loading indicator go (may be null: then nothing is shown).
    void setFeedback(UserFeedback* feedback) { m_feedback = feedback; }
    UserFeedback* feedback() const { return m_feedback; }
    // Where the current database comes from (may be null: then database() fails).
    void setDatabases(DatabaseSource* databases) { m_databases = databases; }

    // The unsaved-changes guard. True when the screen may go now; with unsaved changes it asks
    // first (save, don't save, or stay), returns false and, once answered, runs saveAndLeave()
    // or discardAndLeave().
    bool mayLeave();
    // Something typed differs from what is stored.
    virtual bool hasUnsavedChanges() const { return false; }
    // The same question before the application closes: true when the screen may go with it
    // (nothing unsaved, "don't save", or "save" and the save stored everything); false when the
    // user stays or the save failed. The screen itself stays as it is either way: what the user
    // declined is dropped only by the close that follows.
    QCoro::Task<bool> mayClose();

    // Subclasses extend these with their refresh work and call the base version.
    Q_INVOKABLE virtual void onResume();
    Q_INVOKABLE virtual void onPause();

    // Time between two runs of a waiting read (see launchReading; tests shorten it).
    static void setReadRetryIntervalMs(int ms);

    // Called by the view whenever its visible fraction changes.
    Q_INVOKABLE void reportVisibleFraction(double fraction);

Q_SIGNALS:
    void visibleChanged();
    void busyChanged();
    // A launched job failed; the toast has been shown.
    void failed(const QString& message);

protected:
    void setVisible(bool visible);

    // Runs `task` as a job of this controller (see the class comment).
    void launch(QCoro::Task<void> task);
    // Runs the job `make` builds; while it fails for a transient reason, a notice says we wait
    // and it is built and run again every retry interval, until it succeeds or the user stops
    // waiting (then it ends quietly). Only for jobs that may run twice: reads.
    void launchReading(std::function<QCoro::Task<void>()> make);

    // Awaits `task`; continues only while this controller is alive.
    template <typename T> QCoro::Task<T> alive(QCoro::Task<T> task) {
        QPointer<BaseController> self(this);
        if constexpr (std::is_void_v<T>) {
            co_await task;
            if (!self)
                throw ControllerGone{};
        } else {
            T value = co_await task;
            if (!self)
                throw ControllerGone{};
            co_return value;
        }
    }

    // The current database (see the class comment); throws when there is none.
    std::shared_ptr<AppDatabase> database() const;

    // Questions (see Asking.h); await them through alive(). Without feedback they end Dismissed.
    QCoro::Task<Answer> ask(Question question);
    // Cancel or confirm; an empty `confirmText` is the usual "OK".
    QCoro::Task<Answer> confirm(QString title, QString text = {}, QString confirmText = {});
    // Save (Confirmed), don't save (Declined) or stay (Dismissed).
    QCoro::Task<Answer> askUnsaved();
    QCoro::Task<std::optional<QString>> prompt(Prompt prompt);

    // The answers to the unsaved-changes question (see mayLeave).
    virtual void saveAndLeave() {}
    virtual void discardAndLeave() {}
    // The "save" answer before closing (see mayClose): saves without leaving, and ends once the
    // save has ended; true when nothing is left unsaved. A failure is shown to the user here.
    virtual QCoro::Task<bool> saveBeforeClose();

    void toast(const QString& text, int seconds = 2);
    // The texts of `keys` in the current language, joined without a separator.
    void toastKeys(std::initializer_list<const char*> keys, int seconds = 2);
    // What a failure shows: its words in a dialog that stays when it has them, else a toast.
    void showFailure(std::exception_ptr error);
    // A failure the user has to read, in a dialog that stays (see UserFeedback::showError).
    void showError(const QString& text);
    void startLoading();
    void stopLoading();
    [[nodiscard]] LoadingHold holdLoading() { return LoadingHold(m_feedback); }

private:
    // One notice for all the reads of this controller that wait at the same time.
    struct WaitNotice {
        int id = 0;
        int waiting = 0;
        bool gaveUp = false;
    };
    QCoro::Task<void> askBeforeLeaving();
    static QCoro::Task<void> runJob(QPointer<BaseController> self, QCoro::Task<void> task);
    static QCoro::Task<void> readUntilFree(QPointer<BaseController> self,
                                           std::function<QCoro::Task<void>()> make);
    void jobEnded();

    UserFeedback* m_feedback = nullptr;
    DatabaseSource* m_databases = nullptr;
    std::shared_ptr<WaitNotice> m_wait = std::make_shared<WaitNotice>();
    int m_pending = 0;
    bool m_visible = false;
    double m_lastFraction = -1;
};

} // namespace vantora
