// Opening the stock editor on a big stored stock, in the real application (real App, Main.qml,
// route table and controllers, a real database file), offscreen:
//
// - first frame: from the open request (navigation to "/stockedit" with the stored row, as a tap
//   on the list makes it) to the first frame drawn with the editor's page;
// - filled: until the trades section holds the stock's trades and the note preview its note, each
//   on a drawn frame;
// - settled: the last frame before the page goes quiet (the note's images read and drawn);
// - stalls: the longest time the UI thread did not get to its events, up to the first frame (the
//   page being made) and after it until the page has settled (what a user typing or scrolling
//   would feel), on the wall clock and in the UI thread's own CPU time.
//
// Arg 1: the stock carries 1,000 trades and a 1 MB note (a Quill document made from the real ones
// in tests/data/web/quill); arg 0: the same page for a stored stock with neither. Each iteration
// also opens the editor for a new stock (nothing stored): the floor of the first frame, measured
// in the same run; `ratio` = first_frame_ms / floor_first_frame_ms.
//
//   bench_stockedit_open --benchmark_counters_tabular=true --benchmark_repetitions=3
//
// The machine is shared: compare the ratios and the CPU stalls, not the milliseconds.

#include "../support/StallMeter.h"
#include "../support/TradeRows.h"
#include "QuickItems.h"
#include "TaskWait.h"

#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "common/database/TradeOps.h"
#include "common/delta/NotePreviewDocument.h"
#include "main/AppEntry.h"
#include "main/ServiceRegistry.h"
#include "modules/stockedit/StockeditTrades.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace vantora;

namespace {

constexpr int kTrades = 1000;
const QString kBigCode = QStringLiteral("sh600519");
const QString kSmallCode = QStringLiteral("sz000001");

QQuickView* g_view = nullptr;

double median(QList<double> v) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A note of at least 1 MB of Delta JSON: the real Quill documents one after the other, again and
// again. Image embeds that would be fetched from the web are left out (a benchmark stays on the
// machine); local ones stay and draw their placeholders.
QString bigNote() {
    const QDir dir(QStringLiteral(QUILL_FIXTURES_DIR));
    QJsonArray samples;
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue op : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonValue image =
                op.toObject().value(QStringLiteral("insert"))[QStringLiteral("image")];
            if (image.toString().startsWith(QStringLiteral("http")))
                continue;
            samples.append(op);
        }
    }
    const qsizetype sampleBytes = QJsonDocument(samples).toJson(QJsonDocument::Compact).size();
    QJsonArray ops;
    for (qsizetype bytes = 0; bytes < 1024 * 1024; bytes += sampleBytes)
        for (const QJsonValue op : samples)
            ops.append(op);
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// The data file the application opens: the big stock (trades and note) and a small one.
void seedDatabase(const QString& file) {
    AppDatabase db(file);
    const QString note = bigNote();
    auto fill = db.runInTransaction([&note](DbConnection& c) {
        StockItemsCompanion big =
            stockItemsInsert(QStringLiteral("sh"), QStringLiteral("贵州茅台"), kBigCode, {});
        big.currentPrice = QStringLiteral("12.34");
        big.rNote = note;
        const qint64 id = StockOps::addStock(c, big);
        for (int i = 0; i < kTrades; ++i)
            TradeOps::addStockTrade(c, bench::tradeInsert(i, id));
        StockItemsCompanion small =
            stockItemsInsert(QStringLiteral("sz"), QStringLiteral("平安银行"), kSmallCode, {});
        small.currentPrice = QStringLiteral("11.02");
        StockOps::addStock(c, small);
    });
    testsupport::awaitTask(std::move(fill), 120000);
    testsupport::awaitTask(db.close());
}

Navigator* nav() {
    return services().get<Navigator>();
}

// The editor's page on screen (the newest one), or null.
QQuickItem* editorPage() {
    return testsupport::lastVisibleItem(g_view->contentItem(), QStringLiteral("stockeditView"));
}

StockItem storedRow(const QString& code) {
    const auto row = testsupport::awaitTask(
        StockOps::getStockItemWithTagsByCode(*services().get<DatabaseManager>()->database(), code));
    return row.value_or(StockItem{});
}

// Back to the list, the editor's page gone and the list in place.
bool backToList() {
    while (nav()->depth() > 1)
        if (!nav()->back())
            return false;
    const bool settled = testsupport::waitUntil(
        [] { return !editorPage() && nav()->top()->visibleFraction() == 1.0; }, 10000);
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return settled;
}

struct OpenRun {
    bool ok = false;
    double firstFrameMs = 0;
    double tradesFilledMs = 0;  // frame drawn with the trades in
    double previewFilledMs = 0; // frame drawn with the note in
    double settledMs = 0; // the last frame before the page went quiet (the note's images drawn)
    bench::StallMeter stalls{1};
};

