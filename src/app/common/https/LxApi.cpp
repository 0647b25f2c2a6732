#include "common/https/LxApi.h"

#include "common/core/ServiceRegistry.h"
#include "common/https/GbkText.h"
#include "common/https/HttpGet.h"
#include "common/https/MarketLog.h"
#include "utils/hud/LxHud.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <exception>

namespace vantora {

namespace {

QString g_host; // empty: not set yet

QString defaultHost() {
    const QString fromEnv = qEnvironmentVariable("VANTORA_QUOTE_HOST");
    return fromEnv.isEmpty() ? QStringLiteral("https://qt.gtimg.cn") : fromEnv;
}

bool isAsciiDigits(QStringView text, qsizetype minLength, qsizetype maxLength) {
    if (text.size() < minLength || text.size() > maxLength)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isLettersOrDots(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.'))
            return false;
    return true;
}

// Mainland exchange of a six-digit code by its leading digits; empty when none applies.
QString mainlandPrefix(QStringView code) {
    if (code.startsWith(u'6') || code.startsWith(u'5'))
        return QStringLiteral("sh");
    if (code.startsWith(u'0') || code.startsWith(u'3') || code.startsWith(u'1'))
        return QStringLiteral("sz");
    if (code.startsWith(u"92"))
        return QStringLiteral("bj");
    return {};
}

std::optional<QString> fieldAt(const QList<QStringView>& fields, qsizetype index) {
    if (index >= fields.size())
        return std::nullopt;
    return fields.at(index).toString();
}

struct FieldIndexes {
    qsizetype peRatioTtm;
    qsizetype totalMarketCap;
    qsizetype pbRatio;
};

QString marketTypeOf(QStringView code) {
    for (const char* market : {"sh", "sz", "bj", "hk", "us"})
        if (code.startsWith(QLatin1String(market)))
            return QLatin1String(market);
    return QStringLiteral("unknown");
}

std::optional<FieldIndexes> fieldIndexesOf(const QString& marketType) {
    if (marketType == u"sh" || marketType == u"sz" || marketType == u"bj")
        return FieldIndexes{39, 45, 46};
    if (marketType == u"hk")
        return FieldIndexes{57, 45, 58};
    if (marketType == u"us")
        return FieldIndexes{39, 45, 51};
    return std::nullopt;
}

struct ParsedReply {
    std::optional<QList<StockTxModel>> quotes;
    QString error; // why there are no quotes
};

ParsedReply decodeAndParse(const QByteArray& body) {
    const std::optional<QString> text = decodeGbk(body);
    if (!text)
        return {std::nullopt, QStringLiteral("reply is not valid GBK")};
    try {
        return {LxApi::parseQuotes(*text), QString()};
    } catch (const std::exception& e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

} // namespace

LxApi::LxApi(QObject* parent)
    : QObject(parent) {}

LxApi* LxApi::instance() {
    // A registered client (a test's, say) takes precedence over the built-in one.
    if (LxApi* registered = services().get<LxApi>())
        return registered;
    static QPointer<LxApi> builtIn;
    if (!builtIn)
        builtIn = new LxApi(QCoreApplication::instance());
    return builtIn;
}

QString LxApi::host() {
    return g_host.isEmpty() ? defaultHost() : g_host;
}

void LxApi::setHost(const QString& host) {
    g_host = host;
}

QString LxApi::toServiceCode(const QString& input) {
    const QString code = input.trimmed();
    if (isAsciiDigits(code, 6, 6)) {
        const QString prefix = mainlandPrefix(code);
        if (!prefix.isEmpty())
            return prefix + code;
        // Other six-digit codes fall through and end up unprefixed.
    }
    if (isAsciiDigits(code, 1, 5))
        return QStringLiteral("hk") + code.rightJustified(5, u'0');
    // Letters-only codes are tested before the "us" prefix, so usAAPL becomes usUSAAPL.
    if (isLettersOrDots(code))
        return QStringLiteral("us") + code.toUpper();
    if (code.toLower().startsWith(u"us"))
        return QStringLiteral("us") + code.mid(2).toUpper();
    return code.toLower();
}

QUrl LxApi::buildStockUrl(const QStringList& codes) {
    QStringList serviceCodes;
    serviceCodes.reserve(codes.size());
    for (const QString& code : codes)
        serviceCodes.append(toServiceCode(code));
    return http::urlWithPath(host(), QStringLiteral("/q=") + serviceCodes.join(u','));
}

QList<StockTxModel> LxApi::parseQuotes(const QString& body) {
    static const QRegularExpression record(QStringLiteral("v_([^=]+)=\"([^\"]+)\""));
    QList<StockTxModel> quotes;
    auto it = record.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QStringView list = match.capturedView(2);
        const QList<QStringView> fields = list.split(u'~');
        if (fields.size() < 4)
            continue;
        StockTxModel quote;
        const QString code = match.captured(1);
        quote.code = code;
        quote.name = fields.at(1).toString();
        quote.marketType = marketTypeOf(code);
        quote.currentPrice = fields.at(3).toString();
        if (code.startsWith(u"hk")) {
            bool ok = false;
            const double price = fields.at(3).toDouble(&ok);
            if (ok && std::isfinite(price))
                quote.currentPrice = QString::number(price, 'f', 2);
        }
        if (const auto indexes = fieldIndexesOf(*quote.marketType)) {
            quote.peRatioTtm = formatNumber(fieldAt(fields, indexes->peRatioTtm));
            quote.totalMarketCap = formatNumber(fieldAt(fields, indexes->totalMarketCap));
            quote.pbRatio = formatNumber(fieldAt(fields, indexes->pbRatio));
        }
        quotes.append(std::move(quote));
    }
    return quotes;
}

QList<QVariantMap> LxApi::parseTencentStockData(const QString& body) {
    QList<QVariantMap> maps;
    const QList<StockTxModel> quotes = parseQuotes(body);
    maps.reserve(quotes.size());
    for (const StockTxModel& quote : quotes)
        maps.append(quote.toJson());
    return maps;
}

std::optional<QString> LxApi::formatNumber(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    if (value == std::trunc(value))
        return value == 0 ? QStringLiteral("0") : QString::number(value, 'f', 0);
    // Rounds from the exact binary value: 12.345 gives 12.35, 1.005 gives 1.00.
    return QString::number(value, 'f', 2);
}

QCoro::Task<std::optional<QList<StockTxModel>>> LxApi::requestStockData(QStringList stockCodes) {
    const QUrl url = buildStockUrl(stockCodes);
    qCDebug(lcMarket) << "quote request for" << stockCodes.size() << "codes";
    QPointer<LxApi> self(this);
    auto pending = http::get(url, m_timeout, m_manager);
    const http::GetResult reply = co_await pending;
    if (!self)
        co_return std::nullopt;
    if (!reply.ok()) {
        reportFailure(reply.error);
        co_return std::nullopt;
    }
    // Decoding and parsing thousands of quotes takes a while: off the UI thread.
    QFuture<ParsedReply> parsing = QtConcurrent::run(&decodeAndParse, reply.body);
    ParsedReply parsed = co_await parsing;
    if (!self)
        co_return std::nullopt;
    if (!parsed.quotes) {
        reportFailure(parsed.error);
        co_return std::nullopt;
    }
    co_return std::move(parsed.quotes);
}

void LxApi::reportFailure(const QString& reason) {
    qCDebug(lcMarket) << "quote request failed:" << reason;
    if (LxHud* hud = LxHud::to())
        hud->showToastSerTXError();
    Q_EMIT requestFailed(reason);
}

} // namespace vantora
