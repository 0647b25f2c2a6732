// The screen kit on BaseController: the saving flag when the controller dies mid-job, awaited
// questions through the hud, and the current database across a data-source switch.

#include "TaskWait.h"

#include "PrivateFolders.h"

#include "common/core/BaseController.h"
#include "common/database/AppDatabase.h"
#include "utils/hud/LxHud.h"

#include <QCoro/QCoroTimer>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vantora;
using testsupport::waitUntil;

namespace {

// Resumes after `ms` on the event loop, like a database or network reply would.
QCoro::Task<void> later(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

class Source : public DatabaseSource {
public:
    std::shared_ptr<AppDatabase> current;
    std::shared_ptr<AppDatabase> currentDatabase() const override { return current; }
};

// A screen with a save (flag, indicator, toast at the end) and one question of each kind.
class Screen : public BaseController {
    Q_OBJECT
public:
    Screen()
        : m_saving([this] { ++flagChanges; }) {}

    bool saving() const { return m_saving.isSet(); }
    int flagChanges = 0;
    int saves = 0;
    std::optional<Answer> answer;
    std::optional<std::optional<QString>> typed;
    QList<AppDatabase*> used;

    void save(int ms) { launch(saveTask(ms)); }
    void askConfirm() { launch(confirmTask()); }
    void askBeforeLeaving() { QVERIFY(!mayLeave()); }
    void askText(QStringList refused) { launch(promptTask(std::move(refused))); }
    void useTwice(int ms) { launch(useTwiceTask(ms)); }
    bool hasUnsavedChanges() const override { return true; }

protected:
    void saveAndLeave() override { answer = Answer::Confirmed; }
    void discardAndLeave() override { answer = Answer::Declined; }

private:
    QCoro::Task<void> saveTask(int ms) {
        auto hold = m_saving.tryHold();
        if (!hold)
            co_return;
        auto loading = holdLoading();
        co_await alive(later(ms));
        ++saves;
        loading.release();
        toast(QStringLiteral("saved"));
    }
    QCoro::Task<void> confirmTask() {
        auto asking = alive(confirm(QStringLiteral("delete?")));
        answer = co_await asking;
    }
    QCoro::Task<void> promptTask(QStringList refused) {
        auto asking = alive(prompt(Prompt{
            .title = QStringLiteral("alias"),
            .hint = {},
            .text = QStringLiteral("old"),
            .maxLength = 10,
            .accept = [refused](const QString& t) { return !refused.contains(t); },
        }));
        typed = co_await asking;
    }
    // Takes the database before and after a wait, as a job of two steps does.
    QCoro::Task<void> useTwiceTask(int ms) {
        used.append(database().get());
        co_await alive(later(ms));
        used.append(database().get());
    }

    JobFlag m_saving;
};

} // namespace

class TestScreenKit : public QObject {
    Q_OBJECT
    testsupport::PrivateFolders m_dir;

private Q_SLOTS:
    // A save holds the flag and the indicator until it ends; a second one meanwhile does
    // nothing. A screen destroyed mid-save leaves no indicator up and shows nothing, and the end
    // of the save touches nothing of it.
    void savingFlagWhenTheScreenDies_data() {
        QTest::addColumn<bool>("dies");
        QTest::addRow("save ends") << false;
        QTest::addRow("screen destroyed mid-save") << true;
    }
    void savingFlagWhenTheScreenDies() {
        QFETCH(bool, dies);
        LxHud hud;
        auto* screen = new Screen;
        screen->setFeedback(&hud);
        screen->save(40);
        screen->save(0);
        QVERIFY(screen->saving());
        QVERIFY(hud.loadingVisible());
        QCOMPARE(screen->flagChanges, 1);
        if (dies) {
            delete screen;
            QTest::qWait(100);
            QVERIFY(!hud.loadingVisible());
            QVERIFY(!hud.toastVisible());
            QCOMPARE(hud.dialogCount(), 0);
            return;
        }
        QVERIFY(waitUntil([&] { return !screen->busy(); }));
        QVERIFY(!screen->saving());
        QCOMPARE(screen->flagChanges, 2);
        QCOMPARE(screen->saves, 1);
        QVERIFY(!hud.loadingVisible());
        QCOMPARE(hud.toastText(), QStringLiteral("saved"));
        delete screen;
    }