// Opens the editor with `argument` and waits for its first frame; with `fill`, also until the
// trades (`trades` of them) and the note preview are in and drawn.
void openEditor(const QVariant& argument, bool fill, int trades, OpenRun& run) {
    QElapsedTimer clock;
    bool requested = false;
    bool tradesIn = false, noteIn = false;
    double firstFrame = -1, tradesDrawn = -1, noteDrawn = -1, lastFrame = 0;
    const auto swapped = QObject::connect(g_view, &QQuickWindow::frameSwapped, [&] {
        if (!requested)
            return;
        const double at = double(clock.nsecsElapsed()) / 1e6;
        if (firstFrame < 0 && editorPage()) {
            firstFrame = at;
            run.stalls.mark();
        }
        if (tradesIn && tradesDrawn < 0)
            tradesDrawn = at;
        if (noteIn && noteDrawn < 0)
            noteDrawn = at;
        lastFrame = at;
    });
    run.stalls.start();
    clock.start();
    requested = nav()->toNamed(QStringLiteral("/stockedit"), argument);
    // The page is made within the request; its sections fill from reads that end later.
    QQuickItem* page = editorPage();
    QObject* controller = nav()->find(QStringLiteral("StockeditController"));
    auto* tradesObject =
        controller
            ? qobject_cast<StockeditTrades*>(controller->property("trades").value<QObject*>())
            : nullptr;
    auto* notes = page ? page->findChild<NotePreviewDocument*>() : nullptr;
    if (!requested || !page || !tradesObject || !notes) {
        QObject::disconnect(swapped);
        run.stalls.stop();
        return;
    }
    // Once a section is in, a frame is asked for (it would come anyway when the section's items
    // change; this makes sure one comes).
    const auto checkTrades = [&] {
        tradesIn = tradesObject->count() == trades;
        if (tradesIn)
            g_view->update();
    };
    const auto checkNote = [&] {
        noteIn = notes->hasPreview() && !notes->loading();
        if (noteIn)
            g_view->update();
    };
    const auto c1 = QObject::connect(tradesObject, &StockeditTrades::loaded, checkTrades);
    const auto c2 = QObject::connect(notes, &NotePreviewDocument::documentFilled, checkNote);
    checkTrades();
    run.ok = testsupport::waitUntil(
        [&] { return firstFrame >= 0 && (!fill || (tradesDrawn >= 0 && noteDrawn >= 0)); }, 30000);
    // What the filled note still does (its images come in and are drawn) counts too: the page
    // has settled once no frame was drawn for a while.
    if (run.ok && fill) {
        const auto quiet = [&] { return double(clock.nsecsElapsed()) / 1e6 - lastFrame > 300; };
        testsupport::waitUntil(quiet, 30000);
        run.settledMs = lastFrame;
    }
    run.stalls.stop();
    QObject::disconnect(swapped);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    run.firstFrameMs = firstFrame;
    run.tradesFilledMs = tradesDrawn;
    run.previewFilledMs = noteDrawn;
}

void BM_OpenStoredStock(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    if (!backToList()) {
        state.SkipWithError("the list does not come back");
        return;
    }
    const StockItem row = storedRow(big ? kBigCode : kSmallCode);
    if (row.id == 0) {
        state.SkipWithError("the stored stock is missing");
        return;
    }
    // A first open of each page outside the timing: the view's components compiled once.
    for (const QVariant& argument : {QVariant(), QVariant::fromValue(row)}) {
        OpenRun warm;
        openEditor(argument, false, 0, warm);
        backToList();
    }
    QList<double> floor, first, trades, preview, settled;
    double stallBefore = 0, stallBeforeCpu = 0, stallAfter = 0, stallAfterCpu = 0;
    for (auto _ : state) {
        OpenRun empty;
        openEditor(QVariant(), false, 0, empty);
        if (!empty.ok || !backToList()) {
            state.SkipWithError("the editor for a new stock did not open and close");
            return;
        }
        OpenRun stored;
        openEditor(QVariant::fromValue(row), big, kTrades, stored);
        if (!stored.ok) {
            state.SkipWithError("the stored stock's editor did not fill");
            return;
        }
        state.SetIterationTime(stored.firstFrameMs / 1e3);
        floor.append(empty.firstFrameMs);
        first.append(stored.firstFrameMs);
        trades.append(stored.tradesFilledMs);
        preview.append(stored.previewFilledMs);
        settled.append(stored.settledMs);
        stallBefore = std::max(stallBefore, stored.stalls.before);
        stallBeforeCpu = std::max(stallBeforeCpu, stored.stalls.beforeCpu);
        stallAfter = std::max(stallAfter, stored.stalls.after);
        stallAfterCpu = std::max(stallAfterCpu, stored.stalls.afterCpu);
        if (!backToList()) {
            state.SkipWithError("the stored stock's editor did not close");
            return;
        }
    }
    state.counters["floor_first_frame_ms"] = median(floor);
    state.counters["first_frame_ms"] = median(first);
    state.counters["ratio"] = median(first) / std::max(0.001, median(floor));
    if (big) {
        state.counters["trades_filled_ms"] = median(trades);
        state.counters["preview_filled_ms"] = median(preview);
        state.counters["settled_ms"] = median(settled);
    }
    // Longest over the iterations: up to the first frame (making the page) and after it.
    state.counters["stall_to_frame_ms"] = stallBefore;
    state.counters["stall_to_frame_cpu_ms"] = stallBeforeCpu;
    state.counters["stall_after_frame_ms"] = stallAfter;
    state.counters["stall_after_frame_cpu_ms"] = stallAfterCpu;
}
BENCHMARK(BM_OpenStoredStock)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    qputenv("VANTORA_DATA_DIR", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("VANTORA_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    // Nothing listens there: the quote and directory fetches fail at once, nothing leaves the
    // machine.
    qputenv("VANTORA_QUOTE_HOST", "http://127.0.0.1:9");
    qputenv("VANTORA_DIRECTORY_HOST", "http://127.0.0.1:9");
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    seedDatabase(dir.filePath(QStringLiteral("data/stock_database.sqlite")));

    QQuickView view;
    g_view = &view;
    view.resize(460, 860);
    startApp(&view);
    view.show();
    if (!testsupport::waitUntil([] { return nav() && nav()->depth() == 1; }, 20000)) {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    testsupport::waitUntil(
        [] {
            auto* hud = services().get<LxHud>();
            return hud && !hud->loadingVisible();
        },
        10000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
