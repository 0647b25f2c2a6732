/*
 * Checks that user settings are read from the preference file at init(), written back when
 * changed, and mapped to a theme and a language, and that the event bus calls and drops its
 * listeners as expected. Each settings test works on a preference file in a fresh temporary
 * directory, found through an environment variable, so a stored value must be seeded before the
 * service's init() runs. The current language is shared by the whole process and is therefore
 * cleared before each test. The event bus tests use local buses and touch none of this state.
 */
#include "common/core/EventBus.h"
#include "common/core/GlobalService.h"
#include "common/langs/TranslationLibrary.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using vantora::GlobalService;
using Mode = GlobalService::ThemeMode;

class TestGlobalService : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Must name the same directory as VANTORA_CONFIG_DIR in init(), or the tests would seed and
    // inspect a file the service does not use.
    QString prefsPath() const { return m_dir->filePath("config/preferences.ini"); }

    // The settings object is local, so its destructor writes the values out before seed() returns
    // and a service started afterwards finds them.
    void seed(const QVariantMap& values) const {
        QSettings prefs(prefsPath(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            prefs.setValue(it.key(), it.value());
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before each test function and each data row. Replacing m_dir deletes the previous
    // directory, so no stored choice leaks into the next case.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("VANTORA_CONFIG_DIR", m_dir->filePath("config").toUtf8());
        // Without this, a language set by an earlier test could make a later check of
        // currentLanguage() pass by accident.
        vantora::setCurrentLanguage(QString());
    }

    // With nothing stored the theme turns from System to Dark at init(), which differs from a
    // stored but unknown theme text: themeCode() expects System for that.
    void firstStartDefaults() {
        GlobalService before;
        QCOMPARE(before.themeMode(), Mode::System); // until init has read the store

        GlobalService service;
        QCOMPARE(service.init(nullptr, QLocale(QLocale::Chinese, QLocale::China)), &service);
        QCOMPARE(service.themeMode(), Mode::Dark);
        QVERIFY(service.isDarkTheme());
        QCOMPARE(service.locale(), QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(service.localeName(), QStringLiteral("zh_CN"));
        QCOMPARE(vantora::currentLanguage(), QStringLiteral("zh_CN"));
        QCOMPARE(service.nearBSPoint(), 0.03);
        QCOMPARE(service.lofEnabled(), false);
        QCOMPARE(service.msgRedDotEnabled(), true);
        QCOMPARE(service.msgHoldFilterEnabled(), true);
    }

    void changesSurviveARestart() {
        {
            // The inner scope ends the first service before the file is read and a second service
            // starts, as a restart would.
            GlobalService service;
            service.init();
            QSignalSpy near(&service, &GlobalService::nearBSPointChanged);
            service.changeThemeMode(Mode::Light);
            service.changeLocale(QLocale(QLocale::English));
            service.changeNearBSPoint(0.15);
            service.changeLofEnabled(true);
            service.changeMsgRedDotEnabled(false);
            service.changeMsgHoldFilterEnabled(false);
            // One change must give exactly one signal, so listeners don't refresh twice.
            QCOMPARE(near.count(), 1);
            QCOMPARE(service.nearBSPoint(), 0.15);
            // A chosen language is the bare code, without a country.
            QCOMPARE(service.localeName(), QStringLiteral("en"));
            QCOMPARE(vantora::currentLanguage(), QStringLiteral("en"));
        }
        QSettings stored(prefsPath(), QSettings::IniFormat);
        QCOMPARE(stored.value("languageCodeKey").toString(), QStringLiteral("en"));
        QCOMPARE(stored.value("themeCodeKey").toString(), QStringLiteral("light"));

        GlobalService again;
        again.init();
        QCOMPARE(again.themeMode(), Mode::Light);
        QVERIFY(!again.isDarkTheme());
        // Only the bare code "en" was stored; reading it back selects the full locale en_US, so
        // the name differs from the one seen right after the change.
        QCOMPARE(again.localeName(), QStringLiteral("en_US"));
        QCOMPARE(again.nearBSPoint(), 0.15);
        QCOMPARE(again.lofEnabled(), true);
        QCOMPARE(again.msgRedDotEnabled(), false);
        QCOMPARE(again.msgHoldFilterEnabled(), false);
    }

    void languageCode_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("localeName");

        // On a Chinese desktop (see languageCode()).
        QTest::addRow("empty text: no choice, the desktop's") << QVariant("") << "zh_CN";
        QTest::addRow("zh") << QVariant("zh") << "zh_CN";
        QTest::addRow("en selects en_US") << QVariant("en") << "en_US";
        // The expected name comes from the machine running the test, not from the Chinese locale
        // passed to init(), so the result depends on the environment but the comparison holds on
        // each machine.
        QTest::addRow("unknown keeps the platform's") << QVariant("fr") << QLocale::system().name();
        QTest::addRow("a full locale name is not a language code")
            << QVariant("en_US") << QLocale::system().name();
    }

    void languageCode() {
        QFETCH(QVariant, stored);
        QFETCH(QString, localeName);
        // Stores the key even when the value is empty text, unlike desktopLanguageAtFirstStart(),
        // which leaves it absent; both must count as no choice.
        seed({{"languageCodeKey", stored}});
        GlobalService service;
        service.init(nullptr, QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(service.localeName(), localeName);
        QCOMPARE(vantora::currentLanguage(), localeName);
    }

    // Until the user chooses, the app speaks the desktop's language: Chinese for any Chinese
    // locale, English for every other; a stored choice wins, and following is not a choice.
    void desktopLanguageAtFirstStart_data() {
        QTest::addColumn<QString>("desktop"); // as LANG names it
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("localeName");

        QTest::addRow("en_US") << "en_US.UTF-8"
                               << ""
                               << "en_US";
        QTest::addRow("zh_CN") << "zh_CN.UTF-8"
                               << ""
                               << "zh_CN";
        // Traditional Chinese desktops get zh_CN as well: the language decides, not the country.
        QTest::addRow("zh_TW") << "zh_TW.UTF-8"
                               << ""
                               << "zh_CN";
        QTest::addRow("zh_HK") << "zh_HK"
                               << ""
                               << "zh_CN";
        QTest::addRow("de_DE") << "de_DE.UTF-8"
                               << ""
                               << "en_US";
        // The C locale names no language, so it falls to English like any other desktop that is
        // not Chinese.
        QTest::addRow("C") << "C"
                           << ""
                           << "en_US";
        QTest::addRow("C.UTF-8") << "C.UTF-8"
                                 << ""
                                 << "en_US";
        QTest::addRow("en_US, Chinese chosen") << "en_US.UTF-8"
                                               << "zh"
                                               << "zh_CN";
        QTest::addRow("zh_CN, English chosen") << "zh_CN.UTF-8"
                                               << "en"
                                               << "en_US";
    }
    void desktopLanguageAtFirstStart() {
        QFETCH(QString, desktop);
        QFETCH(QString, stored);
        QFETCH(QString, localeName);
        if (!stored.isEmpty())
            seed({{"languageCodeKey", stored}});
        GlobalService service;
        service.init(nullptr, QLocale(desktop));
        QCOMPARE(service.localeName(), localeName);
        QCOMPARE(vantora::currentLanguage(), localeName);
        // The code is the first two letters of the locale name: "zh_CN" gives "zh".
        QCOMPARE(service.languageCode(), localeName.left(2));
        QSettings prefs(prefsPath(), QSettings::IniFormat);
        // With no choice stored this must still read as empty: writing the desktop's language back
        // would freeze it and stop the app from following a later change of the desktop.
        QCOMPARE(prefs.value("languageCodeKey").toString(), stored);
    }

    void themeCode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Mode>("mode");

        QTest::addRow("system") << "system" << Mode::System;
        QTest::addRow("light") << "light" << Mode::Light;
        QTest::addRow("dark") << "dark" << Mode::Dark;
        // The match is case sensitive, so "Dark" is not "dark" and counts as unknown.
        QTest::addRow("unknown text follows the system") << "Dark" << Mode::System;
        QTest::addRow("empty text follows the system") << "" << Mode::System;
    }

    void themeCode() {
        QFETCH(QString, stored);
        QFETCH(Mode, mode);
        seed({{"themeCodeKey", stored}});
        GlobalService service;
        service.init();
        QCOMPARE(service.themeMode(), mode);
        // For unknown text the service reports the code of the mode it fell back to, not the
        // stored text.
        QCOMPARE(service.themeModeCode(), vantora::themeModeToCode(mode));
    }

    void systemThemeFollowsThePlatformBrightness() {
        seed({{"themeCodeKey", "system"}});
        GlobalService service;
        service.init();
        // The palette belongs to the whole application, so it is kept here and put back at the end
        // for the tests that follow.
        const QPalette original = QGuiApplication::palette();
        QSignalSpy changed(&service, &GlobalService::themeModeChanged);

        QPalette dark = original;
        // The window colour stands for the platform's brightness: nearly black here, nearly white
        // further down, with the other colours left as they were.
        dark.setColor(QPalette::Window, QColor(20, 20, 24));
        QGuiApplication::setPalette(dark);
        // Runs the event loop until the signal comes, since the palette change may reach the
        // service only through an event.
        QTRY_VERIFY(changed.count() > 0);
        QVERIFY(service.isDarkTheme());

        QPalette light = original;
        light.setColor(QPalette::Window, QColor(250, 250, 250));
        QGuiApplication::setPalette(light);
        QVERIFY(!service.isDarkTheme());
        QGuiApplication::setPalette(original);
    }

    void eventBusCallsTheLatestListenerFirst() {
        vantora::EventBus bus;
        QObject owner;
        QStringList calls;
        bus.on("e", &owner, [&](const QString& arg) { calls << "first:" + arg; });
        // Adds a listener while the bus is calling listeners. The new one must not join the round
        // in progress, and the change must not upset the iteration.
        bus.on("e", &owner, [&](const QString& arg) {
            calls << "second:" + arg;
            bus.on("e", &owner, [&](const QString&) { calls << "added later"; });
        });
        bus.on("other", &owner, [&](const QString&) { calls << "other"; });
        bus.emit("e");
        // Emitting without an argument passes empty text, hence nothing after the colons.
        QCOMPARE(calls, (QStringList{"second:", "first:"}));
        bus.emit("nobody listens"); // nothing happens
        calls.clear();
        bus.emit("e");
        // The listener added during the first round is now the latest, so it comes first. Only the
        // first entry is checked because the second listener registers yet another one on each
        // call.
        QCOMPARE(calls.first(), QStringLiteral("added later"));
    }

    void eventBusSubscriptionsEndWithTheirOwner() {
        vantora::EventBus bus;
        QObject stays;
        int calls = 0;
        bus.on("e", &stays, [&](const QString&) { ++calls; });
        {
            // Destroyed at the end of this scope, which must remove its listeners for both events
            // without an explicit call.
            QObject leaves;
            bus.on("e", &leaves, [&](const QString&) { ++calls; });
            bus.on("f", &leaves, [&](const QString&) { ++calls; });
            QCOMPARE(bus.listenerCount("e"), 2);
        }
        QCOMPARE(bus.listenerCount("e"), 1);
        QCOMPARE(bus.listenerCount("f"), 0);
        bus.emit("e");
        bus.emit("f");
        // Only the listener owned by stays is left, and it hears "e" once; "f" reaches nobody.
        QCOMPARE(calls, 1);
    }
};

// Needs a GUI application object, unlike the guiless tests, because the palette is read and set
// through QGuiApplication.
QTEST_MAIN(TestGlobalService)
#include "tst_globalservice.moc"
