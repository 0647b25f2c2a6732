// The editor's trades at 1,000 trades of one stock:
//  - the first read into the section's models (all, incomplete, completed, filtered);
//  - a reload that finds one trade edited, and one that finds nothing changed;
//  - a new current price (every card's figures);
//  - the read from a real database file plus the models, end to end.

#include "TaskWait.h"

#include "../support/TradeRows.h"

#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "common/database/TradeOps.h"
#include "modules/stockedit/StockeditTrades.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vantora;
using vantora::bench::tradeNo;

namespace {

// With n = 1000 the ids run from 1000 down to 1, because tradeNo(i) has id i + 1.
QList<StockTrade> tradeList(int n) {
    QList<StockTrade> out;
    for (int i = n - 1; i >= 0; --i) // newest first, as read
        out.append(tradeNo(i));
    return out;
}

// For the benchmarks that hand their trades straight to applyTrades instead of reading a database.
StockeditTradesServices noServices() {
    return {};
}

void BM_FirstRead(benchmark::State& state) {
    const QList<StockTrade> list = tradeList(int(state.range(0)));
    for (auto _ : state) {
        // A new object in each pass makes every applyTrades a first read; building and destroying
        // it is part of the measured time.
        StockeditTrades trades(noServices());
        trades.setCurrentPrice(QStringLiteral("12.34"));
        trades.applyTrades(list);
        benchmark::DoNotOptimize(trades.filteredTrades()->count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReloadOneEdited(benchmark::State& state) {
    const QList<StockTrade> list = tradeList(int(state.range(0)));
    QList<StockTrade> edited = list;
    // For 1,000 trades this is index 500, which holds tradeNo(499) with id 500.
    edited[edited.size() / 2].remark = QStringLiteral("edited");
    StockeditTrades trades(noServices());
    trades.setCurrentPrice(QStringLiteral("12.34"));
    trades.applyTrades(list);
    bool flip = false;
    for (auto _ : state) {
        // flip turns true in the first pass, so edited comes first and the lists then alternate.
        // Applying one list every time would leave nothing changed from the second pass on.
        trades.applyTrades((flip = !flip) ? edited : list);
    }
}

void BM_ReloadUnchanged(benchmark::State& state) {
    const QList<StockTrade> list = tradeList(int(state.range(0)));
    StockeditTrades trades(noServices());
    // Applied once before timing, so that the first measured pass already finds the same list in
    // place.
    trades.applyTrades(list);
    for (auto _ : state)
        trades.applyTrades(list);
}

void BM_NewCurrentPrice(benchmark::State& state) {
    StockeditTrades trades(noServices());
    trades.applyTrades(tradeList(int(state.range(0))));
    bool flip = false;
    // Alternates two prices, 12.34 first, so that each call differs from the one before it.
    for (auto _ : state)
        trades.setCurrentPrice((flip = !flip) ? QStringLiteral("12.34") : QStringLiteral("9.87"));
}

void BM_ReadFromFile(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    auto db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("trades.sqlite")));
    const qint64 stockId = testsupport::awaitTask(
        db->run(StockOps::addStock, stockItemsInsert("sh", "贵州茅台", "sh600519", {})));
    // One transaction for all inserts spares a commit per trade.
    auto fill = db->runInTransaction([n, stockId](DbConnection& c) {
        for (int i = 0; i < n; ++i)
            TradeOps::addStockTrade(c, vantora::bench::tradeInsert(i, stockId));
    });
    testsupport::awaitTask(std::move(fill), 120000);
    DatabaseManager databases;
    databases.useDatabase(db);
    StockeditTrades trades(StockeditTradesServices{.databases = &databases});
    trades.setCurrentPrice(QStringLiteral("12.34"));
    trades.setStockId(stockId);
    // Waits until the object is idle, so that work left from setStockId does not run into the
    // first measured pass.
    testsupport::waitUntil([&] { return !trades.busy(); });
    for (auto _ : state) {
        // Empties the models so that loadTrades has to fill them again; otherwise later passes
        // would measure an unchanged reload. The clearing is timed too.
        trades.applyTrades({});
        testsupport::awaitTask(trades.loadTrades());
        benchmark::DoNotOptimize(trades.count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_FirstRead)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadOneEdited)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadUnchanged)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewCurrentPrice)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromFile)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Created before the benchmarks run, since Qt's event processing needs an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
