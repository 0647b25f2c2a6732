#include "common/core/BaseController.h"

#include "common/core/Logging.h"

#include <QException>

namespace vantora {

QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& e) {
        if (e.exception())
            return failureText(e.exception());
        return QStringLiteral("unknown error");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

namespace {
// A ControllerGone, also when it crossed a future.
bool isControllerGone(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ControllerGone&) {
        return true;
    } catch (const QUnhandledException& e) {
        return e.exception() && isControllerGone(e.exception());
    } catch (...) {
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

void BaseController::startLoading() {
    if (m_feedback)
        m_feedback->startLoading();
}

void BaseController::stopLoading() {
    if (m_feedback)
        m_feedback->stopLoading();
}

void BaseController::launch(QCoro::Task<void> task) {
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
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error && !isControllerGone(error)) {
        const QString text = failureText(error);
        qCDebug(lcCore) << self->metaObject()->className() << "job failed:" << text;
        self->toast(text);
        Q_EMIT self->failed(text);
    }
    self->jobEnded();
}

void BaseController::jobEnded() {
    if (--m_pending == 0)
        Q_EMIT busyChanged();
}

} // namespace vantora
