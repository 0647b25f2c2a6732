#include "DesktopServices.h"

#include "common/core/GlobalService.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMimeData>
#include <QNetworkInformation>
#include <QStandardPaths>
#include <QSysInfo>

DesktopConnectivity::DesktopConnectivity(QObject* parent)
    : vantora::ConnectivityMonitor(parent) {}

// The backend (a plugin that talks to the network manager over D-Bus) is loaded when someone
// first asks or listens, not at start.
QNetworkInformation* DesktopConnectivity::info() const {
    if (m_loaded)
        return m_info;
    m_loaded = true;
    if (QNetworkInformation::loadDefaultBackend())
        m_info = QNetworkInformation::instance();
    auto* self = const_cast<DesktopConnectivity*>(this);
    if (m_info)
        connect(m_info, &QNetworkInformation::reachabilityChanged, self,
                [self] { Q_EMIT self->onlineChanged(self->isOnline()); });
    return m_info;
}

void DesktopConnectivity::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&ConnectivityMonitor::onlineChanged))
        info();
}

bool DesktopConnectivity::isOnline() const {
    // Without a backend nothing is known: assume online and let requests fail on their own.
    if (!info())
        return true;
    const auto reach = m_info->reachability();
    return reach == QNetworkInformation::Reachability::Online ||
           reach == QNetworkInformation::Reachability::Unknown;
}

QString DesktopDeviceInfo::platformName() const {
    return QSysInfo::productType();
}
QString DesktopDeviceInfo::osVersion() const {
    return QSysInfo::productVersion();
}
QString DesktopDeviceInfo::model() const {
    return QSysInfo::machineHostName();
}

bool DesktopPhotoLibrary::saveImage(const QString& imagePath) {
    const QFileInfo source(imagePath);
    if (!source.isFile())
        return false;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (dir.isEmpty())
        return false;
    dir += QStringLiteral("/vantora");
    if (!QDir().mkpath(dir))
        return false;
    QString target = QDir(dir).filePath(source.fileName());
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = QDir(dir).filePath(
            QStringLiteral("%1-%2.%3").arg(source.completeBaseName()).arg(n).arg(source.suffix()));
    return QFile::copy(imagePath, target);
}

QString DesktopPackageInfo::appName() const {
    return QCoreApplication::applicationName();
}
QString DesktopPackageInfo::version() const {
    return QCoreApplication::applicationVersion();
}
QString DesktopPackageInfo::buildNumber() const {
    // The build number is the last component of the version ("0.1.0" -> "0").
    return QCoreApplication::applicationVersion().section(QLatin1Char('.'), -1);
}

QString DesktopClipboard::html() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasHtml() ? data->html() : QString();
}
QString DesktopClipboard::plainText() const {
    return QGuiApplication::clipboard()->text();
}
QImage DesktopClipboard::image() const {
    return QGuiApplication::clipboard()->image();
}
QList<QUrl> DesktopClipboard::files() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QList<QUrl> out;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                out << url;
    return out;
}
void DesktopClipboard::setHtml(const QString& html, const QString& plainText) {
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(plainText);
    QGuiApplication::clipboard()->setMimeData(data);
}
void DesktopClipboard::setImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

QSettings* DesktopPreferences::open(QObject* parent) {
    return vantora::defaultPreferenceStore(parent);
}

bool DesktopUrlLauncher::canLaunch(const QUrl& url) const {
    return url.isValid() && !url.scheme().isEmpty();
}
bool DesktopUrlLauncher::launch(const QUrl& url) {
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

bool DesktopUrlLauncher::openLocalPage(const QString& path) {
    const QFileInfo page(path);
    // Only a page file the application wrote: an absolute path to an existing ".html" file.
    if (!page.isAbsolute() || !page.isFile() || page.suffix().compare(u"html", Qt::CaseInsensitive))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page.absoluteFilePath()));
}

bool DesktopVideoPlayer::play(const QUrl& source) {
    return source.isValid() && QDesktopServices::openUrl(source);
}

bool DesktopWebView::openUrl(const QUrl& url, const QString& title) {
    Q_UNUSED(title)
    const QString scheme = url.scheme().toLower();
    // Only web addresses: the page view never starts local programs or opens local files.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopWebView::openHtml(const QString& html, const QString& title) {
    Q_UNUSED(html)
    Q_UNUSED(title)
    // Not embedded: the link opener writes built pages into its private folder, removes them when
    // the program quits and hands them to the browser through openLocalPage().
    return false;
}
