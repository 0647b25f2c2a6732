// The way out of the application, through the real program and real key and mouse events: the
// window's close (its button, Alt+F4, the window manager) and Ctrl+Q close at once when nothing is
// unsaved, and ask the editor's unsaved-changes question when something is; the answer decides
// what is stored and whether the window closes. The window is shown again after each close.
#include "QuickItems.h"
#include "RealApp.h"
#include "TaskWait.h"

#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "common/langs/TranslationLibrary.h"
#include "main/CloseGuard.h"
#include "main/ServiceRegistry.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::RealApp;

namespace {

enum class Trigger { CloseEvent, QuitKey };
// The buttons of the unsaved-changes question, in their order on the dialog.
enum class Reply { Save = 0, Discard = 1, Cancel = 2 };

const QString kFirst = QStringLiteral("sh600519");
const QString kSecond = QStringLiteral("sz000001");

} // namespace

class TestClosing : public QObject {
    Q_OBJECT

    RealApp m_app;

    QQuickView* view() const { return m_app.view(); }
    static Navigator* nav() { return RealApp::navigator(); }
    static LxHud* hud() { return RealApp::hud(); }
    static QObject* editor() { return RealApp::controller(QStringLiteral("StockeditController")); }
    QQuickItem* editorItem(const QString& name) const {
        QQuickItem* page =
            testsupport::lastVisibleItem(view()->contentItem(), QStringLiteral("stockeditView"));
        return page ? findItem(page, name) : nullptr;
    }
    QQuickItem* reasonField() const { return editorItem(QStringLiteral("input_pPriceRemark")); }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(view(), k, mods); }
    void type(const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, view(), Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, view(), Qt::Key_unknown, QString(c), {});
        }
    }
    void click(QQuickItem* target) {
        QVERIFY(target);
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(target));
    }
    void close(Trigger trigger) {
        if (trigger == Trigger::CloseEvent)
            view()->close(); // what the window manager sends for the title bar's button or Alt+F4
        else
            key(Qt::Key_Q, Qt::ControlModifier);
    }
    // Presses the reply's button on the question on screen, once it is there; then waits for the
    // question to go unless something may take its place at once (`thenGone` false).
    void answer(Reply reply, bool thenGone = true) {
        QTRY_COMPARE(hud()->dialogCount(), 1);
        QQuickItem* dialog =
            findItem(view()->contentItem(), QStringLiteral("dialog_%1").arg(hud()->topDialogId()));
        QVERIFY(dialog);
        QCOMPARE(findItem(dialog, QStringLiteral("dialogTitle"))->property("text").toString(),
                 vantora::tr(QStringLiteral("shifoubaocungenggai")));
        QQuickItem* button = findItem(dialog, QStringLiteral("dialogButton%1").arg(int(reply)));
        QTRY_VERIFY(button && button->isVisible() && button->opacity() == 1);
        click(button);
        if (thenGone)
            QTRY_COMPARE(hud()->dialogCount(), 0);
    }

    static StockItem stored(const QString& code) {
        const std::optional<StockItem> row =
            testsupport::awaitTask(StockOps::getStockItemWithTagsByCode(
                *services().get<DatabaseManager>()->database(), code));
        return row.value_or(StockItem{});
    }
    static QString storedReason(const QString& code) {
        return stored(code).pPriceRemark.value_or(QString());
    }

    // The window on screen with the list alone, as after a fresh start.
    void backToList() {
        if (!view()->isVisible())
            QVERIFY(m_app.show());
        while (hud()->dialogCount() > 0)
            hud()->closeTopDialog();
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                if (nav()->depth() > 1 && !nav()->backCommand() && hud()->dialogCount() > 0)
                    hud()->tapButton(hud()->topDialogId(), int(Reply::Discard));
                return nav()->depth() == 1;
            }(),
            10000);
        view()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view()));
    }
    // Opens the stored stock in an editor on top and adds `words` to its plan reason; the text
    // the field holds then.
    QString openAndType(const QString& code, const QString& words) {
        const QString expected = storedReason(code) + words;
        if (!nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(stored(code))))
            return {};
        if (!QTest::qWaitFor([&] { return nav()->top()->visibleFraction() == 1.0; }) ||
            !QTest::qWaitFor([&] { return reasonField() && reasonField()->isVisible(); }))
            return {};
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(reasonField()));
        if (!QTest::qWaitFor([&] { return reasonField()->hasActiveFocus(); }))
            return {};
        key(Qt::Key_End, Qt::ControlModifier);
        type(words);
        if (!QTest::qWaitFor(
                [&] { return reasonField()->property("text").toString() == expected; }) ||
            !QTest::qWaitFor([] { return editor()->property("dirty").toBool(); }))
            return {};
        return expected;
    }

