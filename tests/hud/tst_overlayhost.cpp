/*
 * Drives the HUD overlay with real mouse and key events in a 375 by 812 window and checks both the
 * counts LxHud reports and the QML items on screen. One LxHud, one AppStyle and one view serve the
 * whole run, so cleanup has to empty the overlay before the next test starts. The dialog tests
 * mostly open a dialog through m_hud, wait in shownDialog until it stands still, look up its parts
 * by objectName and click them. A closed dialog leaves dialogCount at once, but its row in
 * dialogs() may go later, which is why the row count is polled and dialogCount is compared
 * directly.
 */
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace vantora;

namespace {

// Searches depth first, a parent before its children, and returns the first match, so an outer
// item wins over an inner one of the same name. It walks the visual tree through childItems, not
// the QObject tree. Hidden items are found too, which lets the tests tell a hidden item from a
// missing one.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// For an item in a QQuickView, scene coordinates are the window coordinates that QTest::mouseClick
// expects.
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

class TestOverlayHost : public QObject {
    Q_OBJECT

    LxHud* m_hud = nullptr;
    AppStyle* m_style = nullptr;
    QQuickView* m_view = nullptr;

    // The name follows the id of the top dialog, so with id 3 on top this looks for dialog_3. The
    // result is null when no item has that name.
    QQuickItem* dialogItem() {
        return findItem(m_view->rootObject(),
                        QStringLiteral("dialog_%1").arg(m_hud->topDialogId()));
    }
    // The open dialog's item once its entry animation has finished.
    QQuickItem* shownDialog() {
        QQuickItem* d = dialogItem();
        if (!d)
            return nullptr;
        // While the dialog is still animating, its parts may not be where a click is aimed. The
        // wait runs the event loop for up to 3 seconds and gives null on a timeout, so callers
        // verify the result before they use it.
        if (!QTest::qWaitFor([d] { return d->property("progress").toReal() == 1.0; }, 3000))
            return nullptr;
        return d;
    }
    // The event goes to the window at the item's centre, not to the item itself, so whatever
    // accepts input at that point gets it. The toast and loading test depends on this. The item
    // must not be null, because centreOf reads its size.
    void click(QQuickItem* item) { QTest::mouseClick(m_view, Qt::LeftButton, {}, centreOf(item)); }

private Q_SLOTS:
    void initTestCase() {
        setCurrentLanguage(QStringLiteral("zh_CN"));
        m_hud = new LxHud(this);
        m_style = new AppStyle(this);
        m_style->setMode(AppStyle::Mode::Light);
        m_view = new QQuickView;
        // Has to come before setSource, since the harness uses the registered objects as soon as
        // it loads.
        registerHudQml(m_view->engine(), m_hud, m_style);
        // The root follows the window size, so clicks near the corner and checks against the
        // bottom edge hold for the root as well.
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(375, 812);
        // The views' module, as the application finds it.
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // A local file loads synchronously, so the status can be compared on the next line without
        // waiting.
        m_view->setSource(QUrl::fromLocalFile(QStringLiteral(HUD_HARNESS_QML)));
        QCOMPARE(m_view->status(), QQuickView::Ready);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
    }

    // The view has no parent and is deleted here. m_hud and m_style are children of the test
    // object and go later, so they outlive the QML that uses them.
    void cleanupTestCase() { delete m_view; }

    // Runs after each test and each data row, also after a failed one. The loop takes down open
    // dialogs and the loading indicator; the wait then lets closed dialogs leave the model, so
    // that the next test does not find an old item.
    void cleanup() {
        while (m_hud->dialogCount() > 0 || m_hud->loadingVisible())
            m_hud->dismiss();
        QTRY_COMPARE(m_hud->dialogs()->rowCount(), 0);
    }

