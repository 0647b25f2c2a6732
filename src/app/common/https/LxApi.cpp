#include "common/https/LxApi.h"

#include "common/https/GbkText.h"
#include "common/https/HttpGet.h"
#include "common/https/MarketLog.h"

#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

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

// `text` cut to at most `limit` UTF-16 units, never between the halves of a surrogate pair.
QString boundedText(QStringView text, qsizetype limit) {
    if (text.size() <= limit)
        return text.toString();
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end).toString();
}

// A number longer than any real one is not taken at all: a cut number would be a wrong one.
std::optional<QString> boundedNumber(std::optional<QString> text) {
    if (text && text->size() > quotelimits::kMaxNumberLength)
        return std::nullopt;
    return text;
}

// Length of a code inside the request's address; errs on the long side.
qsizetype encodedLength(const QString& code) {
    return QUrl::toPercentEncoding(code, "!$&'()*+,;=:@/").size();
}

// Up to this many codes are turned into addresses, and their quotes joined, on the calling
// thread.
constexpr qsizetype kPrepareInPlace = 1000;

// One quote request cut into batches, shared by the workers that run them.
struct BatchRun {
    struct Outcome {
        QList<StockTxModel> quotes;
        QString error; // null: the batch succeeded
    };
    qsizetype requested = 0; // distinct codes asked for
    QList<QStringList> batches;
    QList<QUrl> urls;
    std::vector<Outcome> outcomes;
    qsizetype next = 0;
    http::Limits limits;
    // The whole request's end: a batch still waiting then is not sent, one running is cut.
    QDeadlineTimer deadline;
    bool expired = false;
    QPointer<QNetworkAccessManager> manager;
};

// Takes the next batch not yet started until none is left; a few of these run side by side.
QCoro::Task<void> runBatches(std::shared_ptr<BatchRun> run) {
    while (run->next < run->batches.size()) {
        const qsizetype index = run->next++;
        http::Limits limits = run->limits;
        bool requestLimit = false; // this batch ends at the request's deadline
        if (!run->deadline.isForever()) {
            const std::chrono::milliseconds left(run->deadline.remainingTime());
            if (run->expired || left.count() <= 0) {
                run->outcomes[size_t(index)].error = QStringLiteral("request out of time");
                continue;
            }
            if (limits.total.count() <= 0 || left < limits.total) {
                limits.total = left;
                requestLimit = true;
            }
        }
        auto pending = http::get(run->urls.at(index), limits, run->manager);
        const http::GetResult reply = co_await pending;
        if (reply.outOfTime && requestLimit)
            run->expired = true;
        if (!reply.ok()) {
            run->outcomes[size_t(index)].error = reply.error;
            continue;
        }
        // Decoding and parsing a few hundred quotes takes a while: off the UI thread.
        // The reply comes back behind a pointer: the future keeps its own copy of what it hands
        // over, and quotes shared with that copy were copied one by one when the replies were
        // joined (most of the UI thread's share of a large refresh).
        // A record is taken only for a code this batch asked for: one coded for another stock
        // would otherwise be applied to that stock (or, by a caller taking the first record, to
        // the one asked for).
        QFuture<std::shared_ptr<ParsedReply>> parsing = QtConcurrent::run(
            [](const QByteArray& body, const QStringList& asked) {
                auto parsed = std::make_shared<ParsedReply>(decodeAndParse(body));
                if (parsed->quotes) {
                    const QSet<QString> codes(asked.cbegin(), asked.cend());
                    parsed->quotes->removeIf([&codes](const StockTxModel& quote) {
                        return !quote.code || !codes.contains(*quote.code);
                    });
                }
                return parsed;
            },
            reply.body, run->batches.at(index));
        const std::shared_ptr<ParsedReply> parsed = co_await parsing;
        if (parsed->quotes)
            run->outcomes[size_t(index)].quotes = std::move(*parsed->quotes);
        else
            run->outcomes[size_t(index)].error = parsed->error;
    }
}

