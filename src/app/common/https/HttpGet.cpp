#include "common/https/HttpGet.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

namespace vantora::http {

namespace {
QPointer<QNetworkAccessManager> g_default;
QPointer<QNetworkAccessManager> g_installed;
} // namespace

QNetworkAccessManager* networkAccess() {
    if (g_installed)
        return g_installed;
    if (!g_default)
        g_default = new QNetworkAccessManager(QCoreApplication::instance());
    return g_default;
}

void setNetworkAccess(QNetworkAccessManager* manager) {
    g_installed = manager;
}

QUrl urlWithPath(const QString& base, const QString& path) {
    QUrl url(base);
    QString prefix = url.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    url.setPath(prefix + path, QUrl::DecodedMode);
    return url;
}

QCoro::Task<GetResult> get(QUrl url, std::chrono::milliseconds timeout,
                           QNetworkAccessManager* manager) {
    GetResult result;
    QNetworkRequest request(url);
    if (timeout.count() > 0)
        request.setTransferTimeout(int(timeout.count()));
    QNetworkAccessManager* nam = manager ? manager : networkAccess();
    QPointer<QNetworkReply> reply = nam->get(request);
    co_await reply.get();
    if (!reply) { // the manager went away with the transfer
        result.error = QStringLiteral("transfer cancelled");
        co_return result;
    }
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        if (result.error.isNull())
            result.error = QStringLiteral("network error %1").arg(int(reply->error()));
    } else if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus > 299)) {
        result.error = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    } else {
        result.body = reply->readAll();
    }
    reply->deleteLater();
    co_return result;
}

} // namespace vantora::http
