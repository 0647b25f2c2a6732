#pragma once

#include "common/https/HttpGet.h"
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
    // Base address of the quote service (scheme and host, no trailing slash). Defaults to
    // $VANTORA_QUOTE_HOST or the public service.
    static QString host();
    static void setHost(const QString& host);

    // What the user typed (600519, 700, aapl, usAAPL, hk00700…) as the service's code: mainland
    // six-digit codes get their exchange, up to five digits are a Hong Kong stock, letters are a
    // US ticker, and "us" + a ticker in capitals (usAAPL, us.INX) is that ticker.
    static QString typedCodeToServiceCode(const QString& typed);
    // What was typed into a code field as a code: white space at both ends dropped, full-width
    // letters and digits made ASCII ("６００５１９" is 600519).
    static QString typedCodeText(const QString& typed);
    // Whether a typed code (after typedCodeText) can be a code of the service at all: letters,
    // digits, "." and "-" only, starting with a letter, a digit or ".", and no longer than a real
    // code. Anything else ("abc!@#", a name, a sentence) is never sent.
    static bool canBeStockCode(const QString& code);
    // A stored code as sent to the service. Stored codes are the service's own (usAAPL, us.INX,
    // hkHSI, sh600519) and go back unchanged; only a code without a market prefix is mapped as if
    // typed.
    static QString storedCodeToServiceCode(const QString& stored);
    // host + "/q=" + the typed codes mapped to service codes, joined with ",".
    static QUrl buildStockUrl(const QStringList& typedCodes);
    // host + "/q=" + the service codes as they are, joined with ",".
    static QUrl buildServiceUrl(const QStringList& serviceCodes);

    // The longest address a quote request may have: servers refuse longer ones (414).
    static constexpr qsizetype kMaxUrlLength = 2000;
    // Batches running at once for one request.
    static constexpr int kMaxConcurrentBatches = 4;
    // Service codes cut into consecutive runs whose address stays within `maxUrlLength`; a code
    // too long even on its own gets a batch of its own.
    static QList<QStringList> batchesFor(const QStringList& serviceCodes,
                                         qsizetype maxUrlLength = kMaxUrlLength);

    struct QuoteResult {
        // One quote per reply record of a code asked for, batches in the order of the requested
        // codes.
        QList<StockTxModel> quotes;
        // Service codes of the batches that failed, in request order.
        QStringList failedCodes;
        // Why the first failed batch failed (null when none failed).
        QString error;
        // Distinct service codes asked for.
        qsizetype requestedCount = 0;
        bool complete() const { return failedCodes.isEmpty(); }
    };
    // Quotes for stored codes, in batches that keep the address short, a few at once. A failed
    // batch fails only its own codes. Duplicate codes are asked for once. Emits requestFailed
    // once when any batch failed.
    QCoro::Task<QuoteResult> requestQuotes(QStringList storedCodes);

    // Quotes for stored codes as requestQuotes fetches them. Absent only when nothing could be
    // fetched (every batch failed); otherwise the quotes that came back, in the callers' order.
    QCoro::Task<std::optional<QList<StockTxModel>>> requestStockData(QStringList stockCodes);

    // Decoded reply text in, one map per usable record out (keys of StockTxModel::toJson).
    static QList<QVariantMap> parseTencentStockData(const QString& body);
    // The same records as quotes; every field is bounded (see StockTxModel).
    static QList<StockTxModel> parseQuotes(const QString& body);

    // Whole numbers without decimals, others with exactly two (rounded); absent for anything
    // that is not a finite decimal number.
    static std::optional<QString> formatNumber(const std::optional<QString>& text);

    // Limits of each batch's GET. A real reply is about 600 bytes a code and a batch holds at
    // most a few hundred codes, so 4 MB leaves a wide margin.
    static http::Limits defaultLimits() {
        return {std::chrono::seconds(20), std::chrono::seconds(45), 4 * 1024 * 1024};
    }
    void setLimits(http::Limits limits) { m_limits = limits; }
    http::Limits limits() const { return m_limits; }
    // The whole request, all its batches together (zero: no limit). A server that stalls every
    // batch would otherwise hold a long list's refresh for many batch limits in a row.
    static constexpr std::chrono::milliseconds kDefaultRequestTimeLimit{90000};
    void setRequestTimeLimit(std::chrono::milliseconds limit) { m_requestTimeLimit = limit; }
    // A quote request that stalls this long (no connection, no new bytes) fails.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_limits.stall = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_limits.stall; }
    // nullptr uses the process-wide manager.
    void setNetworkAccessManager(QNetworkAccessManager* manager) { m_manager = manager; }

    explicit LxApi(QObject* parent = nullptr);

Q_SIGNALS:
    // A request failed in whole or in part; `reason` never contains the address.
    void requestFailed(const QString& reason);

private:
    http::Limits m_limits = defaultLimits();
    std::chrono::milliseconds m_requestTimeLimit = kDefaultRequestTimeLimit;
    QPointer<QNetworkAccessManager> m_manager;
};

} // namespace vantora
