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
    void showError(const QString& text) override { errors.append(text); }
    int showWaitNotice(const QString& text, std::function<void()> onGiveUp) override {
        notices.append(text);
        giveUp = std::move(onGiveUp);
        return int(notices.size());
    }
    void closeNotice(int id) override { closed.append(id); }
    QStringList errors;
    QStringList notices;
    QList<int> closed;
    std::function<void()> giveUp;
};

// A failure with words for the user; a transient one goes away by itself.
class Held : public UserFacingError {
public:
    explicit Held(bool transient)
        : UserFacingError("SQLITE_BUSY")
        , m_transient(transient) {}
    QString userText() const override { return QStringLiteral("the file is held"); }
    bool isTransient() const override { return m_transient; }
    QString waitText() const override { return QStringLiteral("waiting for the file"); }

private:
    bool m_transient;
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
    // A read that fails `failures` times with `Held(transient)` before it succeeds.
    void startRead(int failures, bool transient) {
        launchReading([this, failures, transient]() { return read(failures, transient); });
    }
    int reads = 0;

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
    QCoro::Task<void> read(int failures, bool transient) {
        co_await alive(later(2, 0));
        if (++reads <= failures)
            throw Held(transient);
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

    // A read that finds its file held is run again under one notice that goes when it succeeds;
    // the user can stop waiting; a lasting failure is shown in words, in a dialog, not a toast.
    void readWaitsWhileItsFileIsHeld_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("transient");
        QTest::addColumn<bool>("giveUp");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QStringList>("errors");
        const QStringList waiting{QStringLiteral("waiting for the file")};
        QTest::addRow("free at once") << 0 << true << false << 1 << QStringList() << QStringList();
        QTest::addRow("held three times") << 3 << true << false << 4 << waiting << QStringList();
        QTest::addRow("user stops waiting")
            << 1000 << true << true << 1 << waiting << QStringList();
        QTest::addRow("lasting failure") << 1 << false << false << 1 << QStringList()
                                         << QStringList{QStringLiteral("the file is held")};
    }
    void readWaitsWhileItsFileIsHeld() {
        QFETCH(int, failures);
        QFETCH(bool, transient);
        QFETCH(bool, giveUp);
        QFETCH(int, reads);
        QFETCH(QStringList, notices);
        QFETCH(QStringList, errors);
        BaseController::setReadRetryIntervalMs(10);
        RecordingFeedback feedback;
        Probe p;
        p.setFeedback(&feedback);
        p.startRead(failures, transient);
        if (giveUp) {
            QVERIFY(waitUntil([&] { return bool(feedback.giveUp); }));
            feedback.giveUp();
        }
        QVERIFY(waitUntil([&] { return !p.busy(); }));
        if (!giveUp)
            QCOMPARE(p.reads, reads);
        QCOMPARE(p.steps, giveUp ? 0 : transient ? 1 : 0);
        QCOMPARE(feedback.notices, notices);
        // The notice goes by itself when the read gets through (the user closed it otherwise).
        QCOMPARE(feedback.closed.size(), !notices.isEmpty() && !giveUp ? 1 : 0);
        QCOMPARE(feedback.errors, errors);
        QVERIFY(feedback.toasts.isEmpty());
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
