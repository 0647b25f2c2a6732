/*
 * Asks a fund service over HTTP whether a listed fund is flagged and keeps the answer as one bool.
 * onInit follows the settings switch and starts the first check; turning the switch on starts
 * another, turning it off clears the flag. A failed request or a body that is not JSON leaves the
 * flag as it was.
 */
#include "common/services/LofService.h"

#include "common/core/GlobalService.h"
#include "common/https/HttpGet.h"
#include "common/https/MarketLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrlQuery>

namespace vantora {

namespace {

// The public LOF fund service is not fixed yet: until it is, the check stays silent unless
// $VANTORA_LOF_HOST (or setHost) names one.
constexpr auto kDefaultLofHost = "";

// Shared by all instances. Setting it to an empty string brings the environment variable back into
// effect.
QString g_host;

QUrl lofUrl(const QString& path) {
    const QString base = LofService::host();
    return base.isEmpty() ? QUrl() : http::urlWithPath(base, path);
}

} // namespace

LofService::LofService(GlobalService* settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {}

QString LofService::host() {
    if (!g_host.isEmpty())
        return g_host;
    const QString fromEnv = qEnvironmentVariable("VANTORA_LOF_HOST");
    return fromEnv.isEmpty() ? QString::fromLatin1(kDefaultLofHost) : fromEnv;
}

void LofService::setHost(const QString& host) {
    g_host = host;
}

QUrl LofService::fundsUrl() {
    QUrl url = lofUrl(QStringLiteral("/lof/api/v1/funds"));
    // The empty URL tells checkArbitrage that no host is set. Adding the query first would make it
    // non-empty and a request would go out.
    if (url.isEmpty())
        return url;
    url.setQuery(QStringLiteral("start=0&limit=100&premium_rate=5&type=1"));
    return url;
}

QUrl LofService::lofPageUrl() {
    return lofUrl(QStringLiteral("/talicai/lof/index.html"));
}

// The pointer turns null when the settings object is destroyed, and the switch then reads as off.
bool LofService::lofEnabled() const {
    const GlobalService* settings = m_settings.get();
    return settings && settings->lofEnabled();
}

void LofService::setHasArbitrage(bool value) {
    if (m_hasArbitrage == value)
        return;
    m_hasArbitrage = value;
    Q_EMIT hasArbitrageChanged();
}

void LofService::onInit() {
    if (m_settings) {
        // The returned task can be dropped: QCoro starts it at once and lets it run to its end.
        connect(m_settings, &GlobalService::lofEnabledChanged, this, [this] {
            if (lofEnabled())
                checkArbitrage();
            else
                setHasArbitrage(false);
        });
    }
    checkArbitrage();
}

// Valid JSON of another shape, such as {}, gives false and so clears the flag, unlike a body that
// cannot be parsed.
std::optional<bool> LofService::parseReply(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (!document.isObject())
        return false;
    const QJsonValue data = document.object().value(QLatin1String("data"));
    if (!data.isObject())
        return false;
    const QJsonValue funds = data.toObject().value(QLatin1String("funds"));
    if (!funds.isArray())
        return false;
    for (const QJsonValue& fund : funds.toArray()) {
        if (!fund.isObject())
            continue;
        const QJsonValue status = fund.toObject().value(QLatin1String("status"));
        // The status must be a JSON number: 1 and 1.0 match, the string "1" does not.
        if (status.isDouble() && status.toDouble() == 1)
            return true;
    }
    return false;
}

QCoro::Task<> LofService::checkArbitrage() {
    if (!lofEnabled()) {
        setHasArbitrage(false);
        Q_EMIT checkFinished();
        co_return;
    }
    const QUrl url = fundsUrl();
    if (url.isEmpty()) {
        Q_EMIT checkFinished();
        co_return;
    }
    QPointer<LofService> self(this);
    auto pending = http::get(url, m_limits, m_manager);
    const http::GetResult reply = co_await pending;
    // The service can be destroyed during the wait while this coroutine lives on, so no member may
    // be used before this check.
    if (!self)
        co_return;
    if (!reply.ok()) {
        qCDebug(lcMarket) << "LOF check failed:" << reply.error;
    } else if (const std::optional<bool> flagged = parseReply(reply.body); !flagged) {
        qCDebug(lcMarket) << "LOF reply is not JSON";
    } else if (lofEnabled()) {
        // Switched off while the request was out: the switch already cleared the flag.
        setHasArbitrage(*flagged);
    }
    Q_EMIT checkFinished();
}

} // namespace vantora
