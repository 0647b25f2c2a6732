#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>

class QNetworkAccessManager;

namespace vantora::http {

// The process-wide network access manager, created on first use (UI thread) and owned by the
// application object. Tests or the host may install their own; nullptr restores the default.
QNetworkAccessManager* networkAccess();
void setNetworkAccess(QNetworkAccessManager* manager);

// `base` (scheme, host, maybe a path prefix) with `path` appended; `path` is taken as plain text,
// so "?" or "#" in it stay part of the path.
QUrl urlWithPath(const QString& base, const QString& path);

struct GetResult {
    QByteArray body;
    int httpStatus = 0;
    // Null when the transfer succeeded with a 2xx status.
    QString error;

    bool ok() const { return error.isNull(); }
};

// One GET with no extra headers. `timeout` bounds each wait for the connection or for more data
// (it restarts whenever bytes arrive); zero means no limit. Never throws.
QCoro::Task<GetResult> get(QUrl url, std::chrono::milliseconds timeout,
                           QNetworkAccessManager* manager = nullptr);

} // namespace vantora::http
