/*
 * Adapts Qt's desktop facilities to the service interfaces from platform/NativeServices.h, so
 * callers work with those interfaces and not with Qt directly. Most of the classes keep no state
 * and pass each call to Qt after at most a check of its arguments. The exceptions are the
 * connectivity monitor, which caches its backend, and the dialogs, which remember a parent window.
 */
#pragma once

#include "platform/NativeServices.h"

#include <QPointer>

class QNetworkInformation;
#include <QWindow>

// The desktop's implementations of the native services (the deep-link source is SingleInstance).

class DesktopConnectivity : public vantora::ConnectivityMonitor {
    Q_OBJECT
public:
    explicit DesktopConnectivity(QObject* parent = nullptr);
    bool isOnline() const override;

protected:
    // Calls info() when a slot is connected to onlineChanged, since without the loaded backend
    // nothing would ever emit that signal.
    void connectNotify(const QMetaMethod& signal) override;

private:
    QNetworkInformation* info() const;

    // Stays null when no backend loads. Mutable because the const isOnline() may be the first
    // caller to fill it.
    mutable QNetworkInformation* m_info = nullptr;
    // Set before the load is tried, so a failed load is not repeated and reachabilityChanged is
    // connected at most once.
    mutable bool m_loaded = false;
};

class DesktopDeviceInfo : public vantora::DeviceInfo {
public:
    QString platformName() const override;
    QString osVersion() const override;
    QString model() const override;
};

// File pickers, the save panel and the share sheet open over the main window.
class DesktopDialogs : public vantora::FilePicker,
                       public vantora::FileSelector,
                       public vantora::ShareSheet {
public:
    void setParentWindow(QWindow* window) { m_window = window; }

    QCoro::Task<std::optional<QString>> pickFile(vantora::FilePickOptions options) override;
    QCoro::Task<std::optional<QString>> saveLocation(QString suggestedName, QString title) override;
    QCoro::Task<std::optional<QString>> openLocation(vantora::FilePickOptions options) override;
    QCoro::Task<void> share(vantora::ShareRequest request) override;

private:
    // Turns null by itself if the window is destroyed first, so no dangling pointer is left.
    QPointer<QWindow> m_window;
};

class DesktopPhotoLibrary : public vantora::PhotoLibrarySaver {
public:
    // Copies without overwriting: when "a.png" is taken it tries "a-1.png", then "a-2.png".
    bool saveImage(const QString& imagePath) override;
};

class DesktopPackageInfo : public vantora::PackageInfo {
public:
    QString appName() const override;
    QString version() const override;
    QString buildNumber() const override;
};

class DesktopClipboard : public vantora::RichTextClipboard {
public:
    QString html() const override;
    QString plainText() const override;
    QImage image() const override;
    QList<QUrl> files() const override;
    void setHtml(const QString& html, const QString& plainText) override;
    void setImage(const QImage& image) override;
};

class DesktopPreferences : public vantora::PreferencesStore {
public:
    QSettings* open(QObject* parent) override;
};

class DesktopUrlLauncher : public vantora::UrlLauncher {
public:
    bool canLaunch(const QUrl& url) const override;
    bool launch(const QUrl& url) override;
    bool openLocalPage(const QString& path) override;
};

class DesktopVideoPlayer : public vantora::VideoPlayer {
public:
    bool play(const QUrl& source) override;
};

// Built without an embedded browser: pages open in the default browser.
class DesktopWebView : public vantora::WebViewService {
public:
    bool embedded() const override { return false; }
    bool openUrl(const QUrl& url, const QString& title) override;
    bool openHtml(const QString& html, const QString& title) override;
};
