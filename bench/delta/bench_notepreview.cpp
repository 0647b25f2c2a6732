// A 1 MB note put into the editor's note preview on a real window (offscreen): the time until the
// preview is filled and drawn, and the longest time the UI thread did not get to its events
// meanwhile (what a user typing elsewhere would feel).
//
//   build/<dir>/bench/delta/bench_notepreview

#include "common/delta/NotePreviewDocument.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include "QuickItems.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace vantora;

namespace {

// CPU time of the calling thread: what the UI thread itself spent, whatever else the machine runs.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

QString makeNote(int variant) {
    const QStringList words = {"今天大盘震荡上行，", "白酒板块整体走强，", "放量上涨，",
                               "仓位从两成提高到三成。", "Revenue +12.5% YoY, "};
    QJsonArray ops;
    qsizetype size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        QJsonObject op{{"insert", words[(i + variant) % words.size()]}};
        if (i % 3 == 0)
            op.insert("attributes", QJsonObject{{"bold", true}});
        else if (i % 7 == 0)
            op.insert("attributes", QJsonObject{{"link", "vantora://stock/sh600519"}});
        else if (i % 5 == 0)
            op.insert("attributes", QJsonObject{{"color", "#f44336"}});
        size += op.value("insert").toString().toUtf8().size() + 40;
        ops.append(op);
        if (i % 8 == 7)
            ops.append(QJsonObject{{"insert", "\n"}});
    }
    ops.append(QJsonObject{{"insert", "\n"}});
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

void BM_PreviewFill1MB(benchmark::State& state) {
    AppStyle style;
    LxHud hud;
    QQuickView view;
    registerHudQml(view.engine(), &hud, &style);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(375, 812);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(NOTE_SECTION_HARNESS_QML)));
    if (view.status() != QQuickView::Ready) {
        state.SkipWithError("the harness does not load");
        return;
    }
    view.show();
    QQuickItem* section = testsupport::findItem(view.rootObject(), "section");
    auto* notes = section->findChild<NotePreviewDocument*>();
    const QString notesText[2] = {makeNote(0), makeNote(1)};

    double longestStall = 0;
    double longestCpuStall = 0;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        double stall = 0;
        double cpuStall = 0;
        double cpuAtTick = threadCpuMs();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
            const double cpu = threadCpuMs();
            cpuStall = std::max(cpuStall, cpu - cpuAtTick);
            cpuAtTick = cpu;
        });
        bool filled = false;
        bool drawn = false;
        const auto c1 =
            QObject::connect(notes, &NotePreviewDocument::documentFilled, [&] { filled = true; });
        const auto c2 = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
            if (filled)
                drawn = true;
        });
        clock.start();
        sinceTick.start();
        cpuAtTick = threadCpuMs();
        ticker.start();
        section->setProperty("noteText", notesText[round++ % 2]);
        stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6); // the setter itself
        sinceTick.restart();
        while (!drawn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            view.update();
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        longestStall = std::max(longestStall, stall);
        longestCpuStall = std::max(longestCpuStall, cpuStall);
    }
    // Wall time between two turns of the event loop (includes the machine's other load) and the
    // UI thread's own CPU time in that gap.
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["longest_stall_cpu_ms"] = longestCpuStall;
}
BENCHMARK(BM_PreviewFill1MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setCurrentLanguage(QStringLiteral("en_US"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
