/*
 * Times the market code on large inputs: parsing 5,000 quote records with and without decoding,
 * searching and detecting stocks in a generated directory, and fetching 5,000 quotes over
 * loopback. bigReply feeds the parsing cases directly, while QuoteService files its records under
 * new codes so a local server can answer requests. Each request benchmark builds its own
 * QuoteService first, because the constructor points LxApi at that server. The search and detect
 * cases share one directory, and main creates the Qt application before any of them run.
 */
#include "../../tests/market/MarketTestSupport.h"

#include "common/https/GbkText.h"
#include "common/https/HttpGet.h"
#include "common/https/LxApi.h"
#include "common/services/StockNameService.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QStringEncoder>

#include <benchmark/benchmark.h>

using namespace vantora;

namespace {

// A reply of `count` records, cycling through the real records of both fixture replies.
QByteArray bigReply(int count) {
    QByteArray records;
    for (const char* name : {"reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk",
                             "reply_20261001_us_usidx_hk_hkidx_shidx.gbk"}) {
        QFile file(QStringLiteral(VANTORA_TEST_DATA "/market/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", name);
        // The files are joined with nothing between them, so the first must end in a newline or
        // its last record would merge with the next file's first.
        records += file.readAll();
    }
    // Trimming drops the final newline, which would otherwise add an empty record to the cycle.
    // Splitting the undecoded bytes works because no GBK character contains the newline byte.
    const QList<QByteArray> lines = records.trimmed().split('\n');
    QByteArray reply;
    for (int i = 0; i < count; ++i)
        reply += lines.at(i % lines.size()) + '\n';
    return reply;
}

// 5,500 entries shaped like the real directory: six-digit codes, two- to four-character names.
const StockDirectory& bigDirectory() {
    // Built once, on the first call. Callers fetch it ahead of their timed loop, so that cost
    // stays out of the results.
    static const StockDirectory directory = [] {
        static const QString syllables = QStringLiteral("中国平安银行科技电子医药能源股份华新东方");
        StockDirectory d;
        for (int i = 0; i < 5500; ++i) {
            const int prefix[] = {600000, 1, 300000, 688000, 920000};
            // The five ranges do not overlap for i below 5,500, so each code is distinct. Zero
            // padding keeps six digits: i = 1 gives 1 + 1, "000002", and i = 5 gives "600005".
            const QString code =
                QStringLiteral("%1").arg(prefix[i % 5] + i, 6, 10, QLatin1Char('0'));
            QString name;
            for (int k = 0; k < 2 + i % 3; ++k)
                name += syllables.at((i * 7 + k * 13) % syllables.size());
            d.insert(code, name);
        }
        return d;
    }();
    return directory;
}

void BM_ParseQuotes5000(benchmark::State& state) {
    // Decoded ahead of the loop, so only parsing is timed.
    const QString body = *decodeGbk(bigReply(5000));
    for (auto _ : state)
        benchmark::DoNotOptimize(LxApi::parseQuotes(body));
}
BENCHMARK(BM_ParseQuotes5000)->Unit(benchmark::kMillisecond);

void BM_DecodeAndParseQuotes5000(benchmark::State& state) {
    const QByteArray bytes = bigReply(5000);
    state.SetBytesProcessed(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(LxApi::parseQuotes(*decodeGbk(bytes)));
    // Counts the GBK bytes taken in, not the size of the decoded text.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeAndParseQuotes5000)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state, const char* query) {
    const StockDirectory& directory = bigDirectory();
    const QString q = QString::fromUtf8(query);
    for (auto _ : state)
        benchmark::DoNotOptimize(StockNameService::search(q, directory));
}
// Every fifth entry, 1,100 of the 5,500, has a code that begins with 60.
BENCHMARK_CAPTURE(BM_Search, code_prefix, "60")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, name, "银行")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, no_match, "zz")->Unit(benchmark::kMicrosecond);

void BM_Detect(benchmark::State& state, const char* text) {
    const StockDirectory& directory = bigDirectory();
    const QString t = QString::fromUtf8(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(StockNameService::detectStockCode(t, directory));
}
BENCHMARK_CAPTURE(BM_Detect, hong_kong, "腾讯控股 HK00700 今日收盘")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Detect, six_digits, "分享一只股票：600519，看看走势")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(
    BM_Detect, name_scan,
    "今天和朋友聊到一家做新能源的公司，名字叫东方华新，听说业绩不错，想记下来以后再看看")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Detect, nothing, "今天天气很好，适合出去走走，不谈股票")
    ->Unit(benchmark::kMicrosecond);

// A quote refresh of 5,000 stored codes against a loopback server that answers each batch with
// the records it asks for: the batched, concurrent request end to end (transfer, decoding,
// parsing, merging).
struct QuoteService {
    QStringList codes;
    QHash<QString, QByteArray> records;
    // The handler reads records through this, so records is declared first and outlives the
    // server, and the object must stay where it was built.
    LoopbackServer server{
        [this](const QByteArray& target) { return quoteServiceAnswer(target, records); }};

    explicit QuoteService(int count) {
        const QList<QByteArray> lines = bigReply(count).trimmed().split('\n');
        for (int i = 0; i < count; ++i) {
            const QString code = QStringLiteral("sh%1").arg(600000 + i);
            codes << code;
            // The real record of a fixture line, under this code.
            const QByteArray& line = lines.at(i);
            // Keeps the line from its equals sign on and puts the new name before it: for i = 1
            // the record starts with v_sh600001=.
            records.insert(code, "v_" + code.toLatin1() + line.mid(line.indexOf('=')) + '\n');
        }
        // The host is set through a static call, so a later QuoteService replaces it for every
        // LxApi user in the process.
        LxApi::setHost(server.baseUrl());
    }
};

void BM_RequestQuotes5000Batched(benchmark::State& state) {
    QuoteService service(5000);
    LxApi api;
    qsizetype quotes = 0;
    for (auto _ : state) {
        // An incomplete result counts as a failure, so a partial refresh cannot pass for a fast
        // one.
        const auto result = waitForTask(api.requestQuotes(service.codes), 60000);
        if (!result || !result->complete())
            state.SkipWithError("request failed");
        else
            quotes = result->quotes.size();
    }
    state.counters["quotes"] = double(quotes);
    state.counters["batches"] = double(LxApi::batchesFor(service.codes).size());
}
// Wall time, since much of a request is spent waiting, which the thread's CPU time would leave
// out.
BENCHMARK(BM_RequestQuotes5000Batched)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 5,000 codes as one GET (what the client did before batching; a loopback server takes
// the 45 KB address, real ones refuse it), decoded and parsed on the calling thread.
void BM_RequestQuotes5000SingleGet(benchmark::State& state) {
    QuoteService service(5000);
    const QUrl url = LxApi::buildServiceUrl(service.codes);
    qsizetype quotes = 0;
    for (auto _ : state) {
        const auto reply = waitForTask(http::get(url, LxApi::defaultLimits()), 60000);
        if (!reply || !reply->ok()) {
            state.SkipWithError("request failed");
            continue;
        }
        // Decoding and parsing stay inside the loop, to match the work the batched request
        // includes.
        quotes = LxApi::parseQuotes(*decodeGbk(reply->body)).size();
    }
    state.counters["quotes"] = double(quotes);
}
BENCHMARK(BM_RequestQuotes5000SingleGet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Debug output from this category would add its own cost to the timed loops.
    QLoggingCategory::setFilterRules(QStringLiteral("vantora.market.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
