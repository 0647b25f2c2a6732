#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QSettings;

namespace vantora {

// The desktop facilities the application calls. The host program provides one implementation of
// each and registers them before the entry runs; tests register fakes. Every call returns without
// blocking the UI thread (dialogs are awaited, never run in a nested loop by the caller).

// Links handed to the application from outside: a URL or file on the command line, or one
// forwarded from a second start of the program.
class DeepLinkSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Links that arrived before anyone listened (the command line of this start). Taking them
    // empties the list.
    virtual QStringList takePendingLinks() = 0;
Q_SIGNALS:
    void linkReceived(const QString& link);
};

class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isOnline() const = 0;
Q_SIGNALS:
    void onlineChanged(bool online);
};

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual QString platformName() const = 0; // e.g. "linux"
    virtual QString osVersion() const = 0;
    virtual QString model() const = 0;
};

struct FilePickOptions {
    QString title;
    QStringList nameFilters; // e.g. "Images (*.png *.jpg)"; empty = any file
    bool imagesOnly = false;
};

// Choosing existing files (data-source import, picture insertion).
class FilePicker {
public:
    virtual ~FilePicker() = default;
    // The chosen file's path, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> pickFile(FilePickOptions options) = 0;
};

// The system's open/save panels: where to write a file the application offers.
class FileSelector {
public:
    virtual ~FileSelector() = default;
    // The chosen target path, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> saveLocation(QString suggestedName,
                                                             QString title) = 0;
    virtual QCoro::Task<std::optional<QString>> openLocation(FilePickOptions options) = 0;
};

// Keeps a picture in the user's photo collection (on the desktop: the Pictures folder).
class PhotoLibrarySaver {
public:
    virtual ~PhotoLibrarySaver() = default;
    // False when the picture could not be kept.
    virtual bool saveImage(const QString& imagePath) = 0;
};

class PackageInfo {
public:
    virtual ~PackageInfo() = default;
    virtual QString appName() const = 0;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

// Clipboard access of the rich-text editor: HTML, pictures and files, and keeping a picture.
class RichTextClipboard {
public:
    virtual ~RichTextClipboard() = default;
    virtual QString html() const = 0;
    virtual QString plainText() const = 0;
    virtual QImage image() const = 0;
    virtual QList<QUrl> files() const = 0;
    virtual void setHtml(const QString& html, const QString& plainText) = 0;
    virtual void setImage(const QImage& image) = 0;
};

struct ShareRequest {
    QStringList files;
    QString text;
    QString subject;
    QRect anchor; // where a popover sheet points, in window coordinates; may be empty
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Returns when the sheet has been handed the request (not when the user finished with it).
    virtual QCoro::Task<void> share(ShareRequest request) = 0;
};

// The platform preference store of the global settings and the consent flag.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual QSettings* open(QObject* parent) = 0;
};

// Opens a link outside the application (the default browser, mail program, ...).
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QUrl& url) const = 0;
    virtual bool launch(const QUrl& url) = 0;
    // Shows a page the application wrote itself (an HTML file in its private folder) in the
    // default browser. A platform that cannot says false.
    virtual bool openLocalPage(const QString& path) {
        Q_UNUSED(path)
        return false;
    }
};

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    virtual bool play(const QUrl& source) = 0;
};

// The in-app web page. Where the build has no embedded browser, the page opens in the default
// browser instead and embedded() tells so.
class WebViewService {
public:
    virtual ~WebViewService() = default;
    virtual bool embedded() const = 0;
    virtual bool openUrl(const QUrl& url, const QString& title) = 0;
    virtual bool openHtml(const QString& html, const QString& title) = 0;
};

} // namespace vantora