private Q_SLOTS:
    void initTestCase() {
        auto seed = [](AppDatabase& db) -> QCoro::Task<void> {
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sh", QStringLiteral("贵州茅台"), kFirst, {}));
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sz", QStringLiteral("平安银行"), kSecond, {}));
        };
        QString error;
        QVERIFY2(m_app.seed(seed, &error), qPrintable(error));
        QVERIFY(m_app.start({460, 860}));
        QTRY_COMPARE_WITH_TIMEOUT(nav()->currentRoute(), QStringLiteral("/tabs"), 10000);
    }
    void cleanupTestCase() { m_app.stop(); }

    // One press closes, with or without a page open, when nothing is unsaved.
    void onePressClosesWhenNothingIsUnsaved_data() {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<bool>("editorOpen");
        QTest::addRow("close event on the list") << Trigger::CloseEvent << false;
        QTest::addRow("Ctrl+Q on the list") << Trigger::QuitKey << false;
        QTest::addRow("close event, editor untouched") << Trigger::CloseEvent << true;
        QTest::addRow("Ctrl+Q, editor untouched") << Trigger::QuitKey << true;
    }
    void onePressClosesWhenNothingIsUnsaved() {
        QFETCH(Trigger, trigger);
        QFETCH(bool, editorOpen);
        backToList();
        if (editorOpen) {
            QVERIFY(
                nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(stored(kFirst))));
            QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
            QVERIFY(!editor()->property("dirty").toBool());
        }
        close(trigger);
        QTRY_VERIFY(!view()->isVisible());
        QCOMPARE(hud()->dialogCount(), 0);
    }

    // Unsaved text in the editor: the close asks first, and the answer decides.
    void unsavedChangesAsk_data() {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("stores");
        QTest::addRow("close event, cancel")
            << Trigger::CloseEvent << Reply::Cancel << false << false;
        QTest::addRow("Ctrl+Q, cancel") << Trigger::QuitKey << Reply::Cancel << false << false;
        QTest::addRow("close event, save") << Trigger::CloseEvent << Reply::Save << true << true;
        QTest::addRow("Ctrl+Q, save") << Trigger::QuitKey << Reply::Save << true << true;
        QTest::addRow("close event, don't save")
            << Trigger::CloseEvent << Reply::Discard << true << false;
        QTest::addRow("Ctrl+Q, don't save") << Trigger::QuitKey << Reply::Discard << true << false;
    }
    void unsavedChangesAsk() {
        QFETCH(Trigger, trigger);
        QFETCH(Reply, reply);
        QFETCH(bool, closes);
        QFETCH(bool, stores);
        backToList();
        const QString before = storedReason(kFirst);
        const QString reason = openAndType(kFirst, QStringLiteral("wait for a dip "));
        QVERIFY(!reason.isEmpty());

        close(trigger);
        QTRY_COMPARE(hud()->dialogCount(), 1);
        QTest::qWait(100);
        QVERIFY(view()->isVisible()); // nothing closes while the question is open
        answer(reply);
        if (closes) {
            QTRY_VERIFY(!view()->isVisible());
        } else {
            QTest::qWait(200);
            QVERIFY(view()->isVisible());
            QCOMPARE(nav()->currentRoute(), QStringLiteral("/stockedit"));
            QCOMPARE(reasonField()->property("text").toString(), reason);
            QVERIFY(editor()->property("dirty").toBool());
        }
        QCOMPARE(storedReason(kFirst), stores ? reason : before);
    }

    // Two editors with unsaved text: the top one asks first, then the one under it; "cancel" on
    // the second keeps the window and both texts, though the first one was saved by then.
    void everyOpenScreenAsksInTurn() {
        backToList();
        const QString first = openAndType(kFirst, QStringLiteral("below "));
        QVERIFY(!first.isEmpty());
        QVERIFY(nav()->toNamed(QStringLiteral("/tradelist")));
        QTRY_COMPARE(nav()->currentRoute(), QStringLiteral("/tradelist"));
        const QString second = openAndType(kSecond, QStringLiteral("on top "));
        QVERIFY(!second.isEmpty());

        key(Qt::Key_Q, Qt::ControlModifier);
        answer(Reply::Save); // the editor on top
        QTRY_COMPARE(storedReason(kSecond), second);
        answer(Reply::Cancel); // the one under it
        QTest::qWait(200);
        QVERIFY(view()->isVisible());
        QCOMPARE(nav()->depth(), 4);
        QVERIFY(storedReason(kFirst) != first);
        QCOMPARE(reasonField()->property("text").toString(), second);

        // Asked again, the saved one has nothing left to ask about.
        view()->close();
        answer(Reply::Save);
        QTRY_VERIFY(!view()->isVisible());
        QCOMPARE(storedReason(kFirst), first);
        QCOMPARE(hud()->dialogCount(), 0);
    }

    // "Save" whose save fails: the failure is shown and the window stays, text and all.
    void failedSaveKeepsTheWindow() {
        backToList();
        auto* databases = services().get<DatabaseManager>();
        const std::shared_ptr<AppDatabase> working = databases->database();
        const QString workingPath = databases->path();
        const QString reason = openAndType(kFirst, QStringLiteral("never stored "));
        QVERIFY(!reason.isEmpty());
        // A data file that cannot be opened: its folder does not exist.
        databases->useDatabase(
            std::make_shared<AppDatabase>(m_app.filePath(QStringLiteral("missing/file.sqlite"))));
        const auto restore = qScopeGuard([&] { databases->useDatabase(working, workingPath); });

        view()->close();
        answer(Reply::Save, false);
        // The failure stays on screen until the user has read it.
        QTRY_VERIFY(hud()->topDialogKind() == QLatin1String("error"));
        QTRY_COMPARE(hud()->dialogCount(), 1);
        QQuickItem* failure =
            findItem(view()->contentItem(), QStringLiteral("dialog_%1").arg(hud()->topDialogId()));
        QVERIFY(failure);
        QVERIFY(!findItem(failure, QStringLiteral("dialogContent"))
                     ->property("text")
                     .toString()
                     .isEmpty());
        QVERIFY(view()->isVisible());
        QCOMPARE(reasonField()->property("text").toString(), reason);
        QVERIFY(editor()->property("dirty").toBool());
        QQuickItem* ok = findItem(failure, QStringLiteral("dialogButton0"));
        QTRY_VERIFY(ok && ok->isVisible() && ok->opacity() == 1);
        click(ok);
        QTRY_COMPARE(hud()->dialogCount(), 0);
        QVERIFY(view()->isVisible());

        databases->useDatabase(working, workingPath);
        QVERIFY(storedReason(kFirst) != reason);
        // Working again, the same question saves it.
        view()->close();
        answer(Reply::Save);
        QTRY_VERIFY(!view()->isVisible());
        QCOMPARE(storedReason(kFirst), reason);
    }

    // The end of the desktop session asks the same question; "cancel" cancels the end, and
    // after an answer that lets the app go, the close that follows does not ask again.
    void sessionEndAsks() {
        backToList();
        auto* guard = view()->findChild<CloseGuard*>();
        QVERIFY(guard);
        const QString reason = openAndType(kFirst, QStringLiteral("session "));
        QVERIFY(!reason.isEmpty());

        for (const Reply reply : {Reply::Cancel, Reply::Save}) {
            int released = 0;
            int cancelled = 0;
            QTimer::singleShot(0, this, [this, reply] { answer(reply); });
            guard->endSession({.mayAsk = [] { return true; },
                               .release = [&] { ++released; },
                               .cancel = [&] { ++cancelled; }});
            QCOMPARE(released, 1);
            QCOMPARE(cancelled, reply == Reply::Cancel ? 1 : 0);
            QVERIFY(view()->isVisible()); // the session manager ends the program, not the answer
        }
        QCOMPARE(storedReason(kFirst), reason);
        view()->close();
        QTRY_VERIFY(!view()->isVisible());
        QCOMPARE(hud()->dialogCount(), 0);
    }
};

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
