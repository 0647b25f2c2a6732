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

// What one GET may cost. A server that stalls, trickles or never stops sending must not hold a
// reader (or the memory) for ever; zero switches a limit off.
struct Limits {
    // No connection or no new byte for this long.
    std::chrono::milliseconds stall{20000};
    // The whole request, from sending to the last byte, however steadily bytes arrive.
    std::chrono::milliseconds total{60000};
    // The reply body (announced or received).
    qint64 maxBytes = 8 * 1024 * 1024;
};

// How much of a reply Qt may hold before it is read; the body is taken (and checked against the
// cap) as it arrives, so a reply never costs more than the cap and this.
inline constexpr qint64 kReadBufferBytes = 256 * 1024;

struct GetResult {
    QByteArray body;
    int httpStatus = 0;
    // Null when the transfer succeeded with a 2xx status. Never contains the address, so it can
    // be logged as it is.
    QString error;
    // The total time limit cut the request.
    bool outOfTime = false;

    bool ok() const { return error.isNull(); }
};

// One GET with no extra headers within `limits`; a reply that breaks a limit is a failure like
// any other. Never throws.
QCoro::Task<GetResult> get(QUrl url, Limits limits, QNetworkAccessManager* manager = nullptr);

} // namespace vantora::http
