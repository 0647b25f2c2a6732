#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

class QSettings;

namespace vantora {

// Owner of the user's global settings. Each is read from the preference store at start-up and
// written back at once when changed.
class GlobalService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString themeMode READ themeModeCode NOTIFY themeModeChanged)
    Q_PROPERTY(bool darkTheme READ isDarkTheme NOTIFY themeModeChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY localeChanged)
    Q_PROPERTY(double nearBSPoint READ nearBSPoint NOTIFY nearBSPointChanged)
    Q_PROPERTY(bool lofEnabled READ lofEnabled NOTIFY lofEnabledChanged)
    Q_PROPERTY(bool msgRedDotEnabled READ msgRedDotEnabled NOTIFY msgRedDotEnabledChanged)
    Q_PROPERTY(
        bool msgHoldFilterEnabled READ msgHoldFilterEnabled NOTIFY msgHoldFilterEnabledChanged)
    // The user's text zoom on top of the desktop's font size (1 = as the desktop says).
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
public:
    enum class ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)

    explicit GlobalService(QObject* parent = nullptr);

    // Reads every setting with its default from `prefs` (the platform's store, taken over), or
    // from the default file when none is given. Until the user chooses a language the desktop's
    // (`desktop`, see desktopLanguageCode) is used, and not stored.
    GlobalService* init(QSettings* prefs = nullptr, const QLocale& desktop = QLocale::system());

    ThemeMode themeMode() const;
    QString themeModeCode() const;
    bool isDarkTheme() const;
    QLocale locale() const;
    // "zh_CN" or "en_US" after start-up, the bare language code ("zh", "en") after a change.
    QString localeName() const;
    QString languageCode() const;
    double nearBSPoint() const;
    bool lofEnabled() const;
    bool msgRedDotEnabled() const;
    bool msgHoldFilterEnabled() const;
    double zoom() const;

    Q_INVOKABLE void changeThemeMode(vantora::GlobalService::ThemeMode mode);
    Q_INVOKABLE void changeLocale(const QLocale& locale);
    Q_INVOKABLE void changeNearBSPoint(double value);
    Q_INVOKABLE void changeLofEnabled(bool value);
    Q_INVOKABLE void changeMsgRedDotEnabled(bool value);
    Q_INVOKABLE void changeMsgHoldFilterEnabled(bool value);
    // Out-of-range values are clamped to [kMinZoom, kMaxZoom].
    Q_INVOKABLE void changeZoom(double value);

    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 3.0;

Q_SIGNALS:
    void themeModeChanged();
    void localeChanged();
    void nearBSPointChanged();
    void lofEnabledChanged();
    void msgRedDotEnabledChanged();
    void msgHoldFilterEnabledChanged();
    void zoomChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initLocale(const QLocale& desktop);
    void initTheme();

    QSettings* m_prefs = nullptr;
    ThemeMode m_themeMode = ThemeMode::System;
    QLocale m_locale = QLocale::system();
    QString m_localeName = QLocale::system().name();
    double m_nearBSPoint = 0.03;
    bool m_lofEnabled = false;
    bool m_msgRedDotEnabled = true;
    bool m_msgHoldFilterEnabled = true;
    double m_zoom = 1;
};

// Code stored under "themeCodeKey" for a mode, and the mode a stored code selects (System for any
// unknown text).
QString themeModeToCode(GlobalService::ThemeMode mode);
GlobalService::ThemeMode themeModeFromCode(const QString& code);

// The language the app speaks on a desktop set to `desktop` while the user has chosen none: "zh"
// for any Chinese locale (mainland, Taiwan, Hong Kong, ...), else "en".
QString desktopLanguageCode(const QLocale& desktop);

// Whether the desktop currently draws dark windows (judged from the application palette).
bool platformPrefersDark();

// The default preference store: an INI file under the XDG config dir, or $VANTORA_CONFIG_DIR.
QSettings* defaultPreferenceStore(QObject* parent);

} // namespace vantora
