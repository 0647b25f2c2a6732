/*
 * Runs a screen's asynchronous work and turns its outcome into signals, notices and questions. A
 * task enters through launch(), which counts it and hands it to runJob(); that awaits it, reports
 * a failure and lowers the count through jobEnded(). Repeated reads take the same path with
 * readUntilFree() as their task, sharing one WaitNotice per controller. Coroutines that may
 * outlive the controller hold a QPointer and test it after each wait before touching members.
 */
#include "common/core/BaseController.h"

#include "common/core/HeldFile.h"
#include "common/core/Logging.h"
#include "common/langs/TranslationLibrary.h"

#include <QCoro/QCoroTimer>

#include <QException>
#include <QTimer>

#include <chrono>

namespace vantora {

QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& e) {
        // A wrapper may hold another wrapper, so this recurses until it meets the real exception.
        // This handler must stay before the std::exception one, which would also match the wrapper
        // and return its what() instead.
        if (e.exception())
            return failureText(e.exception());
        return QStringLiteral("unknown error");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

FailureForUser failureForUser(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& e) {
        return e.exception() ? failureForUser(e.exception()) : FailureForUser{};
    } catch (const UserFacingError& e) {
        // waitText is asked for only when the failure is transient; for the others it stays empty.
        return {.found = true,
                .transient = e.isTransient(),
                .text = e.userText(),
                .waitText = e.isTransient() ? e.waitText() : QString()};
    } catch (...) {
        return {};
    }
}

namespace {
// Shared by all controllers and read at the start of each pause, so a new value applies from the
// next pause on.
int g_readRetryMs = 1000;
// How often a waiting read looks whether its file turned out to be held.
constexpr int kHeldPollMs = 100;

// A ControllerGone, also when it crossed a future.
bool isControllerGone(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ControllerGone&) {
        return true;
    } catch (const QUnhandledException& e) {
        return e.exception() && isControllerGone(e.exception());
    } catch (...) {
        // Anything else is an ordinary failure and must be reported, so only an exact
        // ControllerGone, bare or wrapped, is silenced.
        return false;
    }
}
} // namespace

BaseController::BaseController(QObject* parent)
    : QObject(parent) {}

BaseController::~BaseController() = default;

void BaseController::onResume() {
    setVisible(true);
}

void BaseController::onPause() {
    setVisible(false);
}

void BaseController::reportVisibleFraction(double fraction) {
    // The last fraction starts at -1, so a first report of 0 still gets through. Going 1, 0.5, 1
    // calls onResume() twice, while visibleChanged is emitted only if the flag really changes.
    if (fraction == m_lastFraction)
        return;
    m_lastFraction = fraction;
    if (fraction == 1.0)
        onResume();
    else if (fraction == 0.0)
        onPause();
}

void BaseController::setVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

void BaseController::toast(const QString& text, int seconds) {
    if (m_feedback)
        m_feedback->toast(text, seconds);
}

void BaseController::showError(const QString& text) {
    if (m_feedback)
        m_feedback->showError(text);
}

LoadingHold::LoadingHold(UserFeedback* feedback)
    : m_feedback(feedback) {
    if (m_feedback)
        m_feedback->startLoading();
}

void LoadingHold::release() {
    // The pointer is cleared before the call, so releasing by hand and then destroying the hold
    // stops the indicator once.
    if (UserFeedback* feedback = std::exchange(m_feedback, nullptr))
        feedback->stopLoading();
}

void BaseController::toastKeys(std::initializer_list<const char*> keys, int seconds) {
    QString text;
    for (const char* key : keys)
        text += vantora::tr(QLatin1String(key));
    toast(text, seconds);
}

void BaseController::showFailure(std::exception_ptr error) {
    const FailureForUser forUser = failureForUser(error);
    if (forUser.found)
        showError(forUser.text);
    else
        toast(failureText(error));
}

std::shared_ptr<AppDatabase> BaseController::database() const {
    if (!m_databases)
        throw std::runtime_error("Database not initialized");
    return m_databases->currentDatabase();
}

QCoro::Task<Answer> BaseController::ask(Question question) {
    return askUser(m_feedback, std::move(question));
}

QCoro::Task<Answer> BaseController::confirm(QString title, QString text, QString confirmText) {
    return ask(Question{.kind = Question::Kind::Confirm,
                        .title = std::move(title),
                        .text = std::move(text),
                        .confirmText = std::move(confirmText)});
}

QCoro::Task<Answer> BaseController::askUnsaved() {
    return ask(Question{.kind = Question::Kind::UnsavedChanges,
                        .title = vantora::tr(QStringLiteral("shifoubaocungenggai")),
                        .text = {},
                        .confirmText = {}});
}

QCoro::Task<std::optional<QString>> BaseController::prompt(Prompt prompt) {
    return promptUser(m_feedback, std::move(prompt));
}

bool BaseController::mayLeave() {
    if (!hasUnsavedChanges())
        return true;
    // The question runs as a job and the caller gets false at once; the leaving itself happens
    // later, in askBeforeLeaving().
    launch(askBeforeLeaving());
    return false;
}

QCoro::Task<void> BaseController::askBeforeLeaving() {
    auto asking = alive(askUnsaved());
    const Answer answer = co_await asking;
    if (answer == Answer::Confirmed)
        saveAndLeave();
    else if (answer == Answer::Declined)
        discardAndLeave();
}

