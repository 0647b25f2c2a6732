// The stock editor's save with its alert checks, on a real database file of 1,000 stocks:
//
// - save: the save as the editor runs it, one job (StockSave::run): the six once-a-day checks
//   (price, market cap and P/E TTM, buy and sell), the messages that are due and the row;
// - split: the same work as separate round trips to the database thread, one per check, one per
//   message and one for the row, as a save that asks the file step by step would;
// - floor: the row alone, one round trip (the least any save can cost), measured in the same
//   iteration.
//
// Each iteration saves three stocks not saved yet today (one per way), so every check finds no
// message and every message is written. `ratio` = save / floor, `split_ratio` = split / floor.
//
//   bench_stockedit_save --benchmark_counters_tabular=true --benchmark_repetitions=3

#include "TaskWait.h"

#include "common/database/AppDatabase.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/plan/MeetMessageWriter.h"
#include "common/plan/StockSave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vantora;

namespace {

constexpr int kStocks = 1000;

QString codeOf(int i) {
    return QStringLiteral("sh%1").arg(600000 + i);
}

void fill(AppDatabase& db) {
    auto task = db.runInTransaction([](DbConnection& c) {
        for (int i = 0; i < kStocks; ++i)
            StockOps::addStock(c, stockItemsInsert("sh", QStringLiteral("股票%1").arg(i), codeOf(i),
                                                   {.currentPrice = QString("10"),
                                                    .pPriceBuy = QString("12"),
                                                    .pPriceSale = QString("8")}));
    });
    testsupport::awaitTask(std::move(task), 600000);
}

// The values the editor writes for stock `i`, and the alerts its points ask for: every
// dimension met on both sides.
StockItemsCompanion valuesOf(int i, const QDateTime& now) {
    StockItemsCompanion values = stockItemsInsert(
        "sh", QStringLiteral("股票%1").arg(i), codeOf(i),
        {.currentPrice = QString("10"), .pPriceBuy = QString("12"), .pPriceSale = QString("8")});
    values.updateAt = now;
    return values;
}

QList<MeetMessageDraft> alertsOf(int i) {
    QList<MeetMessageDraft> out;
    for (int kind = 1; kind <= 3; ++kind)
        for (int type = 1; type <= 2; ++type)
            out.append({.condKind = kind,
                        .msgType = type,
                        .stockCode = codeOf(i),
                        .stockName = QStringLiteral("股票%1").arg(i),
                        .currentValue = QString("10"),
                        .targetValue = QString(type == 1 ? "12" : "8")});
    return out;
}

QCoro::Task<void> saveOneJob(AppDatabase& db, int i, QDateTime now) {
    StockSaveRequest request{
        .values = valuesOf(i, now), .storedId = {}, .alerts = alertsOf(i), .now = now};
    co_await StockSave::run(db, std::move(request));
}

QCoro::Task<void> saveSplit(AppDatabase& db, int i, QDateTime now) {
    for (const MeetMessageDraft& draft : alertsOf(i)) {
        const bool sent = co_await db.run(MessageOps::hasMessageToday, qint64(draft.condKind),
                                          qint64(draft.msgType), draft.stockCode);
        if (!sent)
            co_await db.run(MessageOps::addMessage, MeetMessageWriter::toInsert(draft, now));
    }
    StockItemsCompanion values = valuesOf(i, now);
    co_await db.run(StockOps::addStockOnConflictUpdate, values);
}

QCoro::Task<void> rowOnly(AppDatabase& db, int i, QDateTime now) {
    StockItemsCompanion values = valuesOf(i, now);
    co_await db.run(StockOps::addStockOnConflictUpdate, values);
}

template <typename Make> double timed(Make make) {
    QElapsedTimer timer;
    timer.start();
    testsupport::awaitTask(make(), 60000);
    return timer.nsecsElapsed() / 1e6;
}

void BM_EditorSave(benchmark::State& state) {
    QTemporaryDir dir;
    AppDatabase db(dir.filePath(QStringLiteral("bench_save.sqlite")));
    fill(db);
    int next = 0;
    double save = 0, split = 0, floor = 0;
    for (auto _ : state) {
        if (next + 3 > kStocks) { // every stock has today's messages: start a new day
            state.PauseTiming();
            testsupport::awaitTask(db.run(MessageOps::deleteAllMessages), 60000);
            next = 0;
            state.ResumeTiming();
        }
        const QDateTime now = QDateTime::currentDateTime();
        save += timed([&] { return saveOneJob(db, next, now); });
        split += timed([&] { return saveSplit(db, next + 1, now); });
        floor += timed([&] { return rowOnly(db, next + 2, now); });
        next += 3;
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = save / n;
    state.counters["split_ms"] = split / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = floor > 0 ? save / floor : 0;
    state.counters["split_ratio"] = floor > 0 ? split / floor : 0;
    testsupport::awaitTask(db.close(), 60000);
}

} // namespace

BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