// The batches' quotes in batch order (batches hold consecutive codes, so this is the callers'
// order), and the codes and first reason of the batches that failed.
void joinOutcomes(BatchRun& run, LxApi::QuoteResult& result) {
    // Room for all of them first: growing the list batch by batch moved every quote again each
    // time (150 ms at 20,000 codes).
    qsizetype total = 0;
    for (const BatchRun::Outcome& outcome : run.outcomes)
        total += outcome.quotes.size();
    result.quotes.reserve(total);
    for (qsizetype i = 0; i < run.batches.size(); ++i) {
        BatchRun::Outcome& outcome = run.outcomes[size_t(i)];
        if (outcome.error.isNull()) {
            result.quotes.append(std::move(outcome.quotes));
            outcome.quotes = {};
            continue;
        }
        qCDebug(lcMarket).nospace()
            << "quote batch " << i + 1 << " of " << run.batches.size() << " ("
            << run.batches.at(i).size() << " codes) failed: " << outcome.error;
        result.failedCodes.append(run.batches.at(i));
        if (result.error.isNull())
            result.error = outcome.error;
    }
}

} // namespace

LxApi::LxApi(QObject* parent)
    : QObject(parent) {}

QString LxApi::host() {
    return g_host.isEmpty() ? defaultHost() : g_host;
}

void LxApi::setHost(const QString& host) {
    g_host = host;
}

QString LxApi::typedCodeToServiceCode(const QString& typed) {
    const QString code = typed.trimmed();
    if (isAsciiDigits(code, 6, 6)) {
        const QString prefix = mainlandPrefix(code);
        if (!prefix.isEmpty())
            return prefix + code;
        // Other six-digit codes fall through and end up unprefixed.
    }
    if (isAsciiDigits(code, 1, 5))
        return QStringLiteral("hk") + code.rightJustified(5, u'0');
    // A US code as the service writes it ("us" + the ticker in capitals: usAAPL, us.INX) means
    // that ticker. Tested before the letters rule, which would take "us" for part of the ticker;
    // a ticker typed in lower case (usb) stays a ticker.
    if (code.size() > 2 && code.startsWith(u"us")) {
        const QChar first = code.at(2);
        if ((first >= u'A' && first <= u'Z') || first == u'.')
            return QStringLiteral("us") + code.mid(2).toUpper();
    }
    if (isLettersOrDots(code))
        return QStringLiteral("us") + code.toUpper();
    if (code.toLower().startsWith(u"us"))
        return QStringLiteral("us") + code.mid(2).toUpper();
    return code.toLower();
}

QString LxApi::typedCodeText(const QString& typed) {
    QString out = typed.trimmed();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) // full-width ASCII forms
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3002) // 。, the point of a Chinese input method
            c = QChar(u'.');
    }
    return out.trimmed();
}

bool LxApi::canBeStockCode(const QString& code) {
    if (code.isEmpty() || code.size() > quotelimits::kMaxCodeLength)
        return false;
    const auto letterOrDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (!letterOrDigit(code.front()) && code.front() != u'.')
        return false;
    bool any = false;
    for (QChar c : code) {
        if (letterOrDigit(c))
            any = true;
        else if (c != u'.' && c != u'-')
            return false;
    }
    return any;
}

QString LxApi::storedCodeToServiceCode(const QString& stored) {
    for (const char* market : {"sh", "sz", "bj", "hk", "us"})
        if (stored.size() > 2 && stored.startsWith(QLatin1String(market)))
            return stored;
    return typedCodeToServiceCode(stored);
}

QUrl LxApi::buildStockUrl(const QStringList& typedCodes) {
    QStringList serviceCodes;
    serviceCodes.reserve(typedCodes.size());
    for (const QString& code : typedCodes)
        serviceCodes.append(typedCodeToServiceCode(code));
    return buildServiceUrl(serviceCodes);
}

QUrl LxApi::buildServiceUrl(const QStringList& serviceCodes) {
    return http::urlWithPath(host(), QStringLiteral("/q=") + serviceCodes.join(u','));
}

QList<QStringList> LxApi::batchesFor(const QStringList& serviceCodes, qsizetype maxUrlLength) {
    const qsizetype base = buildServiceUrl({}).toEncoded().size();
    QList<QStringList> batches;
    QStringList batch;
    qsizetype length = base;
    for (const QString& code : serviceCodes) {
        const qsizetype extra = encodedLength(code) + (batch.isEmpty() ? 0 : 1);
        if (!batch.isEmpty() && length + extra > maxUrlLength) {
            batches.append(std::move(batch));
            batch = {};
            length = base;
            length += encodedLength(code);
        } else {
            length += extra;
        }
        batch.append(code);
    }
    if (!batch.isEmpty())
        batches.append(std::move(batch));
    return batches;
}

