/*
 * Calls LxHud directly and reads its state back, with no view attached. Toast, loading and dialogs
 * are separate kinds: a new toast replaces the old one and ends loading, while dialogs stack up
 * until a button, the backdrop, dismiss(), their route or the end of their view closes them. A
 * dialog closed by a tap leaves dialogCount() at once, but its row stays in the model for the exit
 * animation, so the two counts can differ.
 */
#include "common/langs/TranslationLibrary.h"
#include "utils/hud/LxHud.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace vantora;

class TestLxHud : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // serverErrorToast leaves another language set, and dialogTextsAndDefaults compares Chinese
    // literals, so the language is set anew before each test.
    void init() { setCurrentLanguage(QStringLiteral("zh_CN")); }

    void toastEndsLoadingAndReplacesPreviousToast() {
        LxHud hud;
        hud.showLoading();
        QVERIFY(hud.loadingVisible());
        QCOMPARE(hud.loadingText(), vantora::tr(QStringLiteral("jiazai")));

        hud.showToast(QStringLiteral("first"));
        QVERIFY(!hud.loadingVisible());
        QVERIFY(hud.toastVisible());

        // Created after the first toast, so it counts just the second.
        QSignalSpy shown(&hud, &LxHud::toastShown);
        hud.showToast(QStringLiteral("second"), 4);
        QCOMPARE(hud.toastText(), QStringLiteral("second"));
        QCOMPARE(shown.count(), 1);
        // Durations go in as seconds and are read back in milliseconds: 4 becomes 4000.
        QCOMPARE(hud.toastDurationMs(), 4000);

        // Dialogs are another kind: a toast leaves them open.
        hud.showConfirmDialog(QStringLiteral("c"), nullptr);
        hud.showToast(QStringLiteral("third"));
        QCOMPARE(hud.dialogCount(), 1);
        // The default is two seconds; the 4 given to the toast before is not carried over.
        QCOMPARE(hud.toastDurationMs(), 2000);
    }

    void toastAndLoadingCloseThemselves() {
        LxHud hud;
        hud.showToast(QStringLiteral("short"), 1);
        hud.showConfirmDialog(QStringLiteral("c"), nullptr);
        // The macro runs the event loop, without which the timer could not fire. The limit is well
        // above the one second asked for, so a slow machine does not fail the test.
        QTRY_VERIFY_WITH_TIMEOUT(!hud.toastVisible(), 5000);
        QCOMPARE(hud.dialogCount(), 1);

        hud.showLoading(1);
        QTRY_VERIFY_WITH_TIMEOUT(!hud.loadingVisible(), 5000);

        hud.showLoading();
        // Without an argument loading lasts an hour, so in practice another call ends it.
        QCOMPARE(hud.loadingDurationMs(), 3600 * 1000);
    }

    void serverErrorToast_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // Written out instead of looked up with tr(), so the translated text itself is checked.
        QTest::addRow("zh") << "zh_CN" << QStringLiteral("Tx服务端出差了，请稍后重试");
        QTest::addRow("en") << "en"
                            << "TxThe server is down, please try again later";
    }
    void serverErrorToast() {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        setCurrentLanguage(language);
        LxHud hud;
        hud.showToastSerTXError();
        QCOMPARE(hud.toastText(), expected);
    }

    // For each way out of a dialog: does its action run, and is the dialog still open then?
    void dialogButtons_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("button"); // -1: the backdrop
        QTest::addColumn<int>("ranAction");
        QTest::addColumn<bool>("openWhileRunning");

        QTest::addRow("confirm: backdrop runs nothing") << "confirm" << -1 << -1 << false;
        QTest::addRow("confirm: cancel runs nothing") << "confirm" << 0 << -1 << false;
        QTest::addRow("confirm: closes, then confirms") << "confirm" << 1 << 1 << false;
        // A three-button action runs with its dialog still counted, but confirm and know actions
        // run after theirs has gone. An action that reads dialogCount() or the top dialog depends
        // on this order.
        QTest::addRow("three: first runs, then closes") << "three" << 0 << 0 << true;
        QTest::addRow("three: second") << "three" << 1 << 1 << true;
        QTest::addRow("three: third") << "three" << 2 << 2 << true;
        QTest::addRow("three: backdrop runs nothing") << "three" << -1 << -1 << false;
        QTest::addRow("know: closes, then runs") << "know" << 0 << 0 << false;
        QTest::addRow("know: backdrop runs nothing") << "know" << -1 << -1 << false;
    }
    void dialogButtons() {
        QFETCH(QString, kind);
        QFETCH(int, button);
        QFETCH(int, ranAction);
        QFETCH(bool, openWhileRunning);

        LxHud hud;
        // -1 means that no action ran, the same value the table uses.
        int ran = -1;
        int openCount = -1;
        // The returned closure copies which, because the parameter is gone by the time a button is
        // tapped. The other captures refer to locals that outlive the taps.
        auto action = [&](int which) {
            return [&, which] {
                ran = which;
                openCount = hud.dialogCount();
            };
        };
        if (kind == QLatin1String("confirm"))
            hud.showConfirmDialog(QStringLiteral("sure?"), action(1));
        else if (kind == QLatin1String("three"))
            hud.showThreeBtnDialog(QStringLiteral("a"), action(0), action(1), action(2),
                                   QStringLiteral("b"), QStringLiteral("c"));
        else
            hud.showKnowDialog(action(0));
        QCOMPARE(hud.dialogCount(), 1);
        QCOMPARE(hud.topDialogKind(), kind);

        // Taken before the tap: afterwards the dialog is no longer on top, and the second tap
        // below still needs its id.
        const int id = hud.topDialogId();
        if (button < 0)
            hud.tapBackdrop(id);
        else
            hud.tapButton(id, button);

        QCOMPARE(ran, ranAction);
        // openCount is written by an action, so it says nothing when none ran.
        if (ranAction >= 0)
            QCOMPARE(openCount, openWhileRunning ? 1 : 0);
        QCOMPARE(hud.dialogCount(), 0);
        // A second tap on a closing dialog does nothing.
        ran = -1;
        hud.tapButton(id, button < 0 ? 0 : button);
        QCOMPARE(ran, -1);
    }

    void dialogTextsAndDefaults() {
        LxHud hud;
        hud.showConfirmDialog(QStringLiteral("body"), nullptr);
        hud.showKnowDialog(nullptr);
        auto* model = hud.dialogs();
        // Rows follow the order of opening: 0 is the confirm dialog, 1 the know dialog.
        auto role = [&](int row, int r) { return model->index(row).data(r); };
        QCOMPARE(role(0, HudDialogModel::ButtonsRole).toStringList(),
                 QStringList({QStringLiteral("取消"), QStringLiteral("确认")}));
        QCOMPARE(role(0, HudDialogModel::TitleRole).toString(), QString());
        QCOMPARE(role(1, HudDialogModel::TitleRole).toString(), QStringLiteral("此数据仅存设备"));
        QCOMPARE(role(1, HudDialogModel::ContentRole).toString(),
                 QStringLiteral("（导入导出不操作此数据）"));
        QCOMPARE(role(1, HudDialogModel::ButtonsRole).toStringList(),
                 QStringList{QStringLiteral("知道了")});
        // alphaF() returns a float in Qt 6, and the f suffix gives QCOMPARE the same type on both
        // sides.
        QCOMPARE(role(1, HudDialogModel::BackdropColorRole).value<QColor>().alphaF(), 0.46f);
    }

    // An action may open the next dialog; the button's own dialog must still be the one closed.
    void actionOpeningAnotherDialog() {
        LxHud hud;
        bool confirmed = false;
        hud.showThreeBtnDialog(
            QStringLiteral("a"),
            [&] { hud.showConfirmDialog(QStringLiteral("next"), [&] { confirmed = true; }); },
            nullptr, nullptr, QStringLiteral("b"), QStringLiteral("c"));
        // The action runs while its own dialog is open, so for a moment there are two and the new
        // one is on top. Closing whichever is on top after the action would remove the wrong one.
        hud.tapButton(hud.topDialogId(), 0);
        QCOMPARE(hud.dialogCount(), 1);
        QCOMPARE(hud.topDialogKind(), QStringLiteral("confirm"));
        hud.acceptTopDialog();
        QVERIFY(confirmed);
        QCOMPARE(hud.dialogCount(), 0);
    }

    void dismissClosesLoadingThenNewestDialog() {
        LxHud hud;
        hud.showConfirmDialog(QStringLiteral("older"), nullptr);
        hud.showBottomInputDialog(QStringLiteral("hint"), nullptr);
        hud.showToast(QStringLiteral("toast"));
        // Comes after the toast, because showToast() would end loading. The other way round,
        // showLoading() leaves the toast up.
        hud.showLoading();

        hud.dismiss();
        QVERIFY(!hud.loadingVisible());
        QCOMPARE(hud.dialogCount(), 2);

        hud.dismiss();
        QCOMPARE(hud.dialogCount(), 1);
        QCOMPARE(hud.topDialogKind(), QStringLiteral("confirm"));

        hud.dismiss();
        hud.dismiss(); // nothing left: no effect
        QCOMPARE(hud.dialogCount(), 0);
        // dismiss() passes over toasts. No event loop runs in this test, so the toast's timer
        // cannot hide it before this check.
        QVERIFY(hud.toastVisible());
    }

    void bottomPanelSavesUntrimmedAndStaysOpen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addRow("empty") << QString();
        QTest::addRow("spaces kept") << QStringLiteral("  a b  ");
    }
    void bottomPanelSavesUntrimmedAndStaysOpen() {
        QFETCH(QString, typed);
        LxHud hud;
        QStringList saved;
        hud.showBottomInputDialog(QStringLiteral("hint"),
                                  [&](const QString& text) { saved << text; });
        hud.saveBottomInput(hud.topDialogId(), typed);
        // One call per save with the text as typed; empty text is passed on too.
        QCOMPARE(saved, QStringList{typed});
        QCOMPARE(hud.dialogCount(), 1);
    }

    void closedDialogLeavesModelAfterItsAnimation() {
        LxHud hud;
        hud.showConfirmDialog(QStringLiteral("x"), nullptr);
        QSignalSpy removed(hud.dialogs(), &QAbstractItemModel::rowsRemoved);
        hud.tapBackdrop(hud.topDialogId());
        QCOMPARE(hud.dialogCount(), 0);
        // dialogCount() leaves out a closing dialog, while the model keeps its row so that a view
        // can animate it. The next check runs the event loop until the row goes.
        QCOMPARE(hud.dialogs()->rowCount(), 1); // still fading out
        QTRY_COMPARE(hud.dialogs()->rowCount(), 0);
        QCOMPARE(removed.count(), 1);
    }

    void routeLeavingClosesItsDialogsAtOnce() {
        LxHud hud;
        hud.setCurrentRoute(QStringLiteral("/tabs"));
        // A dialog belongs to the route that was current when it was shown: this one to "/tabs",
        // the two below to "/stockedit".
        hud.showConfirmDialog(QStringLiteral("home"), nullptr);
        hud.setCurrentRoute(QStringLiteral("/stockedit"));
        bool ran = false;
        hud.showConfirmDialog(QStringLiteral("edit"), [&] { ran = true; });
        hud.showKnowDialog(nullptr);

        hud.closeDialogsOfRoute(QStringLiteral("/stockedit"));
        QCOMPARE(hud.dialogs()->rowCount(), 1); // no exit animation
        QCOMPARE(hud.dialogs()->index(0).data(HudDialogModel::ContentRole).toString(),
                 QStringLiteral("home"));
        // Leaving the route is not an answer, so the confirm action must not run.
        QVERIFY(!ran);
    }

    void dialogOfDestroyedViewIsDropped() {
        QQmlEngine engine;
        LxHud hud;
        // Owned by the test, not by the hud, so it can be deleted while its dialog is open. The
        // engine is declared first and outlives it.
        auto* view = new QQmlComponent(&engine);
        hud.showDialog(view);
        QCOMPARE(hud.dialogCount(), 1);
        delete view;
        // The row goes together with the view, with no event loop run in between and no exit
        // animation.
        QCOMPARE(hud.dialogs()->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLxHud)
#include "tst_lxhud.moc"