    void emptyTitleAndContentHideTheirLines_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addRow("both") << "Title"
                              << "Content";
        QTest::addRow("no title") << ""
                                  << "Content";
        QTest::addRow("no content") << "Title"
                                    << "";
        // With both texts empty the dialog must still offer its button, or the user could not
        // answer it.
        QTest::addRow("neither") << ""
                                 << "";
    }
    void emptyTitleAndContentHideTheirLines() {
        QFETCH(QString, title);
        QFETCH(QString, content);
        // The content comes first and the title last. The callback may be null, as here, when only
        // the look matters.
        m_hud->showConfirmDialog(content, nullptr, title);
        QQuickItem* dialog = shownDialog();
        QVERIFY(dialog);
        QQuickItem* titleLine = findItem(dialog, QStringLiteral("dialogTitle"));
        QQuickItem* contentLine = findItem(dialog, QStringLiteral("dialogContent"));
        QVERIFY(titleLine && contentLine);
        // Both lines exist in each row of the table and only their visibility changes: "no title"
        // expects a hidden title line and a visible content line.
        QCOMPARE(titleLine->isVisible(), !title.isEmpty());
        QCOMPARE(contentLine->isVisible(), !content.isEmpty());
        QVERIFY(findItem(dialog, QStringLiteral("dialogButton1"))->isVisible());
    }

    void backdropClosesWithoutConfirming_buttonConfirms() {
        int confirmed = 0;
        m_hud->showConfirmDialog(QStringLiteral("删除?"), [&] { ++confirmed; });
        QVERIFY(shownDialog());
        QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(10, 10)); // the dimmed corner
        // Compared without waiting: the dialog stops counting as open while the click is being
        // handled, even if its item is still leaving the screen.
        QCOMPARE(m_hud->dialogCount(), 0);
        QCOMPARE(confirmed, 0);

