#pragma once

#include "model/StockTxModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

#include <QNetworkAccessManager>

namespace vantora {

// The one client of the public real-time quote service and owner of its GBK reply format.
class LxApi : public QObject {
    Q_OBJECT
public:
    // The object of the process: the registered one if any, else one created on first use that
    // lives as long as the application object.
    static LxApi* instance();

    // Base address of the quote service (scheme and host, no trailing slash). Defaults to
    // $VANTORA_QUOTE_HOST or the public service.
    static QString host();
    static void setHost(const QString& host);

    // The service's code for one user-typed or stored code (sh/sz/bj/hk/us prefixes).
    static QString toServiceCode(const QString& code);
    // host + "/q=" + the service codes joined with ",".
    static QUrl buildStockUrl(const QStringList& codes);

    // One GET for all codes. Absent when the request, the decoding or the parsing failed (the
    // user has then seen one toast); otherwise one quote per reply record, in reply order.
    QCoro::Task<std::optional<QList<StockTxModel>>> requestStockData(QStringList stockCodes);

    // Decoded reply text in, one map per usable record out (keys of StockTxModel::toJson).
    static QList<QVariantMap> parseTencentStockData(const QString& body);
    // The same records as quotes.
    static QList<StockTxModel> parseQuotes(const QString& body);

    // Whole numbers without decimals, others with exactly two (rounded); absent for anything
    // that is not a finite decimal number.
    static std::optional<QString> formatNumber(const std::optional<QString>& text);

    // A quote request that stalls this long (no connection, no new bytes) fails.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_timeout; }
    // nullptr uses the process-wide manager.
    void setNetworkAccessManager(QNetworkAccessManager* manager) { m_manager = manager; }

    explicit LxApi(QObject* parent = nullptr);

Q_SIGNALS:
    // A request failed and the server-error toast was shown.
    void requestFailed(const QString& reason);

private:
    void reportFailure(const QString& reason);

    std::chrono::milliseconds m_timeout{20000};
    QPointer<QNetworkAccessManager> m_manager;
};

} // namespace vantora
