/*
 * Starts the built program as a child process and judges it by its exit, its standard error and
 * the picture it writes. Each test makes a temporary folder, may store preferences in it, and
 * passes it to runVantora, which points the program's data, config and cache paths there and
 * returns a Run once the program has ended or been killed.
 */
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program offscreen with its own folders.
class TestSmoke : public QObject {
    Q_OBJECT

    struct Run {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QByteArray errors;
    };

    static Run runVantora(const QTemporaryDir& dir, const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VANTORA_DATA_DIR", dir.filePath("data"));
        env.insert("VANTORA_CONFIG_DIR", dir.filePath("config"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("xdg-config"));
        env.insert("XDG_DATA_HOME", dir.filePath("xdg-data"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VANTORA_BINARY_DIR "/vantora"), args);
        Run run;
        // After two minutes the program is killed; the second wait lets QProcess record that end,
        // which then shows as CrashExit in the Run.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = process.exitCode();
        run.status = process.exitStatus();
        run.errors = process.readAllStandardError();
        return run;
    }

private Q_SLOTS:
    void firstFrameOfTheFirstRoute_data() {
        QTest::addColumn<QVariantMap>("preferences");
        QTest::addRow("first start") << QVariantMap{};
        QTest::addRow("english, light")
            << QVariantMap{{"languageCodeKey", "en"}, {"themeCodeKey", "light"}};
        QTest::addRow("system theme") << QVariantMap{{"themeCodeKey", "system"}};
    }

    void firstFrameOfTheFirstRoute() {
        QFETCH(QVariantMap, preferences);
        QTemporaryDir dir;
        {
            // The inner scope matters: the QSettings destructor writes the file, so the values are
            // on disk before the program starts. The path matches the VANTORA_CONFIG_DIR set in
            // runVantora.
            QSettings prefs(dir.filePath("config/preferences.ini"), QSettings::IniFormat);
            for (auto it = preferences.cbegin(); it != preferences.cend(); ++it)
                prefs.setValue(it.key(), it.value());
        }
        const Run run = runVantora(dir, {"--self-test"});
        // Printed before the comparisons, since a failing QCOMPARE leaves the test at once and the
        // program's messages would be lost.
        if (run.exitCode != 0 || run.status != QProcess::NormalExit)
            qWarning().noquote() << run.errors;
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        // The QML of the first screen loads without errors or binding warnings.
        QVERIFY2(!run.errors.contains("qrc:/"), run.errors.constData());
    }

    void screenshotOfTheFirstFrame() {
        QTemporaryDir dir;
        const QString png = dir.filePath("frame.png");
        const Run run = runVantora(dir, {"--screenshot", png});
        QCOMPARE(run.exitCode, 0);
        // QImage is null for a missing file as well as for one it cannot decode, so this also
        // proves that the picture was written.
        QImage image(png);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 360 && image.height() >= 560);
    }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