        m_hud->showConfirmDialog(QStringLiteral("删除?"), [&] { ++confirmed; });
        QQuickItem* dialog = shownDialog();
        QVERIFY(dialog);
        click(findItem(dialog, QStringLiteral("dialogContent"))); // the card is not the backdrop
        QCOMPARE(m_hud->dialogCount(), 1);
        click(findItem(dialog, QStringLiteral("dialogButton1")));
        QCOMPARE(confirmed, 1);
        QCOMPARE(m_hud->dialogCount(), 0);
    }

    // A dialog answered in the same turn it was shown (a program closing what it just opened)
    // leaves the screen cleanly.
    void closedAsSoonAsShown() {
        int confirmed = 0;
        m_hud->showConfirmDialog(QStringLiteral("a"), [&] { ++confirmed; });
        // No event loop runs between showing and answering, so the entry animation has had no
        // chance to advance. Button 1 is the confirming one.
        m_hud->tapButton(m_hud->topDialogId(), 1);
        m_hud->showConfirmDialog(QStringLiteral("b"), nullptr);
        m_hud->closeTopDialog();
        // Removing the row must not depend on a finished entry animation; a row left behind would
        // make this wait time out.
        QTRY_COMPARE(m_hud->dialogs()->rowCount(), 0);
        QCOMPARE(confirmed, 1);
    }

    void keyboardClosesAndConfirms() {
        int confirmed = 0;
        m_hud->showConfirmDialog(QStringLiteral("a"), [&] { ++confirmed; });
        // The callbacks add 1 and 10 so that the sum tells which dialog was confirmed. Escape
        // closes "b" and Return confirms "a", which gives 1; confirming "b" as well would give 11.
        m_hud->showConfirmDialog(QStringLiteral("b"), [&] { confirmed += 10; });
        QVERIFY(shownDialog());
        QTest::keyClick(m_view, Qt::Key_Escape);
        QCOMPARE(m_hud->dialogCount(), 1);
        // Sent without a wait, so the keys must already belong to "a" as soon as "b" is closed.
        QTest::keyClick(m_view, Qt::Key_Return);
        QCOMPARE(confirmed, 1);
        QCOMPARE(m_hud->dialogCount(), 0);
    }

    // The keys go into the dialog and, when it closes, back to where they were; Enter on a
    // button the user moved to presses that button, not the dialog's default.
    void keysInTheDialogAndBack() {
        QQuickItem* before = findItem(m_view->rootObject(), QStringLiteral("cellArrow"));
        before->forceActiveFocus();
        int confirmed = 0;
        m_hud->showConfirmDialog(QStringLiteral("删除?"), [&] { ++confirmed; });
        QQuickItem* dialog = shownDialog();
        QVERIFY(dialog);
        // Opening the dialog has to take the focus away from the page, or the Tab below would
        // start from the page's row.
        QTRY_VERIFY(!before->hasActiveFocus());
        QTest::keyClick(m_view, Qt::Key_Tab);
        QQuickItem* cancel = findItem(dialog, QStringLiteral("dialogButton0"));
        QTRY_VERIFY(cancel->hasActiveFocus());
        // Button 0 has the focus, so Return presses it and confirmed stays 0. If Return went to
        // the default button, confirmed would become 1.
        QTest::keyClick(m_view, Qt::Key_Return);
        QCOMPARE(confirmed, 0);
        QCOMPARE(m_hud->dialogCount(), 0);
        QTRY_VERIFY(before->hasActiveFocus());

        // Tab goes round the buttons and never to the page under the dialog.
        m_hud->showConfirmDialog(QStringLiteral("删除?"), [&] { ++confirmed; });
        dialog = shownDialog();
        QVERIFY(dialog);
        // Going backwards from the freshly opened dialog lands on button 1, the last one. The next
        // Tab wraps round to button 0.
        QTest::keyClick(m_view, Qt::Key_Backtab);
        QTRY_VERIFY(findItem(dialog, QStringLiteral("dialogButton1"))->hasActiveFocus());
        QTest::keyClick(m_view, Qt::Key_Tab);
        QTRY_VERIFY(findItem(dialog, QStringLiteral("dialogButton0"))->hasActiveFocus());
        // Moves from button 0 to button 1, so Space confirms and takes confirmed from 0 to 1.
        QTest::keyClick(m_view, Qt::Key_Tab);
        QTest::keyClick(m_view, Qt::Key_Space);
        QCOMPARE(confirmed, 1);
        QTRY_VERIFY(before->hasActiveFocus());
    }

    void toastLetsTapsThroughLoadingBlocksThem() {
        QQuickItem* root = m_view->rootObject();
        // The page's counter lives as long as the view and may already hold taps from other tests,
        // so the checks use differences from this value.
        const int before = root->property("pageTaps").toInt();

        m_hud->showToast(QStringLiteral("toast"));
        QQuickItem* toast = findItem(root, QStringLiteral("toast"));
        QTRY_COMPARE(toast->opacity(), 1.0);
        // The toast covers this point but must let the tap through, so the page counts one more.
        click(toast);
        QCOMPARE(root->property("pageTaps").toInt(), before + 1);

        m_hud->showLoading();
        QQuickItem* loading = findItem(root, QStringLiteral("loading"));
        QTRY_COMPARE(loading->opacity(), 1.0);
        QTRY_VERIFY(!toast->isVisible()); // the toast made way for the indicator
        // The indicator swallows this tap, so the counter stays at before + 1.
        click(loading);
        QCOMPARE(root->property("pageTaps").toInt(), before + 1);
        m_hud->dismiss();
        QTRY_VERIFY(!loading->isVisible());
        // The hidden indicator keeps its geometry, so this aims at the same point as the blocked
        // tap. Now the page receives it and reaches before + 2.
        click(loading);
        QCOMPARE(root->property("pageTaps").toInt(), before + 2);
    }

    void bottomPanel() {
        QStringList saved;
        // The arguments are the hint, the callback that receives the saved text, and the initial
        // text.
        m_hud->showBottomInputDialog(
            QStringLiteral("写点什么"), [&](const QString& t) { saved << t; },
            QStringLiteral("abc"));
        QQuickItem* dialog = shownDialog();
        QVERIFY(dialog);
        QQuickItem* field = findItem(dialog, QStringLiteral("bottomInputField"));
        QQuickItem* save = findItem(dialog, QStringLiteral("bottomInputSave"));
        QVERIFY(field && save);
        // The initial text and the focus arrive after the first frame.
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("abc"));
        QTRY_VERIFY(field->hasActiveFocus());
        // Stuck to the bottom edge.
        QQuickItem* panel = findItem(dialog, QStringLiteral("bottomInput"));
        // The panel's lower edge, mapped to the scene, must equal the window height of 812. It is
        // rounded because scaled sizes need not be whole pixels.
        QCOMPARE(qRound(panel->mapToScene({0, panel->height()}).y()), m_view->height());
        QCOMPARE(panel->height(), 156 * m_style->scale());

        // At most 60 characters, however they arrive (typed or pasted).
        field->setProperty("text", QString(70, QLatin1Char('x')));
        QCOMPARE(field->property("text").toString(), QString(60, QLatin1Char('x')));
        QTest::keyClick(m_view, Qt::Key_Y);
        QTest::keyClick(m_view, Qt::Key_Y);
        QCOMPARE(field->property("text").toString().size(), 60);
        QCOMPARE(
            findItem(dialog, QStringLiteral("bottomInputCounter"))->property("text").toString(),
            QStringLiteral("60/60"));

        click(save);
        // An empty text is a valid thing to save, so the second click must add an empty string to
        // the list and not be ignored.
        field->setProperty("text", QString());
        click(save);
        QCOMPARE(saved, QStringList({QString(60, QLatin1Char('x')), QString()}));
        QCOMPARE(m_hud->dialogCount(), 1); // saving never closes the panel

        QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_hud->dialogCount(), 0);
    }

    void callerMadeDialog_data() {
        QTest::addColumn<bool>("asComponent");
        // The alignment travels as an int and is turned back into Qt::Alignment in the test.
        QTest::addColumn<int>("alignment");
        QTest::addRow("file, centred") << false << int(Qt::AlignCenter);
        QTest::addRow("component, at the bottom") << true << int(Qt::AlignBottom);
    }
    void callerMadeDialog() {
        QFETCH(bool, asComponent);
        QFETCH(int, alignment);
        const QUrl url = QUrl::fromLocalFile(QStringLiteral(HUD_CALLER_DIALOG_QML));
        // Handed to showDialog by address in the component row, so it has to outlive the dialog.
        // The wait for an empty model at the end of the test sees to that before this local is
        // destroyed.
        QQmlComponent component(m_view->engine(), url);
        const QVariantMap props{{QStringLiteral("message"), QStringLiteral("hello")}};
        HudDialogOptions options;
        options.alignment = Qt::Alignment(alignment);
        const int id = asComponent ? m_hud->showDialog(&component, props, options)
                                   : m_hud->showDialog(url, props, options);
        QQuickItem* dialog = shownDialog();
        QVERIFY(dialog);
        QQuickItem* message = findItem(dialog, QStringLiteral("callerMessage"));
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(), QStringLiteral("hello"));
        // The message sits directly in the caller's view, so its parent is the item that must
        // carry the id returned by showDialog.
        QQuickItem* view = message->parentItem();
        QCOMPARE(view->property("dialogId").toInt(), id);
        const QPointF bottomRight = view->mapToScene({view->width(), view->height()});
        // At the bottom, the view's lower edge is the window's, 812. Centred, the view is expected
        // to be 80 high, so its lower edge lies at 406 + 40 = 446, which is (812 + 80) / 2.
        if (alignment == Qt::AlignBottom)
            QCOMPARE(qRound(bottomRight.y()), m_view->height());
        else
            QCOMPARE(qRound(bottomRight.y()), (m_view->height() + 80) / 2);

        click(findItem(dialog, QStringLiteral("callerClose")));
        QCOMPARE(m_hud->dialogCount(), 0);
        QTRY_COMPARE(m_hud->dialogs()->rowCount(), 0);
    }

    void settingsRowShowsOneTrailingMark() {
        QQuickItem* root = m_view->rootObject();
        QQuickItem* plain = findItem(root, QStringLiteral("cellArrow"));
        QQuickItem* chosen = findItem(root, QStringLiteral("cellSelected"));
        // The named item must exist inside the cell, visible or not, because the result of
        // findItem is used directly.
        auto shown = [](QQuickItem* cell, const char* name) {
            return findItem(cell, QString::fromLatin1(name))->isVisible();
        };
        QVERIFY(shown(plain, "cellArrow") && !shown(plain, "cellCheck"));
        QVERIFY(!shown(chosen, "cellArrow") && shown(chosen, "cellCheck"));
        QVERIFY(!shown(plain, "cellSubtitle") && shown(chosen, "cellSubtitle"));
        // The subtitle adds a line inside the row, below the title.
        QQuickItem* title = findItem(chosen, QStringLiteral("cellTitle"));
        QQuickItem* subtitle = findItem(chosen, QStringLiteral("cellSubtitle"));
        QVERIFY(chosen->height() > plain->height());
        // The subtitle's lower edge, in the row's coordinates, must not pass the row's own height.
        QVERIFY(subtitle->mapToItem(chosen, QPointF(0, subtitle->height())).y() <=
                chosen->height());
        QVERIFY(title->mapToItem(chosen, QPointF(0, 0)).y() >= 0);
        // Seen from the title, the subtitle's top must lie at or below the title's height, so the
        // two lines do not overlap.
        QVERIFY(subtitle->mapToItem(title, QPointF(0, 0)).y() >= title->height());
    }

    // Writes pictures of the overlay for a person to look at when VANTORA_HUD_SHOTS names a
    // folder; otherwise does nothing.
    void screenshots() {
        const QString dir = qEnvironmentVariable("VANTORA_HUD_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        struct Shot {
            bool dark;
            const char* lang;
        };
        for (const Shot& shot :
             {Shot{false, "zh_CN"}, Shot{true, "zh_CN"}, Shot{false, "en"}, Shot{true, "en"}}) {
            m_style->setMode(shot.dark ? AppStyle::Mode::Dark : AppStyle::Mode::Light);
            setCurrentLanguage(QString::fromLatin1(shot.lang));
            // Mode and language go into each file name, for example toast_dark_en.png, so the four
            // rounds do not overwrite each other's pictures.
            const QString tag =
                QStringLiteral("%1_%2").arg(shot.dark ? "dark" : "light", shot.lang);

            m_hud->showToast(vantora::tr(QStringLiteral("sererror")));
            QTest::qWait(400);
            m_view->grabWindow().save(dir + QStringLiteral("/toast_%1.png").arg(tag));
            // Replaces the toast with an empty one, so that its text is not in the confirm
            // picture.
            m_hud->showToast(QString(), 0);
            QTest::qWait(400);

            m_hud->showConfirmDialog(
                QStringLiteral("确定删除这条记录吗？删除后可在已删除列表中找回。"), nullptr,
                QStringLiteral("删除"));
            QTest::qWait(400);
            m_view->grabWindow().save(dir + QStringLiteral("/confirm_%1.png").arg(tag));
            m_hud->dismiss();

            m_hud->showThreeBtnDialog(QStringLiteral("Replace"), nullptr, nullptr, nullptr,
                                      QStringLiteral("Keep both"), QStringLiteral("Cancel"),
                                      QStringLiteral("A file with this name exists"));
            QTest::qWait(400);
            m_view->grabWindow().save(dir + QStringLiteral("/three_%1.png").arg(tag));
            // Opened on top of the three-button dialog, which is still open. That is why two
            // dismiss calls follow the picture.
            m_hud->showKnowDialog(nullptr);
            QTest::qWait(400);
            m_view->grabWindow().save(dir + QStringLiteral("/know_%1.png").arg(tag));
            m_hud->dismiss();
            m_hud->dismiss();

            m_hud->showBottomInputDialog(QStringLiteral("hint"), nullptr, QStringLiteral("一句话"));
            QTest::qWait(400);
            m_view->grabWindow().save(dir + QStringLiteral("/input_%1.png").arg(tag));
            m_hud->dismiss();

            m_hud->showLoading();
            QTest::qWait(400);
            m_view->grabWindow().save(dir + QStringLiteral("/loading_%1.png").arg(tag));
            m_hud->dismiss();
            // The next round must start from an empty overlay, or a dialog still leaving could
            // show up in its first picture.
            QTRY_COMPARE(m_hud->dialogs()->rowCount(), 0);
        }
        // Puts back the language and mode set in initTestCase, since both are shared by the whole
        // run.
        setCurrentLanguage(QStringLiteral("zh_CN"));
        m_style->setMode(AppStyle::Mode::Light);
    }
};

QTEST_MAIN(TestOverlayHost)
#include "tst_overlayhost.moc"
