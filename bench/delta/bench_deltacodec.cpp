// Loading and saving a 1 MB note, against reading the same bytes as plain JSON.
//
//   build/<dir>/bench/delta/bench_deltacodec
//
// After the runs the ratios to the JSON floor are printed.

#include "common/delta/DeltaCodec.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace vantora;

namespace {

// A long trading diary: paragraphs of Chinese text with bold, colours, stock and web links,
// images, time stamps, lists and headers, about `bytes` of JSON.
QByteArray makeNote(qsizetype bytes) {
    const QStringList words = {"今天大盘震荡上行，",   "白酒板块整体走强，",
                               "放量上涨，",           "仓位从两成提高到三成。",
                               "追高之前要先看估值：", "市盈率、股息率、现金流，",
                               "若跌破年线则减仓；",   "Revenue +12.5% YoY, "};
    const QStringList colours = {"#f44336", "#4CAF50", "#2196f3", "#FFEB3B"};
    QRandomGenerator rng(1337);
    QJsonArray ops;
    qsizetype size = 0;
    int line = 0;
    while (size < bytes) {
        QJsonObject op;
        const int pick = rng.bounded(20);
        if (pick < 10) {
            op.insert("insert", words[rng.bounded(int(words.size()))]);
        } else if (pick < 12) {
            op.insert("insert", words[rng.bounded(int(words.size()))]);
            op.insert("attributes", QJsonObject{{"bold", true}});
        } else if (pick < 14) {
            op.insert("insert", words[rng.bounded(int(words.size()))]);
            op.insert("attributes",
                      QJsonObject{{"color", colours[rng.bounded(int(colours.size()))]}});
        } else if (pick < 15) {
            op.insert("insert", QStringLiteral("贵州茅台600519"));
            op.insert("attributes", QJsonObject{{"link", "vantora://stock/sh600519"}});
        } else if (pick < 16) {
            op.insert("insert", QStringLiteral("公告"));
            op.insert("attributes", QJsonObject{{"link", "https://www.sse.com.cn/disclosure/"}});
        } else if (pick < 17) {
            op.insert("insert",
                      QJsonObject{{"image", "/tmp/image-file-2024-05-06T15:02:03.000001.png"}});
        } else if (pick < 18) {
            op.insert("insert", QJsonObject{{"timeStamp", "2024-05-06 09:15:00"}});
        } else {
            ++line;
            op.insert("insert", QStringLiteral("\n"));
            if (line % 7 == 0)
                op.insert("attributes", QJsonObject{{"list", "bullet"}});
            else if (line % 11 == 0)
                op.insert("attributes", QJsonObject{{"header", 2}});
        }
        size += QJsonDocument(QJsonArray{op}).toJson(QJsonDocument::Compact).size();
        ops.append(op);
    }
    ops.append(QJsonObject{{"insert", "\n"}});
    return delta::toJson(ops);
}

const QByteArray& note() {
    static const QByteArray bytes = makeNote(1024 * 1024);
    return bytes;
}

void BM_JsonFloor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(note()));
    state.SetBytesProcessed(state.iterations() * note().size());
}
BENCHMARK(BM_JsonFloor)->Unit(benchmark::kMillisecond);

// JSON text to lines: the part a view can do off its own thread.
void BM_Parse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(delta::parse(note()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// JSON text to a text document, all of it.
void BM_Decode(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(DeltaCodec::decode(note(), &doc));
    }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// Lines to a text document: what is left for the view's own thread.
void BM_Build(benchmark::State& state) {
    const DeltaDocument lines = delta::parse(note()).document;
    for (auto _ : state) {
        QTextDocument doc;
        DeltaCodec::build(lines, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

// A text document to JSON text.
void BM_Encode(benchmark::State& state) {
    QTextDocument doc;
    DeltaCodec::decode(note(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(DeltaCodec::encodeJson(&doc));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

// Keeps each run's time so the ratios to the floor can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    // Fonts as the app has them: a header's size is worked out from the default font.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("note: %lld bytes of JSON\n", static_cast<long long>(note().size()));
    const auto floor = reporter.times.find("BM_JsonFloor");
    if (floor != reporter.times.end() && floor->second > 0)
        for (const auto& [name, time] : reporter.times)
            if (name != "BM_JsonFloor")
                std::printf("%s / QJsonDocument::fromJson = %.2f\n", name.c_str(),
                            time / floor->second);
    benchmark::Shutdown();
    return 0;
}