    // An awaited question ends with the button tapped, or Dismissed however else it closes.
    void questionAnsweredOrDismissed_data() {
        QTest::addColumn<QString>("question"); // "confirm" or "unsaved"
        QTest::addColumn<QString>("how");      // a button index, "backdrop", "route", "hud"
        QTest::addColumn<int>("answer");       // an Answer; -1: none taken
        const int confirmed = int(Answer::Confirmed);
        const int declined = int(Answer::Declined);
        const int dismissed = int(Answer::Dismissed);
        QTest::addRow("confirm: OK") << "confirm"
                                     << "1" << confirmed;
        QTest::addRow("confirm: cancel") << "confirm"
                                         << "0" << dismissed;
        QTest::addRow("confirm: backdrop") << "confirm"
                                           << "backdrop" << dismissed;
        QTest::addRow("confirm: its page left") << "confirm"
                                                << "route" << dismissed;
        QTest::addRow("confirm: the hud went away") << "confirm"
                                                    << "hud" << dismissed;
        QTest::addRow("unsaved: save") << "unsaved"
                                       << "0" << confirmed;
        QTest::addRow("unsaved: don't save") << "unsaved"
                                             << "1" << declined;
        // Staying runs neither answer of the guard.
        QTest::addRow("unsaved: cancel") << "unsaved"
                                         << "2" << -1;
        QTest::addRow("unsaved: Escape") << "unsaved"
                                         << "backdrop" << -1;
    }
    void questionAnsweredOrDismissed() {
        QFETCH(QString, question);
        QFETCH(QString, how);
        QFETCH(int, answer);
        auto hud = std::make_unique<LxHud>();
        hud->setCurrentRoute(QStringLiteral("/page"));
        Screen screen;
        screen.setFeedback(hud.get());
        if (question == QLatin1String("confirm"))
            screen.askConfirm();
        else
            screen.askBeforeLeaving();
        QCOMPARE(hud->dialogCount(), 1);
        QCOMPARE(hud->topDialogKind(), question == QLatin1String("confirm") ? "confirm" : "three");
        QVERIFY(screen.busy());
        bool ok = false;
        const int button = how.toInt(&ok);
        if (ok)
            hud->tapButton(hud->topDialogId(), button);
        else if (how == QLatin1String("backdrop"))
            hud->tapBackdrop(hud->topDialogId());
        else if (how == QLatin1String("route"))
            hud->closeDialogsOfRoute(QStringLiteral("/page"));
        else {
            screen.setFeedback(nullptr);
            hud.reset();
        }
        // The job ends in every case: nothing is left waiting for an answer that never comes.
        QVERIFY(waitUntil([&] { return !screen.busy(); }));
        QCOMPARE(screen.answer ? int(*screen.answer) : -1, answer);
    }

    // A prompt keeps a text its check refuses open and ends with the one it takes; closed
    // without one it ends with nothing. The screen gone, an answer reaches nothing.
    void promptAnsweredOrDismissed() {
        LxHud hud;
        Screen screen;
        screen.setFeedback(&hud);
        screen.askText({QStringLiteral("too long")});
        QCOMPARE(hud.topDialogKind(), QStringLiteral("prompt"));
        const int id = hud.topDialogId();
        hud.saveBottomInput(id, QStringLiteral("too long"));
        QTest::qWait(20);
        QCOMPARE(hud.dialogCount(), 1);
        QVERIFY(!screen.typed);
        hud.saveBottomInput(id, QStringLiteral("new"));
        QVERIFY(waitUntil([&] { return !screen.busy(); }));
        QCOMPARE(hud.dialogCount(), 0);
        QCOMPARE(screen.typed, std::optional<std::optional<QString>>(QStringLiteral("new")));

        screen.askText({});
        hud.closeTopDialog();
        QVERIFY(waitUntil([&] { return !screen.busy(); }));
        QCOMPARE(screen.typed, std::make_optional(std::optional<QString>()));

        auto* gone = new Screen;
        gone->setFeedback(&hud);
        gone->askText({});
        delete gone;
        hud.saveBottomInput(hud.topDialogId(), QStringLiteral("late"));
        QTest::qWait(20);
        QCOMPARE(hud.dialogCount(), 0);
    }

    // The database is the current one at every step: a switch while a job waits is followed at
    // its next step and by every job after it.
    void databaseFollowsASwitch() {
        auto first = std::make_shared<AppDatabase>(m_dir.filePath(QStringLiteral("a.sqlite")));
        auto second = std::make_shared<AppDatabase>(m_dir.filePath(QStringLiteral("b.sqlite")));
        Source source;
        source.current = first;
        Screen screen;
        screen.setDatabases(&source);
        screen.useTwice(30);
        QTimer::singleShot(10, [&] { source.current = second; });
        QVERIFY(waitUntil([&] { return !screen.busy(); }));
        screen.useTwice(0);
        QVERIFY(waitUntil([&] { return !screen.busy(); }));
        QCOMPARE(screen.used,
                 (QList<AppDatabase*>{first.get(), second.get(), second.get(), second.get()}));

        // Without a source a job fails instead of running on nothing.
        Screen none;
        QSignalSpy failed(&none, &BaseController::failed);
        none.useTwice(0);
        QVERIFY(waitUntil([&] { return !none.busy(); }));
        QCOMPARE(failed.size(), 1);
        QVERIFY(none.used.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestScreenKit)
#include "tst_screenkit.moc"
