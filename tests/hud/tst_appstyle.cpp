/*
 * Checks how AppStyle turns its inputs into a scale, a colour scheme and rich text. The scale
 * comes from the window size at first, and after followDesktop() from the desktop's text size
 * times the zoom. followGlobalService() ties a style to a GlobalService: a zoom step reaches the
 * settings, and a theme change there reaches the style. The zoom also goes through the preferences
 * file, from which a later service and style pick it up.
 */
#include "common/core/GlobalService.h"
#include "common/styles/AppStyle.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantora;

class TestAppStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The results match the smaller of width / 375 and height / 812, held between kMinScale and
    // kMaxScale. For 1600 x 812 the ratios are about 4.27 and 1, so the scale is 1.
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
        // QCOMPARE allows doubles a small relative error, so 974.4 / 812 need not be exactly 1.2.
        QCOMPARE(style.scale(), scale);
        QCOMPARE(style.u(16), 16 * scale);
    }

    void zeroSizedWindowKeepsTheScale() {
        AppStyle style;
        // Both ratios are 2 here, so the 1.5 expected below is the capped scale. Taking 0 x 0 at
        // face value would drop it to the floor instead.
        style.setWindowSize(750, 1624);
        style.setWindowSize(0, 0); // a minimised window reports nothing useful
        QCOMPARE(style.scale(), 1.5);
    }

    // On the desktop a design unit follows the desktop's text size; the window's size does not
    // matter, only the zoom does.
    void desktopTextIgnoresTheWindow_data() {
        // The expected scale is textPixels / 14 * zoom, for example 21 / 14 * 0.5 = 0.75. Nine
        // points at 96 dpi are 9 * 96 / 72 = 12 pixels.
        QTest::addColumn<qreal>("textPixels");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<qreal>("scale");
        QTest::addRow("14 px desktop text: the design as drawn") << 14.0 << 1.0 << 1.0;
        QTest::addRow("9 pt at 96 dpi") << 12.0 << 1.0 << 12.0 / 14;
        QTest::addRow("large desktop text") << 21.0 << 1.0 << 1.5;
        QTest::addRow("zoomed in") << 14.0 << 1.25 << 1.25;
        QTest::addRow("large text zoomed out") << 21.0 << 0.5 << 0.75;
    }
    void desktopTextIgnoresTheWindow() {
        QFETCH(qreal, textPixels);
        QFETCH(qreal, zoom);
        QFETCH(qreal, scale);
        AppStyle style;
        style.setWindowSize(375, 812);
        style.followDesktop();
        style.setDesktopTextPixels(textPixels);
        style.setZoom(zoom);
        QCOMPARE(style.scale(), scale);

        // Created after the setup, so it counts just what the resizes below cause.
        QSignalSpy changed(&style, &AppStyle::scaleChanged);
        for (const QSizeF size : {QSizeF(460, 860), QSizeF(1440, 900), QSizeF(3840, 2160),
                                  QSizeF(360, 560), QSizeF(100, 200)}) {
            style.setWindowSize(size.width(), size.height());
            QCOMPARE(style.scale(), scale);
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(style.u(16), 16 * scale);
    }

    void zoomSteps_data() {
        QTest::addColumn<qreal>("start");
        QTest::addColumn<QString>("keys"); // '+' zoom in, '-' zoom out, '0' reset
        QTest::addColumn<qreal>("zoom");
        QTest::addRow("in") << 1.0 << "+" << 1.1;
        QTest::addRow("in twice") << 1.0 << "++" << 1.25;
        QTest::addRow("out") << 1.0 << "-" << 0.9;
        QTest::addRow("in, out") << 1.0 << "+-" << 1.0;
        // 1.2 is not a step itself. Its neighbours are 1.1 and 1.25, so one press lands on a step
        // instead of skipping past it.
        QTest::addRow("between steps goes to the next") << 1.2 << "+" << 1.25;
        QTest::addRow("between steps goes to the previous") << 1.2 << "-" << 1.1;
        // The first press reaches 3.0; the other two have no effect.
        QTest::addRow("stops at the largest") << 2.5 << "+++" << 3.0;
        QTest::addRow("stops at the smallest") << 0.67 << "---" << 0.5;
        QTest::addRow("reset") << 2.0 << "+0" << 1.0;
        // No key is pressed, so the clamping is done by setZoom() itself.
        QTest::addRow("out of range is clamped") << 9.0 << "" << 3.0;
    }
    void zoomSteps() {
        QFETCH(qreal, start);
        QFETCH(QString, keys);
        QFETCH(qreal, zoom);
        AppStyle style;
        style.setZoom(start);
        for (const QChar key : keys) {
            if (key == u'+')
                style.zoomIn();
            else if (key == u'-')
                style.zoomOut();
            else
                style.resetZoom();
        }
        QCOMPARE(style.zoom(), zoom);
    }

    // The zoom is a preference: it is there again after a restart.
    void zoomIsKeptAcrossARestart() {
        QTemporaryDir dir;
        QStandardPaths::setTestModeEnabled(true);
        // Has to be set before init(), so that the service uses the preferences file in this
        // directory.
        qputenv("VANTORA_CONFIG_DIR", dir.filePath("config").toUtf8());
        {
            // The inner scope ends the first service and style before the file is read, as leaving
            // the app would.
            GlobalService settings;
            settings.init();
            AppStyle style;
            style.followDesktop();
            // At 14 pixels the text factor is 1, so the scale checked further down equals the
            // zoom.
            style.setDesktopTextPixels(14);
            style.followGlobalService(&settings);
            QCOMPARE(style.zoom(), 1.0);
            style.zoomIn();
            style.zoomIn();
            // Two steps, 1.0 to 1.1 to 1.25, have reached the service without a separate call to
            // save them.
            QCOMPARE(settings.zoom(), 1.25);
        }
        QCOMPARE(QSettings(dir.filePath("config/preferences.ini"), QSettings::IniFormat)
                     .value("textZoom")
                     .toDouble(),
                 1.25);

        GlobalService settings;
        settings.init();
        QCOMPARE(settings.zoom(), 1.25);
        AppStyle style;
        style.followDesktop();
        style.setDesktopTextPixels(14);
        // The other direction: a style that starts to follow a service takes over its zoom at
        // once.
        style.followGlobalService(&settings);
        QCOMPARE(style.zoom(), 1.25);
        QCOMPARE(style.scale(), 1.25);

        // A damaged value falls back to the desktop's size instead of unreadable text.
        QSettings(dir.filePath("config/preferences.ini"), QSettings::IniFormat)
            .setValue("textZoom", 40);
        // The temporary QSettings above is destroyed at the end of its statement, which writes the
        // value out before this service reads the file.
        GlobalService damaged;
        damaged.init();
        // 40 gives 1.0, not the 3.0 that setZoom() would clamp it to: a stored value out of range
        // is dropped, not trimmed.
        QCOMPARE(damaged.zoom(), 1.0);
        // The directory is deleted when the test ends, so later tests must not be pointed at it.
        qunsetenv("VANTORA_CONFIG_DIR");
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
        // The scheme flips three times: to dark, to light, and to dark with the system. Choosing
        // System while the platform is light leaves the scheme as it is, so nothing is emitted.
        QCOMPARE(changed.count(), 3);
    }

    void followsTheGlobalSetting() {
        GlobalService settings; // not initialised: no preference store is written
        AppStyle style;
        style.setSystemDark(false);
        settings.changeThemeMode(GlobalService::ThemeMode::Dark);
        // The mode was changed before the style followed, so following has to read the current
        // value; the next change has to arrive while it is already connected.
        style.followGlobalService(&settings);
        QVERIFY(style.dark());
        settings.changeThemeMode(GlobalService::ThemeMode::Light);
        QVERIFY(!style.dark());
        settings.changeThemeMode(GlobalService::ThemeMode::System);
        style.setSystemDark(true);
        QVERIFY(style.dark());
    }

    // Views take the colours of signed figures and of condition summaries from the style.
    void signColorFollowsTheSignAndTheTheme() {
        vantora::AppStyle style;
        style.setMode(vantora::AppStyle::Mode::Light);
        QCOMPARE(style.signColor(0.01), vantora::AppStyle::redColor());
        QCOMPARE(style.signColor(-3), vantora::AppStyle::greenColor());
        // Kept for the last check: the grey differs between the themes, while the red and the
        // green are asked for without a style.
        const QColor lightGrey = style.signColor(0);
        QCOMPARE(lightGrey, style.greyColor());
        style.setMode(vantora::AppStyle::Mode::Dark);
        QCOMPARE(style.signColor(0), style.greyColor());
        QVERIFY(style.signColor(0) != lightGrey);
    }
    void conditionMarkup_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("markup");
        const QString b = QStringLiteral("<font color=\"#e53935\">B</font>");
        const QString s = QStringLiteral("<font color=\"#1e6fe0\">S</font>");
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("letters coloured") << "P:B" << false << "P:" + b;
        // Bold is put round each letter separately, not once round the whole summary.
        QTest::newRow("bold") << "BS" << true << "<b>" + b + "</b><b>" + s + "</b>";
        QTest::newRow("lines") << "B\nS" << false << b + "<br>" + s;
        // The result is rich text, so these four characters must be escaped or a view would take
        // them as markup.
        QTest::newRow("markup in the text is shown as text")
            << "<i>&\"" << false << "&lt;i&gt;&amp;&quot;";
    }
    void conditionMarkup() {
        QFETCH(QString, summary);
        QFETCH(bool, bold);
        QFETCH(QString, markup);
        QCOMPARE(vantora::AppStyle::conditionMarkup(summary, bold), markup);
    }
    void meetMarkup() {
        // The less-than sign is escaped and takes the same colour as S. The text is bold without
        // being asked for, and the shades differ from those of conditionMarkup(), so the two
        // functions are not interchangeable.
        QCOMPARE(vantora::AppStyle::meetMarkup(QStringLiteral("BS<")),
                 QStringLiteral("<b><font color=\"#ef5350\">B</font></b>"
                                "<b><font color=\"#42a5f5\">S</font></b>"
                                "<b><font color=\"#42a5f5\">&lt;</font></b>"));
    }
};

QTEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
