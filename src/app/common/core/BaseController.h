#pragma once

#include "common/core/UserFeedback.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

#include <exception>
#include <type_traits>

namespace vantora {

// Thrown into a job that waited while its controller was destroyed; the job ends quietly.
struct ControllerGone {};

// The message of a failure, also when it arrives wrapped by the future it crossed.
QString failureText(std::exception_ptr error);

// Base of every screen controller. It owns what all screens need:
// - jobs tied to the controller's life: `launch()` runs a task, counts it in `busy`, and turns a
//   failure into one toast; inside a job, `co_await alive(task)` resumes only while the
//   controller exists (otherwise the job ends there, touching nothing);
// - the visible/resume/pause cycle: the view reports how much of it is on screen; exactly 1
//   resumes the controller, exactly 0 pauses it, anything in between changes nothing.
class BaseController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit BaseController(QObject* parent = nullptr);
    ~BaseController() override;

    bool isVisible() const { return m_visible; }
    bool busy() const { return m_pending > 0; }

    // Where toasts and the loading indicator go (may be null: then nothing is shown).
    void setFeedback(UserFeedback* feedback) { m_feedback = feedback; }
    UserFeedback* feedback() const { return m_feedback; }

    // Subclasses extend these with their refresh work and call the base version.
    Q_INVOKABLE virtual void onResume();
    Q_INVOKABLE virtual void onPause();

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

    void toast(const QString& text, int seconds = 2);
    void startLoading();
    void stopLoading();

private:
    static QCoro::Task<void> runJob(QPointer<BaseController> self, QCoro::Task<void> task);
    void jobEnded();

    UserFeedback* m_feedback = nullptr;
    int m_pending = 0;
    bool m_visible = false;
    double m_lastFraction = -1;
};

} // namespace vantora
