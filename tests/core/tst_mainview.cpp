// The real main view on a fresh data folder: which column a pushed page lands in on a wide and
// on a narrow window, what a resize keeps, and that the zoom keys change the text and only they.
#include "QuickItems.h"
#include "RealApp.h"

#include "common/core/GlobalService.h"
#include "common/core/LxCache.h"
#include "common/styles/AppStyle.h"
#include "main/ServiceRegistry.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;

class TestMainView : public QObject {
    Q_OBJECT

    testsupport::RealApp m_app;

    QQuickView* view() const { return m_app.view(); }
    QQuickItem* item(const QString& name) const { return m_app.item(name); }
    static Navigator* nav() { return testsupport::RealApp::navigator(); }
    static AppStyle* style() { return services().get<AppStyle>(); }

    QQuickItem* pageStack() const { return item(QStringLiteral("pageStack")); }
    QQuickItem* shownPage() const {
        return pageStack()->property("currentItem").value<QQuickItem*>();
    }
    bool settled() const { return !pageStack()->property("busy").toBool(); }
    // The entry whose page the right column (or, narrow, the covering stack) shows; null for the
    // empty state.
    QObject* shownEntry() const {
        QQuickItem* page = shownPage();
        return page ? page->property("entry").value<QObject*>() : nullptr;
    }

    void resize(int width, int height) {
        view()->resize(width, height);
        QTRY_COMPARE(view()->rootObject()->width(), qreal(width));
    }

private Q_SLOTS:
    void initTestCase() {
        // The harness points every outside host at a closed loopback port: never the internet.
        QVERIFY(m_app.create({1440, 900}));

        // The overlay's host is not part of the first picture: no frame yet, no host; a toast
        // asked for before the first frame builds it at once and shows.
        QQuickItem* overlay = item(QStringLiteral("overlayHost"));
        QVERIFY(overlay);
        QVERIFY(!overlay->property("item").value<QQuickItem*>());
        auto* hud = services().get<LxHud>();
        QVERIFY(hud);
        hud->showToast(QStringLiteral("early"));
        QVERIFY(overlay->property("item").value<QQuickItem*>());
        hud->dismiss();

        QVERIFY(m_app.show(false));
        // After the first frame the host stays, with nothing to show.
        QTRY_VERIFY(overlay->property("item").value<QQuickItem*>());
        QTRY_VERIFY(!hud->toastVisible());
        QVERIFY(overlay->property("item").value<QQuickItem*>());
        QTRY_COMPARE(nav()->currentRoute(), QStringLiteral("/tabs"));
        QVERIFY(style());
    }

    void cleanupTestCase() { m_app.stop(); }

    // Wide: the frame stays at list width on the left, pages open to its right and back empties
    // the column again.
    void wideWindowOpensPagesInTheRightColumn() {
        QVERIFY(nav()->twoColumn());
        QQuickItem* frameColumn = item(QStringLiteral("frameColumn"));
        QCOMPARE(frameColumn->width(), Navigator::kColumnWidth);
        QVERIFY(frameColumn->isVisible());
        QCOMPARE(shownEntry(), nullptr);
        QVERIFY(item(QStringLiteral("emptyColumn"))->isVisible());

        QVERIFY(nav()->toNamed(QStringLiteral("/stockedit")));
        QTRY_VERIFY(settled());
        QCOMPARE(shownEntry(), nav()->top());
        QQuickItem* page = shownPage();
        QVERIFY(page->isVisible());
        QVERIFY(page->mapToScene(QPointF(0, 0)).x() >= Navigator::kColumnWidth);
        QCOMPARE(page->width(), 1440 - Navigator::kColumnWidth - 1);
        QVERIFY(frameColumn->isVisible());
        QCOMPARE(nav()->frame()->visibleFraction(), 1.0); // the list stays live beside it

        // A press on the frame that opens a page shows it instead of the open one.
        const QPoint inFrame(int(Navigator::kColumnWidth / 2), 300);
        QTest::mousePress(view(), Qt::LeftButton, {}, inFrame);
        QVERIFY(nav()->toNamed(QStringLiteral("/tradelist")));
        QTest::mouseRelease(view(), Qt::LeftButton, {}, inFrame);
        QCOMPARE(nav()->depth(), 2);
        QTRY_VERIFY(settled());
        QCOMPARE(shownEntry(), nav()->top());
        QCOMPARE(pageStack()->property("depth").toInt(), 2);

        QVERIFY(nav()->backCommand());
        QTRY_VERIFY(settled());
        QCOMPARE(shownEntry(), nullptr);
        QVERIFY(item(QStringLiteral("emptyColumn"))->isVisible());
        QCOMPARE(nav()->currentRoute(), QStringLiteral("/tabs"));
    }

    // Narrow: one stack as on a phone; a resize either way keeps the open pages, items included.
    void resizingKeepsOpenPages() {
        resize(460, 860);
        QVERIFY(!nav()->twoColumn());
        QVERIFY(!pageStack()->isVisible()); // the frame alone

        QVERIFY(nav()->toNamed(QStringLiteral("/stockedit")));
        QTRY_VERIFY(settled());
        QQuickItem* page = shownPage();
        QCOMPARE(shownEntry(), nav()->top());
        QCOMPARE(page->mapToScene(QPointF(0, 0)).x(), 0.0);
        QCOMPARE(page->width(), 460.0);
        QTRY_VERIFY(!item(QStringLiteral("frameColumn"))->isVisible());
        QCOMPARE(nav()->frame()->visibleFraction(), 0.0);

        resize(1440, 900);
        QCOMPARE(shownPage(), page); // the same page, not a rebuilt one
        QVERIFY(page->mapToScene(QPointF(0, 0)).x() >= Navigator::kColumnWidth);
        QTRY_VERIFY(item(QStringLiteral("frameColumn"))->isVisible());
        QCOMPARE(nav()->frame()->visibleFraction(), 1.0);

        resize(460, 860);
        QCOMPARE(shownPage(), page);
        QVERIFY(nav()->back());
        QTRY_VERIFY(settled());
        QTRY_VERIFY(item(QStringLiteral("frameColumn"))->isVisible());
        QVERIFY(!pageStack()->isVisible());
        resize(1440, 900);
    }

    // Text size follows the desktop and the zoom keys, never the window.
    void zoomKeysAndNotTheWindowSizeTheText() {
        QVERIFY(style()->followsDesktop());
        const qreal scale = style()->scale();
        for (const QSize size : {QSize(460, 860), QSize(1920, 1080), QSize(1440, 900)}) {
            resize(size.width(), size.height());
            QCOMPARE(style()->scale(), scale);
        }

        view()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view()));
        QTest::keyClick(view(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(style()->zoom(), 1.1);
        QCOMPARE(style()->scale(), scale * 1.1);
        QCOMPARE(services().get<GlobalService>()->zoom(), 1.1);
        QTest::keyClick(view(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(style()->zoom(), 1.25);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(view(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(style()->zoom(), 0.9);
        QTest::keyClick(view(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(style()->zoom(), 1.0);
        QCOMPARE(style()->scale(), scale);
    }

    // Last: a link or timer after the window closed must not reach its navigator or hud.
    void closedWindowLeavesNoObjectOfItBehind() {
        QVERIFY(services().get<Navigator>());
        QVERIFY(services().get<LxHud>());
        m_app.stop();
        QVERIFY(!services().get<Navigator>());
        QVERIFY(!services().get<LxHud>());
        QVERIFY(!services().get<AppStyle>());
        QVERIFY(services().get<GlobalService>()); // the app's own services stay
    }
};

QTEST_MAIN(TestMainView)
#include "tst_mainview.moc"
