// A 1 MB note put into the editor's note preview on a real window (offscreen): the time until the
// preview is filled and drawn, and the longest time the UI thread did not get to its events
// meanwhile (what a user typing elsewhere would feel).
//
// BM_PreviewLongText/<MB>: a note of 1, 5 or 50 MB of text on one line, and as its floor in the
// same run the same text in lines of 100 characters: time until filled and drawn, the longest
// UI-thread stall (wall and CPU), the most characters one slice put in, and the peak memory the
// fill added; `ratio` = filled_ms / floor_filled_ms.
//
//   build/<dir>/bench/delta/bench_notepreview --benchmark_counters_tabular=true

#include "common/delta/NotePreviewDocument.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include "QuickItems.h"

#include "../support/StallMeter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTextDocument>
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
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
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

// The process's resident memory or its peak (kB, Linux), and a reset of the peak.
qint64 statusKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// `megabytes` of UTF-8 text (Chinese and Latin) as a note: one line, or lines of 100 characters.
QString longNote(int megabytes, bool oneLine) {
    const QString words = QStringLiteral("白酒板块整体走强 Revenue +12.5% YoY ");
    QString text = words.repeated(qsizetype(megabytes) * 1024 * 1024 / words.toUtf8().size() + 1);
    if (!oneLine)
        for (qsizetype i = 99; i < text.size(); i += 100)
            text[i] = u'\n';
    text += u'\n';
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{QJsonObject{{"insert", text}}}).toJson(QJsonDocument::Compact));
}

struct Fill {
    double filledMs = 0;
    double stallMs = 0;
    double stallCpuMs = 0;
    int sliceCharacters = 0;
    double peakMb = 0;
};

class PreviewWindow {
public:
    PreviewWindow() {
        registerHudQml(view.engine(), &hud, &style);
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(375, 812);
        view.setSource(QUrl::fromLocalFile(QStringLiteral(NOTE_SECTION_HARNESS_QML)));
        if (view.status() != QQuickView::Ready)
            return;
        view.show();
        section = testsupport::findItem(view.rootObject(), "section");
        notes = section ? section->findChild<NotePreviewDocument*>() : nullptr;
    }

    // Sets the note and waits until it is filled and drawn.
    Fill fill(const QString& text) {
        Fill f;
        QTextDocument* doc = notes->textDocument()->textDocument();
        const auto c0 =
            QObject::connect(doc, &QTextDocument::contentsChange, [&](int, int, int added) {
                f.sliceCharacters = std::max(f.sliceCharacters, added);
            });
        bool filled = false;
        bool drawn = false;
        const auto c1 =
            QObject::connect(notes, &NotePreviewDocument::documentFilled, [&] { filled = true; });
        const auto c2 = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
            if (filled && !notes->loading())
                drawn = true;
        });
        const qint64 before = statusKb("VmRSS");
        resetPeakMemory();
        bench::StallMeter stalls(1);
        QElapsedTimer clock;
        clock.start();
        stalls.start();
        section->setProperty("noteText", text);
        while (!drawn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            view.update();
        }
        f.filledMs = double(clock.nsecsElapsed()) / 1e6;
        stalls.stop();
        f.stallMs = stalls.before;
        f.stallCpuMs = stalls.beforeCpu;
        f.peakMb = double(statusKb("VmHWM") - before) / 1024;
        QObject::disconnect(c0);
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        // Empty again, so the next fill starts from nothing.
        section->setProperty("noteText", QString());
        while (notes->loading() || notes->hasPreview())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return f;
    }

    AppStyle style;
    LxHud hud;
    QQuickView view;
    QQuickItem* section = nullptr;
    NotePreviewDocument* notes = nullptr;
};

void BM_PreviewLongText(benchmark::State& state) {
    PreviewWindow window;
    if (!window.notes) {
        state.SkipWithError("the harness does not load");
        return;
    }
    const int megabytes = int(state.range(0));
    const QString oneLine = longNote(megabytes, true);
    const QString inLines = longNote(megabytes, false);
    Fill worst, floor;
    for (auto _ : state) {
        const Fill f = window.fill(oneLine);
        const Fill l = window.fill(inLines);
        state.SetIterationTime(f.filledMs / 1e3);
        worst.filledMs = std::max(worst.filledMs, f.filledMs);
        worst.stallMs = std::max(worst.stallMs, f.stallMs);
        worst.stallCpuMs = std::max(worst.stallCpuMs, f.stallCpuMs);
        worst.sliceCharacters = std::max(worst.sliceCharacters, f.sliceCharacters);
        worst.peakMb = std::max(worst.peakMb, f.peakMb);
        floor.filledMs = std::max(floor.filledMs, l.filledMs);
        floor.stallCpuMs = std::max(floor.stallCpuMs, l.stallCpuMs);
        floor.peakMb = std::max(floor.peakMb, l.peakMb);
    }
    state.counters["filled_ms"] = worst.filledMs;
    state.counters["stall_ms"] = worst.stallMs;
    state.counters["stall_cpu_ms"] = worst.stallCpuMs;
    state.counters["slice_chars"] = worst.sliceCharacters;
    state.counters["peak_mb"] = worst.peakMb;
    state.counters["floor_filled_ms"] = floor.filledMs;
    state.counters["floor_stall_cpu_ms"] = floor.stallCpuMs;
    state.counters["floor_peak_mb"] = floor.peakMb;
    state.counters["ratio"] = floor.filledMs > 0 ? worst.filledMs / floor.filledMs : 0;
}
BENCHMARK(BM_PreviewLongText)
    ->Arg(1)
    ->Arg(5)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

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
