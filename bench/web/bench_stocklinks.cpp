// Wrapping stock mentions in a large note against a large stock list.
//
//   build/<dir>/bench/web/bench_stocklinks

#include "common/web/StockLinkUtils.h"
#include "common/web/StockMentionMatcher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace vantora;

namespace {

// Names built from common syllables of listed companies, so many share prefixes and suffixes.
QList<StockRef> makeStocks(int count) {
    const QStringList heads = {"中国", "华夏", "东方", "国泰", "招商", "平安", "万科", "海天",
                               "贵州", "宁德", "长江", "北方", "南方", "上海", "深圳", "浙江"};
    const QStringList middles = {"电力", "银行", "证券", "科技", "医药", "能源", "汽车", "传媒",
                                 "化工", "食品", "建设", "航空", "时代", "重工", "光电", "材料"};
    const QStringList tails = {"", "股份", "集团", "控股", "A", "B", "发展", "实业"};
    QRandomGenerator rng(5000);
    QList<StockRef> stocks;
    for (int i = 0; i < count; ++i) {
        QString code;
        switch (i % 6) {
        case 0:
            code = QStringLiteral("sh60%1").arg(i, 4, 10, QLatin1Char('0'));
            break;
        case 1:
            code = QStringLiteral("sz00%1").arg(i, 4, 10, QLatin1Char('0'));
            break;
        case 2:
            code = QStringLiteral("sz30%1").arg(i, 4, 10, QLatin1Char('0'));
            break;
        case 3:
            code = QStringLiteral("bj92%1").arg(i, 4, 10, QLatin1Char('0'));
            break;
        case 4:
            code = QStringLiteral("hk0%1").arg(i, 4, 10, QLatin1Char('0'));
            break;
        default:
            code = QStringLiteral("usX%1").arg(i, 4, 10, QLatin1Char('0'));
            break;
        }
        const QString name =
            heads[rng.bounded(int(heads.size()))] + middles[rng.bounded(int(middles.size()))] +
            tails[rng.bounded(int(tails.size()))] + (i % 7 == 0 ? "" : QString::number(i % 97));
        stocks.append({code, name});
    }
    return stocks;
}

// About 1 MB of Delta JSON: paragraphs of Chinese text with a mention every ~80 characters,
// some of them bold, with old stock links to clear.
QJsonArray makeNote(const QList<StockRef>& stocks, qsizetype bytes) {
    const QString filler = QStringLiteral(
        "今天大盘震荡上行，两市成交额超过一万亿元，板块轮动明显，注意控制仓位和估值风险。");
    QRandomGenerator rng(1);
    QJsonArray ops;
    qsizetype size = 0;
    while (size < bytes) {
        QString text;
        for (int k = 0; k < 10; ++k) {
            const StockRef& s = stocks[rng.bounded(int(stocks.size()))];
            text += filler.left(20 + int(rng.bounded(int(filler.size()) - 20)));
            switch (rng.bounded(3)) {
            case 0:
                text += s.name;
                break;
            case 1:
                text += s.code.toUpper();
                break;
            default:
                text += s.code.mid(2);
                break;
            }
        }
        text += u'\n';
        QJsonObject op{{"insert", text}};
        switch (rng.bounded(4)) {
        case 0:
            op.insert("attributes", QJsonObject{{"bold", true}});
            break;
        case 1:
            op.insert("attributes", QJsonObject{{"link", "vantora://stock/sh600000"}});
            break;
        default:
            break;
        }
        ops.append(op);
        size += text.toUtf8().size() + 40;
    }
    return ops;
}

const QList<StockRef>& stocks5000() {
    static const QList<StockRef> stocks = makeStocks(5000);
    return stocks;
}

// This thread's CPU time in ms: the machine is shared, wall time counts the neighbours' work.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wrapping a 1 MB note beside its floor in the same run: building the matcher and finding the
// mentions in every text (what any wrapping must do), CPU time of each, and their ratio.
void BM_WrapNote1MB_5000Stocks(benchmark::State& state) {
    const QJsonArray note = makeNote(stocks5000(), 1 << 20);
    const auto jsonBytes = QJsonDocument(note).toJson(QJsonDocument::Compact).size();
    QStringList texts;
    for (const QJsonValue& op : note)
        texts.append(op.toObject().value("insert").toString());
    qsizetype links = 0;
    double wrapCpu = 0, floorCpu = 0;
    for (auto _ : state) {
        double t = cpuMs();
        {
            const StockMentionMatcher matcher(stocks5000());
            for (const QString& text : texts)
                benchmark::DoNotOptimize(matcher.mentions(text).size());
        }
        floorCpu += cpuMs() - t;
        t = cpuMs();
        {
            const QJsonArray wrapped = StockLinkUtils::wrapStockCodesInDelta(note, stocks5000());
            links = wrapped.size();
            benchmark::DoNotOptimize(wrapped);
        }
        wrapCpu += cpuMs() - t;
    }
    const double n = double(state.iterations());
    state.counters["floor_cpu_ms"] = floorCpu / n;
    state.counters["wrap_cpu_ms"] = wrapCpu / n;
    state.counters["ratio"] = floorCpu > 0 ? wrapCpu / floorCpu : 0;
    state.counters["note_json_bytes"] = double(jsonBytes);
    state.counters["ops_out"] = double(links);
}
BENCHMARK(BM_WrapNote1MB_5000Stocks)->Unit(benchmark::kMillisecond);

void BM_BuildMatcher_5000Stocks(benchmark::State& state) {
    for (auto _ : state) {
        StockMentionMatcher matcher(stocks5000());
        benchmark::DoNotOptimize(&matcher);
    }
}
BENCHMARK(BM_BuildMatcher_5000Stocks)->Unit(benchmark::kMillisecond);

// The matching alone, with the matcher already built: what the note's size costs.
void BM_SplitTexts1MB_5000Stocks(benchmark::State& state) {
    const QJsonArray note = makeNote(stocks5000(), 1 << 20);
    QStringList texts;
    for (const QJsonValue& op : note)
        texts.append(op.toObject().value("insert").toString());
    const StockMentionMatcher matcher(stocks5000());
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(matcher.split(text));
}
BENCHMARK(BM_SplitTexts1MB_5000Stocks)->Unit(benchmark::kMillisecond);

// A short note saved against a typical list: the common case in the editor.
void BM_WrapShortNote_200Stocks(benchmark::State& state) {
    const QList<StockRef> stocks = makeStocks(200);
    const QJsonArray note = makeNote(stocks, 4000);
    for (auto _ : state)
        benchmark::DoNotOptimize(StockLinkUtils::wrapStockCodesInDelta(note, stocks));
}
BENCHMARK(BM_WrapShortNote_200Stocks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