QCoro::Task<bool> BaseController::mayClose() {
    if (!hasUnsavedChanges())
        co_return true;
    // A plain guarded pointer instead of alive(): a vanished screen must give the caller false
    // here, not a ControllerGone exception.
    QPointer<BaseController> self(this);
    auto asking = askUnsaved();
    const Answer answer = co_await asking;
    // A screen that went away meanwhile took its question with it: nothing was decided.
    if (!self || answer == Answer::Dismissed)
        co_return false;
    if (answer == Answer::Declined)
        co_return true;
    auto saving = saveBeforeClose();
    const bool saved = co_await saving;
    // The form is asked again because it may have been edited while the save ran; self is tested
    // first, since the screen may have gone too.
    co_return saved&& self && !self->hasUnsavedChanges();
}

QCoro::Task<bool> BaseController::saveBeforeClose() {
    // The base class saves nothing, so a form with changes that doesn't override this keeps the
    // application open.
    co_return !hasUnsavedChanges();
}

void BaseController::startLoading() {
    if (m_feedback)
        m_feedback->startLoading();
}

void BaseController::stopLoading() {
    if (m_feedback)
        m_feedback->stopLoading();
}

void BaseController::launch(QCoro::Task<void> task) {
    // Counted before the job is built: QCoro tasks start at once, so one that never waits reaches
    // jobEnded() inside this call. busyChanged marks only the step from 0 to 1.
    if (++m_pending == 1)
        Q_EMIT busyChanged();
    // The job is a free coroutine holding only a guarded pointer: it may outlive us.
    auto job = runJob(QPointer<BaseController>(this), std::move(task));
    QCoro::connect(std::move(job), this, [] {});
}

QCoro::Task<void> BaseController::runJob(QPointer<BaseController> self, QCoro::Task<void> task) {
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        // The failure is carried out of the handler and dealt with after the check that the
        // controller still exists.
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error && !isControllerGone(error)) {
        qCDebug(lcCore) << self->metaObject()->className() << "job failed:" << failureText(error);
        self->showFailure(error);
        const FailureForUser forUser = failureForUser(error);
        Q_EMIT self->failed(forUser.found ? forUser.text : failureText(error));
    }
    // Comes last, so listeners to failed() still see the controller busy.
    self->jobEnded();
}

void BaseController::setReadRetryIntervalMs(int ms) {
    g_readRetryMs = std::max(0, ms);
}

void BaseController::launchReading(std::function<QCoro::Task<void>()> make) {
    launch(readUntilFree(QPointer<BaseController>(this), std::move(make)));
}

QCoro::Task<void> BaseController::readUntilFree(QPointer<BaseController> self,
                                                std::function<QCoro::Task<void>()> make) {
    // Kept here: the notice must go also when the controller is gone by then.
    std::shared_ptr<WaitNotice> wait = self->m_wait;
    // Copied so that the notice can be closed when self is null; a later setFeedback() doesn't
    // reach a read already running.
    UserFeedback* feedback = self->m_feedback;
    // Whether this read is included in wait->waiting. Both the poll and a transient failure may
    // call startWaiting, yet the read counts once.
    bool counted = false;
    auto stopWaiting = [&] {
        if (!counted)
            return;
        counted = false;
        // With two reads waiting, the first to finish takes the count from 2 to 1 and leaves the
        // notice up; the second takes it to 0 and closes it. An id of 0 means no notice is
        // showing.
        if (--wait->waiting == 0 && wait->id != 0) {
            if (feedback)
                feedback->closeNotice(wait->id);
            wait->id = 0;
        }
    };
    auto startWaiting = [&](const QString& text, const QString& why) {
        if (!counted) {
            counted = true;
            ++wait->waiting;
        }
        if (wait->id == 0 && feedback) {
            wait->gaveUp = false;
            qCDebug(lcCore) << self->metaObject()->className() << "waits for its data:" << why;
            // The callback holds the shared state, not the controller, so it may run after the
            // screen has gone. It zeroes the id so that stopWaiting won't close that notice again.
            wait->id = feedback->showWaitNotice(text, [wait] {
                wait->gaveUp = true;
                wait->id = 0;
            });
        }
    };
    for (;;) {
        std::exception_ptr failure;
        {
            // The storage runs a job again while another program holds its file, for a long
            // while before it gives up: the user hears at its first retry that the rows wait
            // for the file, instead of taking the empty list for their data.
            const quint64 retriesBefore = heldFileRetries();
            // Lives only in this block, so polling ends with the run and each new run starts from
            // a fresh retry count.
            QTimer held;
            held.setInterval(kHeldPollMs);
            QObject::connect(&held, &QTimer::timeout, [&] {
                if (heldFileRetries() == retriesBefore)
                    return;
                held.stop();
                if (self)
                    startWaiting(vantora::tr(QStringLiteral("dbErrorLockedWaiting")),
                                 QStringLiteral("the file is held"));
            });
            held.start();
            try {
                // Building the job sits inside the try as well, so an exception thrown by make()
                // is handled like one from the job.
                auto job = make();
                co_await job;
            } catch (...) {
                // Kept for later because co_await isn't allowed inside a catch handler, and the
                // retry has to sleep.
                failure = std::current_exception();
            }
        }
        const FailureForUser forUser = failure ? failureForUser(failure) : FailureForUser{};
        if (!failure || !self || !forUser.transient) {
            // The notice goes before the failure is rethrown to runJob(), so a lasting error isn't
            // shown beside a message about waiting.
            stopWaiting();
            if (failure)
                std::rethrow_exception(failure);
            co_return;
        }
        startWaiting(forUser.waitText, failureText(failure));
        co_await QCoro::sleepFor(std::chrono::milliseconds(g_readRetryMs));
        if (!self || wait->gaveUp) {
            // Stopped by the user, or nobody left to show the rows to: end quietly.
            stopWaiting();
            co_return;
        }
    }
}

void BaseController::jobEnded() {
    if (--m_pending == 0)
        Q_EMIT busyChanged();
}

} // namespace vantora
