#include "common/https/HttpGet.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace vantora::http {

namespace {
QPointer<QNetworkAccessManager> g_default;
QPointer<QNetworkAccessManager> g_installed;

// Why a request was cut short by us rather than by the network.
struct Cut {
    bool tooLarge = false;
    bool tooSlow = false;
};

// Qt's own error texts quote the whole address (which for quotes is every code of the request),
// so the reason is rebuilt from the error code.
QString networkError(QNetworkReply::NetworkError error) {
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(int(error));
    return key ? QStringLiteral("network error %1").arg(QLatin1String(key))
               : QStringLiteral("network error %1").arg(int(error));
}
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

QCoro::Task<GetResult> get(QUrl url, Limits limits, QNetworkAccessManager* manager) {
    GetResult result;
    QNetworkRequest request(url);
    if (limits.stall.count() > 0)
        request.setTransferTimeout(int(limits.stall.count()));
    QNetworkAccessManager* nam = manager ? manager : networkAccess();
    QPointer<QNetworkReply> reply = nam->get(request);
    auto cut = std::make_shared<Cut>();
    auto body = std::make_shared<QByteArray>();
    QNetworkReply* raw = reply.data();
    if (limits.maxBytes > 0) {
        const qint64 maxBytes = limits.maxBytes;
        // Qt reads no further from the connection than this ahead of us, and its progress signal
        // comes only every so often: the body is taken and measured on each arrival instead.
        raw->setReadBufferSize(kReadBufferBytes);
        auto tooLarge = [raw, cut, body] {
            cut->tooLarge = true;
            *body = QByteArray(); // given back now, not when the reply goes
            raw->abort();
        };
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, cut, body, maxBytes, tooLarge] {
            if (cut->tooLarge)
                return;
            body->append(raw->readAll());
            if (body->size() > maxBytes)
                tooLarge();
        });
        // `total` is the announced length when there is one: refused before it is downloaded.
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [cut, maxBytes, tooLarge](qint64, qint64 total) {
                             if (!cut->tooLarge && total > maxBytes)
                                 tooLarge();
                         });
    }
    if (limits.total.count() > 0) {
        auto* deadline = new QTimer(raw);
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::PreciseTimer); // callers may share one deadline across requests
        QObject::connect(deadline, &QTimer::timeout, raw, [raw, cut] {
            cut->tooSlow = true;
            raw->abort();
        });
        deadline->start(limits.total);
    }
    co_await reply.get();
    if (!reply) { // the manager went away with the transfer
        result.error = QStringLiteral("transfer cancelled");
        co_return result;
    }
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cut->tooLarge) {
        result.error = QStringLiteral("reply larger than %1 bytes").arg(limits.maxBytes);
    } else if (cut->tooSlow) {
        result.error = QStringLiteral("no complete reply within %1 ms").arg(limits.total.count());
        result.outOfTime = true;
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = result.httpStatus != 0
                           ? QStringLiteral("HTTP status %1").arg(result.httpStatus)
                           : networkError(reply->error());
    } else if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus > 299)) {
        result.error = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    } else {
        body->append(reply->readAll());
        result.body = std::move(*body);
    }
    reply->deleteLater();
    co_return result;
}

} // namespace vantora::http