QList<StockTxModel> LxApi::parseQuotes(const QString& body) {
    // The code is bounded in the pattern too, so junk without "=" is never scanned far.
    static const QRegularExpression record(
        QStringLiteral("v_([^=]{1,%1})=\"([^\"]+)\"").arg(quotelimits::kMaxCodeLength));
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
        quote.name = boundedText(fields.at(1), quotelimits::kMaxNameLength);
        quote.marketType = marketTypeOf(code);
        quote.currentPrice = boundedNumber(fields.at(3).toString());
        if (code.startsWith(u"hk") && quote.currentPrice) {
            bool ok = false;
            const double price = fields.at(3).toDouble(&ok);
            if (ok && std::isfinite(price))
                quote.currentPrice = boundedNumber(QString::number(price, 'f', 2));
        }
        if (const auto indexes = fieldIndexesOf(*quote.marketType)) {
            const auto number = [&](qsizetype index) {
                return boundedNumber(formatNumber(boundedNumber(fieldAt(fields, index))));
            };
            quote.peRatioTtm = number(indexes->peRatioTtm);
            quote.totalMarketCap = number(indexes->totalMarketCap);
            quote.pbRatio = number(indexes->pbRatio);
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

QCoro::Task<LxApi::QuoteResult> LxApi::requestQuotes(QStringList storedCodes) {
    // Codes to batches of addresses: a few milliseconds per thousand codes, so a whole list's
    // worth is prepared off the UI thread.
    auto prepare = [](QStringList storedCodes) {
        auto run = std::make_shared<BatchRun>();
        QStringList serviceCodes;
        serviceCodes.reserve(storedCodes.size());
        QSet<QString> seen;
        for (const QString& stored : std::as_const(storedCodes)) {
            QString code = storedCodeToServiceCode(stored);
            if (code.isEmpty() || seen.contains(code))
                continue;
            seen.insert(code);
            serviceCodes.append(std::move(code));
        }
        run->requested = serviceCodes.size();
        run->batches = batchesFor(serviceCodes);
        for (const QStringList& batch : std::as_const(run->batches))
            run->urls.append(buildServiceUrl(batch));
        return run;
    };
    std::shared_ptr<BatchRun> run;
    if (storedCodes.size() > kPrepareInPlace) {
        QFuture<std::shared_ptr<BatchRun>> preparing =
            QtConcurrent::run(prepare, std::move(storedCodes));
        run = co_await preparing;
    } else {
        run = prepare(std::move(storedCodes));
    }
    QuoteResult result;
    result.requestedCount = run->requested;
    if (run->batches.isEmpty())
        co_return result;

    run->outcomes.resize(size_t(run->batches.size()));
    run->limits = m_limits;
    run->manager = m_manager;
    if (m_requestTimeLimit.count() > 0)
        run->deadline.setRemainingTime(m_requestTimeLimit);
    qCDebug(lcMarket) << "quote request for" << run->requested << "codes in" << run->batches.size()
                      << "batches";

    QPointer<LxApi> self(this);
    std::vector<QCoro::Task<void>> workers;
    const qsizetype workerCount = std::min<qsizetype>(kMaxConcurrentBatches, run->batches.size());
    for (qsizetype i = 0; i < workerCount; ++i)
        workers.push_back(runBatches(run));
    for (const QCoro::Task<void>& worker : workers)
        co_await worker;
    if (!self)
        co_return result;

    // A large result is joined off the UI thread: the list of all quotes is fresh memory, and
    // touching it the first time (page faults) held the UI thread 20-40 ms at 20,000 codes.
    if (run->requested > kPrepareInPlace) {
        QFuture<std::shared_ptr<QuoteResult>> joining = QtConcurrent::run([run] {
            auto joined = std::make_shared<QuoteResult>();
            joinOutcomes(*run, *joined);
            return joined;
        });
        const std::shared_ptr<QuoteResult> joined = co_await joining;
        if (!self)
            co_return result;
        result.quotes = std::move(joined->quotes);
        result.failedCodes = std::move(joined->failedCodes);
        result.error = std::move(joined->error);
    } else {
        joinOutcomes(*run, result);
    }
    if (!result.complete()) {
        Q_EMIT requestFailed(QStringLiteral("%1 of %2 codes failed: %3")
                                 .arg(result.failedCodes.size())
                                 .arg(run->requested)
                                 .arg(result.error));
    }
    co_return result;
}

QCoro::Task<std::optional<QList<StockTxModel>>> LxApi::requestStockData(QStringList stockCodes) {
    auto request = requestQuotes(std::move(stockCodes));
    QuoteResult result = co_await request;
    if (result.requestedCount > 0 && result.failedCodes.size() == result.requestedCount)
        co_return std::nullopt;
    co_return std::move(result.quotes);
}

} // namespace vantora
