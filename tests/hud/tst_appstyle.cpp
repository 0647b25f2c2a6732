#include "common/core/GlobalService.h"
#include "common/styles/AppStyle.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantora;

class TestAppStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scaleFollowsWindowWithinBounds_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("scale");
        QTest::addRow("design canvas") << 375.0 << 812.0 << 1.0;
        QTest::addRow("phone-like, larger") << 450.0 << 974.4 << 1.2;
        QTest::addRow("wide desktop: height limits") << 1600.0 << 812.0 << 1.0;
        QTest::addRow("huge window: capped") << 3000.0 << 3000.0 << AppStyle::kMaxScale;
        QTest::addRow("tiny window: floored") << 100.0 << 200.0 << AppStyle::kMinScale;
    }
    void scaleFollowsWindowWithinBounds() {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(qreal, scale);
        AppStyle style;
        style.setWindowSize(width, height);
        QCOMPARE(style.scale(), scale);
        QCOMPARE(style.u(16), 16 * scale);
    }

    void zeroSizedWindowKeepsTheScale() {
        AppStyle style;
        style.setWindowSize(750, 1624);
        style.setWindowSize(0, 0); // a minimised window reports nothing useful
        QCOMPARE(style.scale(), 1.5);
    }

    void themeModeSelectsScheme() {
        AppStyle style;
        QSignalSpy changed(&style, &AppStyle::schemeChanged);
        style.setSystemDark(false);
        style.setMode(AppStyle::Mode::Dark);
        QVERIFY(style.dark());
        QCOMPARE(style.primary(), QColor(QStringLiteral("#D0BCFF")));
        QCOMPARE(style.surface(), QColor(QStringLiteral("#141218")));

        style.setMode(AppStyle::Mode::Light);
        QVERIFY(!style.dark());
        QCOMPARE(style.primary(), QColor(QStringLiteral("#6750A4")));
        QCOMPARE(style.onPrimary(), QColor(Qt::white));

        // System: follows the platform, also when it changes while the app runs.
        style.setMode(AppStyle::Mode::System);
        QVERIFY(!style.dark());
        style.setSystemDark(true);
        QVERIFY(style.dark());
        QCOMPARE(changed.count(), 3);
    }

    void followsTheGlobalSetting() {
        GlobalService settings; // not initialised: no preference store is written
        AppStyle style;
        style.setSystemDark(false);
        settings.changeThemeMode(GlobalService::ThemeMode::Dark);
        style.followGlobalService(&settings);
        QVERIFY(style.dark());
        settings.changeThemeMode(GlobalService::ThemeMode::Light);
        QVERIFY(!style.dark());
        settings.changeThemeMode(GlobalService::ThemeMode::System);
        style.setSystemDark(true);
        QVERIFY(style.dark());
    }
};

QTEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
