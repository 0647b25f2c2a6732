// The main window as the program opens it, through the real application on a 1920×1080 screen:
// a window left maximised opens maximised and stays so through the application's start, a later
// start of the program brings it to the front as it is, and its close remembers it.
#include "RealApp.h"
#include "WindowPlacement.h"

#include "routes/Navigator.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::RealApp;

class TestWindowStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<RealApp> m_app;
    WindowPlacement* m_placement = nullptr;
    // The normal geometry left before the window was maximised.
    const QRect m_normal{100, 120, 1000, 700};

    QQuickView* view() const { return m_app->view(); }
    bool maximised() const { return view()->windowStates() & Qt::WindowMaximized; }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(available().size(), QSize(1920, 1080));
        m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("window.ini")),
                                                 QSettings::IniFormat);
        WindowPlacement::store(*m_settings, {.geometry = m_normal, .maximized = true});
        m_app = std::make_unique<RealApp>();
        // As the program starts: the window placed before the application starts in it.
        QVERIFY(m_app->create({460, 860}, [this](QQuickView* window) {
            m_placement =
                new WindowPlacement(window, m_settings.get(), kFirstStartSize, {360, 560});
            m_placement->restore();
        }));
        QVERIFY(m_app->show());
        QTRY_COMPARE_WITH_TIMEOUT(RealApp::navigator()->currentRoute(), QStringLiteral("/tabs"),
                                  10000);
        QTRY_VERIFY(view()->rootObject()->property("firstFrameShown").toBool());
    }
    void cleanupTestCase() { m_app.reset(); }

    void maximisedStaysMaximised() {
        QVERIFY(maximised());
        QTRY_COMPARE(view()->frameGeometry(), available());
        QTest::qWait(200);
        QVERIFY(maximised());
        QVERIFY(RealApp::navigator()->twoColumn());
    }

    // What the running program does when a later start hands over to it.
    void laterStartRaisesItAsItIs() {
        m_placement->bringToFront();
        QVERIFY(maximised());
        QTRY_VERIFY(view()->isActive());

        view()->setWindowStates(Qt::WindowMaximized | Qt::WindowMinimized);
        QTRY_VERIFY(view()->windowStates() & Qt::WindowMinimized);
        m_placement->bringToFront();
        QCOMPARE(view()->windowStates(), Qt::WindowMaximized);
        QVERIFY(view()->isVisible());
        QTRY_COMPARE(view()->frameGeometry(), available());
    }

    void closeRemembersIt() {
        view()->close();
        QTRY_VERIFY(!view()->isVisible());
        const auto saved = WindowPlacement::load(*m_settings);
        QVERIFY(saved);
        QVERIFY(saved->maximized);
        QCOMPARE(saved->geometry, m_normal);
    }
};

// A desktop-sized screen instead of the offscreen platform's 800×600.
int main(int argc, char* argv[]) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QGuiApplication app(argc, argv);
    TestWindowStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowstart.moc"
