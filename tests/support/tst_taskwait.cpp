// The coroutine helper's liveness check: a task that holds the event loop fails, naming where it
// was awaited; a task that waits as long, but on the loop, passes.
#include "TaskWait.h"

#include <QCoro/QCoroTimer>

#include <QTest>
#include <QThread>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr int kLimitMs = 300;

// Waits on the loop three times, `holdMs` of it with the loop held after the first wait.
QCoro::Task<int> work(int holdMs) {
    co_await QCoro::sleepFor(150ms);
    QThread::msleep(holdMs);
    co_await QCoro::sleepFor(150ms);
    co_await QCoro::sleepFor(150ms);
    co_return 7;
}

} // namespace

class TestTaskWait : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void heldLoopFails_data() {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("fails");
        QTest::addRow("waits on the loop only") << 0 << false;
        QTest::addRow("holds it briefly") << kLimitMs / 3 << false;
        QTest::addRow("holds it past the limit") << 3 * kLimitMs << true;
    }

    void heldLoopFails() {
        QFETCH(int, holdMs);
        QFETCH(bool, fails);
        testsupport::LoopStallLimit limit(kLimitMs);

        QString error;
        const int line = __LINE__ + 1;
        const std::optional<int> value = testsupport::runValue(work(holdMs), &error);
        QCOMPARE(value.has_value(), !fails);
        if (!fails) {
            QCOMPARE(*value, 7);
            QCOMPARE(error, QString());
            return;
        }
        QVERIFY2(error.startsWith(
                     QStringLiteral("the task awaited at tst_taskwait.cpp:%1 held the event loop")
                         .arg(line)),
                 qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral("(at most %1 ms allowed)").arg(kLimitMs)),
                 qPrintable(error));

        // awaitTask throws the same failure; a task void of value is checked the same way.
        auto held = [holdMs]() -> QCoro::Task<void> { co_await work(holdMs); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, testsupport::awaitTask(held()));
        QVERIFY(!testsupport::runTask(held()));
    }
};

QTEST_GUILESS_MAIN(TestTaskWait)
#include "tst_taskwait.moc"
