#include "WindowPlacement.h"

#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Where the main window opens on the screens it finds, and that it opens again as it was left.
class TestWindowPlacement : public QObject {
    Q_OBJECT

    static constexpr QSize kDefault{460, 860};
    static constexpr QSize kMinimum{360, 560};

private Q_SLOTS:
    void placesOnScreen_data() {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("saved"); // invalid: nothing saved
        QTest::addColumn<bool>("savedMaximized");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QSize>("expectedMinimum");

        // Available areas, panels taken off.
        const QRect tall(0, 0, 1920, 1160);
        const QRect laptop(0, 32, 1366, 736);   // 1366×768 with a top panel
        const QRect scaled(0, 0, 1536, 816);    // 1920×1080 at 125 %, bottom panel
        const QRect netbook(0, 0, 1024, 552);   // smaller than the minimum size
        const QRect right(1920, 0, 1280, 1024); // a second screen right of `tall`
        const QRect none;

        // First start: the default size where it fits, centred on the primary screen.
        QTest::addRow("first start, tall screen")
            << QList{tall} << none << false << QMargins() << QRect(730, 150, 460, 860) << kMinimum;
        QTest::addRow("first start, 768-px screen: shorter")
            << QList{laptop} << none << false << QMargins() << QRect(453, 32, 460, 736) << kMinimum;
        QTest::addRow("first start, 1080-px screen scaled 125%%: shorter")
            << QList{scaled} << none << false << QMargins() << QRect(538, 0, 460, 816) << kMinimum;
        QTest::addRow("first start, screen below the minimum: minimum shrinks")
            << QList{netbook} << none << false << QMargins() << QRect(282, 0, 460, 552)
            << QSize(360, 552);
        QTest::addRow("first start, title bar counted")
            << QList{laptop} << none << false << QMargins(2, 30, 2, 2) << QRect(453, 62, 460, 704)
            << kMinimum;
        QTest::addRow("first start, second screen: on the primary one")
            << QList{tall, right} << none << false << QMargins() << QRect(730, 150, 460, 860)
            << kMinimum;

        // A saved state comes back as it was, made to fit.
        QTest::addRow("saved, fits") << QList{tall} << QRect(100, 80, 600, 900) << false
                                     << QMargins() << QRect(100, 80, 600, 900) << kMinimum;
        QTest::addRow("saved on the second screen: stays there")
            << QList{tall, right} << QRect(2000, 100, 500, 800) << false << QMargins()
            << QRect(2000, 100, 500, 800) << kMinimum;
        QTest::addRow("saved on a screen now gone: pulled onto the primary")
            << QList{tall} << QRect(2500, 100, 460, 860) << false << QMargins()
            << QRect(1460, 100, 460, 860) << kMinimum;
        QTest::addRow("saved far above and left: pulled back")
            << QList{tall} << QRect(-5000, -3000, 460, 860) << false << QMargins()
            << QRect(0, 0, 460, 860) << kMinimum;
        QTest::addRow("saved half past the right edge: moved fully on")
            << QList{tall} << QRect(1700, 100, 460, 860) << false << QMargins()
            << QRect(1460, 100, 460, 860) << kMinimum;
        QTest::addRow("saved on a bigger screen than now: shrunk")
            << QList{laptop} << QRect(0, 0, 1200, 1000) << false << QMargins()
            << QRect(0, 32, 1200, 736) << kMinimum;
        QTest::addRow("saved below the minimum: grown to it")
            << QList{tall} << QRect(10, 10, 200, 200) << false << QMargins()
            << QRect(10, 10, 360, 560) << kMinimum;
        QTest::addRow("saved maximised: normal geometry kept for later")
            << QList{laptop} << QRect(40, 50, 500, 600) << true << QMargins()
            << QRect(40, 50, 500, 600) << kMinimum;
    }

    void placesOnScreen() {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, saved);
        QFETCH(bool, savedMaximized);
        QFETCH(QMargins, frame);
        QFETCH(QRect, expected);
        QFETCH(QSize, expectedMinimum);

