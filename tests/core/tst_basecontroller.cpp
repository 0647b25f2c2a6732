// The controller base: jobs tied to the controller's life, busy, the failure toast.

#include "TaskWait.h"

#include "common/core/BaseController.h"

#include <QCoro/QCoroTimer>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace vantora;
using testsupport::waitUntil;

namespace {

class RecordingFeedback : public UserFeedback {
public:
    QStringList toasts;
    int loading = 0;
    void toast(const QString& text, int) override { toasts.append(text); }
    void startLoading() override { ++loading; }
    void stopLoading() override { --loading; }
};

// Resumes after `ms` on the event loop, like a database or network reply would.
QCoro::Task<int> later(int ms, int value) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    co_return value;
}

QCoro::Task<int> failingLater(int ms) {
    co_await later(ms, 0);
    throw std::runtime_error("disk on fire");
}

class Probe : public BaseController {
public:
    using BaseController::BaseController;
    int value = 0;
    int steps = 0;

    void startWrite(int ms, int v) { launch(write(ms, v)); }
    void startFailing(int ms) { launch(fail(ms)); }

private:
    QCoro::Task<void> write(int ms, int v) {
        const int first = co_await alive(later(ms, v));
        value += first;
        ++steps;
        // A second wait: the controller may be gone by its end too.
        const int second = co_await alive(later(ms, 1));
        value += second;
        ++steps;
    }
    QCoro::Task<void> fail(int ms) {
        co_await alive(failingLater(ms));
        ++steps;
    }
};

} // namespace

class TestBaseController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // busy follows the jobs: true from the first start to the last end.
    void busyFollowsTheJobs() {
        RecordingFeedback feedback;
        Probe p;
        p.setFeedback(&feedback);
        QSignalSpy busy(&p, &BaseController::busyChanged);
        p.startWrite(10, 5);
        p.startWrite(30, 7);
        QVERIFY(p.busy());
        QVERIFY(waitUntil([&] { return !p.busy(); }));
        QCOMPARE(busy.size(), 2); // on, then off once both ended
        QCOMPARE(p.steps, 4);
        QCOMPARE(p.value, 5 + 1 + 7 + 1);
        QVERIFY(feedback.toasts.isEmpty());
    }

    // A failing job shows one toast with its message and ends busy; the rest of it never runs.
    void failingJobShowsOneToast() {
        RecordingFeedback feedback;
        Probe p;
        p.setFeedback(&feedback);
        QSignalSpy failed(&p, &BaseController::failed);
        p.startFailing(5);
        QVERIFY(waitUntil([&] { return !p.busy(); }));
        QCOMPARE(feedback.toasts, QStringList{QStringLiteral("disk on fire")});
        QCOMPARE(failed.size(), 1);
        QCOMPARE(p.steps, 0);
    }

    // A job whose controller is destroyed while it waits does nothing more: no crash, no toast,
    // no write into the dead controller (ASan reports one if it happens).
    void jobOutlivingItsControllerDoesNothing_data() {
        QTest::addColumn<int>("dieAfterMs");
        QTest::addRow("during the first wait") << 5;
        QTest::addRow("during the second wait") << 45;
    }
    void jobOutlivingItsControllerDoesNothing() {
        QFETCH(int, dieAfterMs);
        RecordingFeedback feedback;
        auto* p = new Probe;
        p->setFeedback(&feedback);
        p->startWrite(30, 5);
        p->startFailing(60);
        QTimer::singleShot(dieAfterMs, [p] { delete p; });
        // Long enough for every wait of both jobs to end.
        QTest::qWait(150);
        QVERIFY(feedback.toasts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBaseController)
#include "tst_basecontroller.moc"
