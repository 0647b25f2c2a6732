/*
 * Keeps the user's settings in memory on top of a QSettings store. init() settles on a store,
 * reads the values with their fallbacks and emits the change signals, so objects already connected
 * pick up what was loaded. The change methods set the member before they emit, so a slot that
 * calls the getter sees the new value, and they write to the store after that. Before init() there
 * is no store, and a change lives in memory only.
 */
#include "common/core/GlobalService.h"

#include "common/langs/TranslationLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace vantora {

namespace {

// Keys in the store. Renaming one leaves the user's saved value unread, and the setting falls back
// to its default.
constexpr auto kThemeKey = "themeCodeKey";
constexpr auto kLanguageKey = "languageCodeKey";
constexpr auto kNearKey = "nearBSPoint";
constexpr auto kLofKey = "lofEnabled";
constexpr auto kRedDotKey = "msgRedDotEnabled";
constexpr auto kHoldFilterKey = "msgHoldFilterEnabled";
constexpr auto kZoomKey = "textZoom";

// The languages the app speaks at start-up, in order of preference.
const QList<QLocale>& supportedLocales() {
    static const QList<QLocale> locales{QLocale(QLocale::Chinese, QLocale::China),
                                        QLocale(QLocale::English, QLocale::UnitedStates)};
    return locales;
}

double readReal(QSettings* prefs, const char* key, double fallback) {
    bool ok = false;
    const double value = prefs->value(QLatin1String(key)).toDouble(&ok);
    return ok ? value : fallback;
}

// Compares text because an INI file gives booleans back as strings. Only the exact words "true"
// and "false" count: "1" or "yes" yields the fallback.
bool readBool(QSettings* prefs, const char* key, bool fallback) {
    const QVariant value = prefs->value(QLatin1String(key));
    if (!value.isValid())
        return fallback;
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

} // namespace

QString themeModeToCode(GlobalService::ThemeMode mode) {
    switch (mode) {
    case GlobalService::ThemeMode::Light:
        return QStringLiteral("light");
    case GlobalService::ThemeMode::Dark:
        return QStringLiteral("dark");
    case GlobalService::ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

GlobalService::ThemeMode themeModeFromCode(const QString& code) {
    if (code == QLatin1String("light"))
        return GlobalService::ThemeMode::Light;
    if (code == QLatin1String("dark"))
        return GlobalService::ThemeMode::Dark;
    return GlobalService::ThemeMode::System;
}

QString desktopLanguageCode(const QLocale& desktop) {
    return desktop.language() == QLocale::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

bool platformPrefersDark() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // lightness() runs from 0 to 255, so 128 splits it in half: a window colour of #202020 gives
    // 32 and counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QSettings* defaultPreferenceStore(QObject* parent) {
    QString dir = qEnvironmentVariable("VANTORA_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
              QStringLiteral("/vantora");
    QDir().mkpath(dir);
    return new QSettings(QDir(dir).filePath(QStringLiteral("preferences.ini")),
                         QSettings::IniFormat, parent);
}

// Needs the application object to exist already; otherwise no filter is installed and palette
// changes go unnoticed.
GlobalService::GlobalService(QObject* parent)
    : QObject(parent) {
    // A theme that follows the system must redraw when the desktop switches between light and dark.
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

GlobalService* GlobalService::init(QSettings* prefs, const QLocale& desktop) {
    // The first store wins: one passed in when a store is already set is ignored and keeps its
    // parent.
    if (prefs && !m_prefs) {
        prefs->setParent(this);
        m_prefs = prefs;
    }
    if (!m_prefs)
        m_prefs = defaultPreferenceStore(this);
    initLocale(desktop);
    initTheme();
    m_nearBSPoint = readReal(m_prefs, kNearKey, 0.03);
    m_lofEnabled = readBool(m_prefs, kLofKey, false);
    m_msgRedDotEnabled = readBool(m_prefs, kRedDotKey, true);
    m_msgHoldFilterEnabled = readBool(m_prefs, kHoldFilterKey, true);
    // A hand-edited or damaged value must not leave the text unreadably small or huge.
    const double zoom = readReal(m_prefs, kZoomKey, 1);
    // Out of range means 1 here, not the nearest limit: a stored 0.2 loads as 1, while
    // changeZoom(0.2) gives 0.5. A stored "nan" fails the comparison and loads as 1 too.
    m_zoom = zoom >= kMinZoom && zoom <= kMaxZoom ? zoom : 1;
    // These go out once all five values are set, so a slot for one can read the others. The locale
    // and theme signals were emitted earlier, by their own steps.
    Q_EMIT nearBSPointChanged();
    Q_EMIT lofEnabledChanged();
    Q_EMIT msgRedDotEnabledChanged();
    Q_EMIT msgHoldFilterEnabledChanged();
    Q_EMIT zoomChanged();
    return this;
}

void GlobalService::initLocale(const QLocale& desktop) {
    QString code = m_prefs->value(QLatin1String(kLanguageKey)).toString();
    if (code.isEmpty())
        code = desktopLanguageCode(desktop);
    // An en_GB desktop gives "en", which selects en_US. A stored code that matches neither entry
    // leaves m_locale and m_localeName as they were.
    for (const QLocale& candidate : supportedLocales()) {
        if (QLocale::languageToCode(candidate.language()) == code) {
            m_locale = candidate;
            m_localeName = candidate.name();
            break;
        }
    }
    setCurrentLanguage(m_localeName);
    Q_EMIT localeChanged();
}

void GlobalService::initTheme() {
    const QVariant stored = m_prefs->value(QLatin1String(kThemeKey));
    // No stored value means dark, but unknown stored text means System, because
    // themeModeFromCode() ends there.
    m_themeMode = themeModeFromCode(stored.isValid() ? stored.toString() : QStringLiteral("dark"));
    Q_EMIT themeModeChanged();
}

GlobalService::ThemeMode GlobalService::themeMode() const {
    return m_themeMode;
}
QString GlobalService::themeModeCode() const {
    return themeModeToCode(m_themeMode);
}

bool GlobalService::isDarkTheme() const {
    switch (m_themeMode) {
    case ThemeMode::Dark:
        return true;
    case ThemeMode::Light:
        return false;
    case ThemeMode::System:
        break;
    }
    // Asked again on every call instead of cached, so the answer is current when eventFilter()
    // emits themeModeChanged().
    return platformPrefersDark();
}

QLocale GlobalService::locale() const {
    return m_locale;
}
QString GlobalService::localeName() const {
    return m_localeName;
}
QString GlobalService::languageCode() const {
    return QLocale::languageToCode(m_locale.language());
}
double GlobalService::nearBSPoint() const {
    return m_nearBSPoint;
}
bool GlobalService::lofEnabled() const {
    return m_lofEnabled;
}
bool GlobalService::msgRedDotEnabled() const {
    return m_msgRedDotEnabled;
}
bool GlobalService::msgHoldFilterEnabled() const {
    return m_msgHoldFilterEnabled;
}
double GlobalService::zoom() const {
    return m_zoom;
}

void GlobalService::changeThemeMode(ThemeMode mode) {
    m_themeMode = mode;
    Q_EMIT themeModeChanged(); // the window switches its theme from this signal
    if (m_prefs)
        m_prefs->setValue(QLatin1String(kThemeKey), themeModeToCode(mode));
}

// Takes any locale, unlike start-up, but stores only the language: zh_TW is saved as "zh" and
// comes back as zh_CN at the next start.
void GlobalService::changeLocale(const QLocale& locale) {
    const QString code = QLocale::languageToCode(locale.language());
    m_locale = locale;
    m_localeName = code;
    Q_EMIT localeChanged();
    if (m_prefs)
        m_prefs->setValue(QLatin1String(kLanguageKey), code);
    setCurrentLanguage(code);
}

void GlobalService::changeNearBSPoint(double value) {
    m_nearBSPoint = value;
    Q_EMIT nearBSPointChanged();
    if (m_prefs)
        m_prefs->setValue(QLatin1String(kNearKey), value);
}

void GlobalService::changeLofEnabled(bool value) {
    m_lofEnabled = value;
    Q_EMIT lofEnabledChanged();
    if (m_prefs)
        m_prefs->setValue(QLatin1String(kLofKey), value);
}

void GlobalService::changeMsgRedDotEnabled(bool value) {
    m_msgRedDotEnabled = value;
    Q_EMIT msgRedDotEnabledChanged();
    if (m_prefs)
        m_prefs->setValue(QLatin1String(kRedDotKey), value);
}

void GlobalService::changeMsgHoldFilterEnabled(bool value) {
    m_msgHoldFilterEnabled = value;
    Q_EMIT msgHoldFilterEnabledChanged();
    if (m_prefs)
        m_prefs->setValue(QLatin1String(kHoldFilterKey), value);
}

void GlobalService::changeZoom(double value) {
    // Clamping comes before the comparison, so at 3.0 a request for 3.5 becomes 3.0 and ends below
    // without a signal or a write.
    value = std::clamp(value, kMinZoom, kMaxZoom);
    if (qFuzzyCompare(value, m_zoom))
        return;
    m_zoom = value;
    Q_EMIT zoomChanged();
    if (m_prefs)
        m_prefs->setValue(QLatin1String(kZoomKey), value);
}

bool GlobalService::eventFilter(QObject* watched, QEvent* event) {
    // Light and Dark do not depend on the palette, so only System has to announce the change.
    if (event->type() == QEvent::ApplicationPaletteChange &&
        watched == QCoreApplication::instance() && m_themeMode == ThemeMode::System)
        Q_EMIT themeModeChanged();
    return QObject::eventFilter(watched, event);
}

} // namespace vantora