        std::optional<SavedPlacement> state;
        if (saved.isValid())
            state = SavedPlacement{.geometry = saved, .maximized = savedMaximized};
        const Placement placement = placeWindow(screens, state, kDefault, kMinimum, frame);
        QCOMPARE(placement.geometry, expected);
        QCOMPARE(placement.maximized, savedMaximized);
        QCOMPARE(placement.minimumSize, expectedMinimum);
        // Whatever was asked, the framed window ends up inside one screen.
        bool inside = false;
        for (const QRect& area : screens)
            inside = inside || area.contains(placement.geometry.marginsAdded(frame));
        QVERIFY(inside);
    }

    // The first start opens the program's size where the screen holds it: wide enough for two
    // columns (960 logical px) on every common desktop screen, shrunk on smaller ones.
    void firstStartAtDesktopSize_data() {
        QTest::addColumn<QRect>("screen"); // available area
        QTest::addColumn<QRect>("expected");

        QTest::addRow("1920×1080, bottom panel")
            << QRect(0, 0, 1920, 1044) << QRect(360, 122, 1200, 800);
        QTest::addRow("1920×1080 at 125%%") << QRect(0, 0, 1536, 816) << QRect(168, 8, 1200, 800);
        QTest::addRow("1366×768, top panel") << QRect(0, 32, 1366, 736) << QRect(83, 32, 1200, 736);
        QTest::addRow("1280×800") << QRect(0, 0, 1280, 800) << QRect(40, 0, 1200, 800);
        QTest::addRow("1024×600: narrower, still two columns")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 600);
        QTest::addRow("800×600: one column") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    }
    void firstStartAtDesktopSize() {
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        const Placement placement =
            placeWindow({screen}, std::nullopt, kFirstStartSize, kMinimum, QMargins());
        QCOMPARE(placement.geometry, expected);
        QVERIFY(screen.contains(placement.geometry));
        QCOMPARE(placement.geometry.width() >= 960, screen.width() >= 960);
    }

    // Closing the window saves its place; the next start opens there, maximised if it was.
    void restoresWhatWasLeft_data() {
        QTest::addColumn<bool>("maximize");
        QTest::addRow("normal") << false;
        QTest::addRow("maximised") << true;
    }

    void restoresWhatWasLeft() {
        QFETCH(bool, maximize);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("preferences.ini"));
        // Inside the offscreen screen (800×600) and not the default, so a restore is visible.
        const QRect normal(50, 60, 320, 240);
        {
            QSettings settings(ini, QSettings::IniFormat);
            QQuickWindow window;
            auto* placement = new WindowPlacement(&window, &settings, {300, 400}, {100, 100});
            placement->restore();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The platform reports the change later; wait for the report, as a user would.
            QSignalSpy moved(&window, &QWindow::xChanged);
            window.setGeometry(normal);
            QTRY_VERIFY(!moved.isEmpty());
            QCOMPARE(window.geometry(), normal);
            if (maximize) {
                window.showMaximized();
                QTRY_VERIFY(window.windowStates() & Qt::WindowMaximized);
                QTRY_VERIFY(window.geometry() != normal);
            }
            window.close();
        }
        QSettings settings(ini, QSettings::IniFormat);
        const auto saved = WindowPlacement::load(settings);
        QVERIFY(saved);
        QCOMPARE(saved->geometry, normal);
        QCOMPARE(saved->maximized, maximize);

        QQuickWindow again;
        auto* placement = new WindowPlacement(&again, &settings, {300, 400}, {100, 100});
        placement->restore();
        QCOMPARE(again.geometry(), normal);
        QCOMPARE(bool(again.windowStates() & Qt::WindowMaximized), maximize);
        // Shown as the application shows it (show() would drop the maximised state).
        again.setVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(bool(again.windowStates() & Qt::WindowMaximized), maximize);
        if (!maximize)
            QCOMPARE(again.geometry(), normal);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
