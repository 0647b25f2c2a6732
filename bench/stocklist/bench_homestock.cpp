// Stock list: a keystroke over 10,000 stocks, and a quote refresh of 5,000 stocks end to end
// against a loopback quote server, beside a raw-SQL baseline of the same database work.
//
//   bench_homestock --benchmark_counters_tabular=true
//
// Arg 1 of the refresh benchmarks: 1 = the file carries indexes on stock_items(code) and
// message_items(stock_code, msg_type, cond_kind, created_at), 0 = the schema as shipped.

#include "common/core/Clock.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/QuoteRefresh.h"
#include "modules/homestock/HomestockController.h"

#include "../support/QuoteServer.h"
#include "../support/StallMeter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <ctime>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

using namespace vantora;
using namespace vantora::bench;

namespace {

QTemporaryDir* g_dir = nullptr;
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 30));

bool runTask(QCoro::Task<void> task) {
    bool done = false;
    bool failed = false;
    auto wrapped = [](QCoro::Task<void> t, bool* d, bool* f) -> QCoro::Task<void> {
        try {
            co_await t;
        } catch (...) {
            *f = true;
        }
        *d = true;
    }(std::move(task), &done, &failed);
    // Sleeps until something arrives, as the application's own event loop does: the overload with
    // a time limit never waits and would keep the UI thread spinning on a core the database
    // thread needs.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return !failed;
}

// Answers every request with the same body.
// Answers each quote request with the records of the codes it asks for, as the service does
// (the client asks in batches).
QString makeTemplate(int count, bool indexed) {
    const QString path =
        g_dir->filePath(QStringLiteral("template_%1_%2.sqlite").arg(count).arg(indexed));
    if (QFile::exists(path))
        return path;
    {
        AppDatabase db(path);
        runTask(db.runInTransaction([count, indexed](DbConnection& c) {
            for (int i = 0; i < count; ++i) {
                StockOps::addStock(
                    c,
                    stockItemsInsert(
                        QStringLiteral("sh"), QStringLiteral("Stock%1").arg(i), codeOf(i),
                        {.updateAt = kNow.addSecs(-i * 60),
                         .alias = i % 7 == 0 ? std::optional<QString>(QStringLiteral("A%1").arg(i))
                                             : std::nullopt,
                         .currentPrice = QStringLiteral("%1").arg(10 + i % 90),
                         .opBuy = i % 3 == 0,
                         .pPriceBuy = QStringLiteral("1000"),
                         .pMarketCapBuy = QStringLiteral("100000"),
                         .pPeTtmBuy = QStringLiteral("100"),
                         .rBuyPrice = QStringLiteral("%1").arg(5 + i % 50),
                         .rHoldShares = QStringLiteral("100")}));
                // Today's messages exist already: the checks find them and nothing is added,
                // like every refresh after the first of the day.
                for (int kind = 1; kind <= 3; ++kind)
                    MessageOps::addMessage(
                        c, messageItemsInsert(codeOf(i), QStringLiteral("Stock%1").arg(i), 1, kind,
                                              {.createdAt = kNow.addSecs(-3600)}));
            }
            if (indexed) {
                c.raw().exec("CREATE INDEX IF NOT EXISTS idx_stock_code ON stock_items(code)");
                c.raw().exec("CREATE INDEX IF NOT EXISTS idx_message_day ON "
                             "message_items(stock_code, msg_type, cond_kind, created_at)");
            }
        }));
        runTask(db.close());
    }
    return path;
}

// The program's key-value box, opened in main().
LxCache* g_cache = nullptr;

// The list's services over one database; quotes from `api`.
HomestockServices listServices(std::shared_ptr<AppDatabase> db, LxApi* api = nullptr) {
    static DatabaseManager databases;
    databases.useDatabase(std::move(db));
    return HomestockServices{
        .databases = &databases,
        .cache = g_cache,
        .refresher = std::make_shared<QuoteRefresher>(QuoteRefresher::Deps{.quotes = api}),
        .texts = TextsBridge::instance(),
    };
}

QString freshCopy(const QString& templ) {
    static int n = 0;
    const QString path = g_dir->filePath(QStringLiteral("run%1.sqlite").arg(++n));
    QFile::copy(templ, path);
    return path;
}

// --- keystroke --------------------------------------------------------------------------------

void BM_KeystrokeFilterSortModel(benchmark::State& state) {
    const int count = int(state.range(0));
    auto db = std::make_shared<AppDatabase>(freshCopy(makeTemplate(count, false)));
    HomestockController c(listServices(db));
    c.onSortChanged(1); // by price: a real comparison on every step
    runTask(c.getDatasTask());
    const QStringList keys = {
        QStringLiteral("6"),   QStringLiteral("60"), QStringLiteral("600"), QStringLiteral("6001"),
        QStringLiteral("600"), QStringLiteral("60"), QStringLiteral("6"),   QString()};
    qsizetype i = 0;
    for (auto _ : state) {
        c.filterItems(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(c.items()->count());
    }
    state.counters["rows"] = double(c.items()->count());
    runTask(db->close());
}
BENCHMARK(BM_KeystrokeFilterSortModel)->Arg(10000)->Unit(benchmark::kMillisecond);

// --- refresh ----------------------------------------------------------------------------------

double rawSqlFloorMs(const QString& templ, int count);

// The refresh beside its floor in the same run (the raw SQL below, on the same list), and the
// ratio of the refresh without the transfer to it.
void BM_QuoteRefreshEndToEnd(benchmark::State& state) {
    const int count = int(state.range(1));
    const bool indexed = state.range(0) != 0;
    const QString templ = makeTemplate(count, indexed);
    // The server answers from a thread of its own: its work is no stall of the program's.
    const ThreadedQuoteServer server(replyFor(count));
    LxApi::setHost(server.url());
    StallMeter stall(2);
    LxApi api;
    double refreshMs = 0, netMs = 0, stallMs = 0, busyMs = 0, floorMs = 0;
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes.append(codeOf(i));
    for (auto _ : state) {
        state.PauseTiming();
        floorMs += rawSqlFloorMs(templ, count);
        auto db = std::make_shared<AppDatabase>(freshCopy(templ));
        auto c = std::make_unique<HomestockController>(listServices(db, &api));
        runTask(c->getDatasTask());
        // The transfer and parse alone, to take out of the total.
        QElapsedTimer net;
        net.start();
        runTask([](LxApi* api, QStringList codes) -> QCoro::Task<void> {
            auto request = api->requestStockData(codes);
            co_await request;
        }(&api, codes));
        netMs += double(net.elapsed());
        state.ResumeTiming();

        QElapsedTimer total;
        total.start();
        stall.start();
        runTask(c->dbSyncSerDataTask(false));
        stall.stop();
        stallMs = std::max(stallMs, stall.before);
        busyMs = std::max(busyMs, stall.beforeCpu);
        refreshMs += double(total.elapsed());

        state.PauseTiming();
        c.reset();
        runTask(db->close());
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["refresh_ms"] = refreshMs / n;
    state.counters["net_parse_ms"] = netMs / n;
    state.counters["without_net_ms"] = (refreshMs - netMs) / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["ratio"] = floorMs > 0 ? (refreshMs - netMs) / floorMs : 0;
    state.counters["max_ui_stall_ms"] = stallMs;
    state.counters["max_ui_busy_ms"] = busyMs;
}
BENCHMARK(BM_QuoteRefreshEndToEnd)
    ->Args({1, 1000})
    ->Args({1, 5000})
    ->Args({1, 20000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuoteRefreshEndToEnd)->Args({0, 5000})->Iterations(1)->Unit(benchmark::kMillisecond);

// The two database steps of the refresh on their own (no network, no parse): the one job of
// checks and writes, and the reload that follows it.
void BM_RefreshDatabaseSteps(benchmark::State& state) {
    const int count = 5000;
    const QString templ = makeTemplate(count, true);
    const QList<StockTxModel> quotes = LxApi::parseQuotes(QString::fromLatin1(replyFor(count)));
    double jobMs = 0, reloadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_shared<AppDatabase>(freshCopy(templ));
        auto c = std::make_unique<HomestockController>(listServices(db));
        runTask(c->getDatasTask());
        QList<SharedStock> stocks;
        for (const auto& row : c->dbItems())
            stocks.append(SharedStock(row, &row->stock));
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        const QList<QuoteRefreshItem> items = matchQuotes(stocks, quotes);
        const RefreshSettings settings{0.03, true, kNow};
        runTask([](std::shared_ptr<AppDatabase> db, QList<QuoteRefreshItem> items,
                   RefreshSettings settings) -> QCoro::Task<void> {
            auto job = db->runInTransaction([items, settings](DbConnection& c) {
                return applyQuoteRefresh(c, items, settings, [] { return kNow; });
            });
            co_await job;
        }(db, items, settings));
        jobMs += double(t.restart());
        runTask(c->getDatasTask());
        reloadMs += double(t.elapsed());

        state.PauseTiming();
        c.reset();
        runTask(db->close());
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["job_ms"] = jobMs / n;
    state.counters["reload_ms"] = reloadMs / n;
}
BENCHMARK(BM_RefreshDatabaseSteps)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same database work in raw SQL on one connection, on a fresh copy of `templ`: the changed
// columns written by code in one transaction (the code itself only picks the row), the 15,000
// once-a-day checks in one read transaction, the reload. Returns its wall time in ms.
double rawSqlFloorMs(const QString& templ, int count) {
    const qint64 from = QDateTime(kNow.date(), QTime(0, 0)).toSecsSinceEpoch();
    const QString path = freshCopy(templ);
    QElapsedTimer clock;
    clock.start();
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    {
        SQLite::Transaction tx(db);
        SQLite::Statement up(
            db, "UPDATE stock_items SET name = ?, current_price = ?, "
                "pe_ratio_ttm = ?, total_market_cap = ?, pb_ratio = ?, c_meet_update_at = ?, "
                "c_near_update_at = ?, c_price_condition = ?, c_market_cap_condition = ?, "
                "c_pe_ttm_condition = ? WHERE code = ?");
        for (int i = 0; i < count; ++i) {
            const std::string code = codeOf(i).toStdString();
            up.bind(1, "Stock");
            up.bind(2, "10.25");
            up.bind(3, "12.5");
            up.bind(4, "830.4");
            up.bind(5, "1.3");
            up.bind(6, static_cast<int64_t>(kNow.toSecsSinceEpoch()));
            up.bind(7, static_cast<int64_t>(kNow.toSecsSinceEpoch()));
            up.bind(8, 4);
            up.bind(9, 4);
            up.bind(10, 4);
            up.bind(11, code);
            up.exec();
            up.reset();
        }
        tx.commit();
    }
    {
        SQLite::Transaction tx(db);
        SQLite::Statement q(db, "SELECT COUNT(id) FROM message_items WHERE stock_code = ? "
                                "AND msg_type = ? AND cond_kind = ? AND created_at >= ? "
                                "AND created_at < ?");
        qint64 hits = 0;
        for (int i = 0; i < count; ++i) {
            const std::string code = codeOf(i).toStdString();
            for (int kind = 1; kind <= 3; ++kind) {
                q.bind(1, code);
                q.bind(2, 1);
                q.bind(3, kind);
                q.bind(4, static_cast<int64_t>(from));
                q.bind(5, static_cast<int64_t>(from + 86400));
                if (q.executeStep())
                    hits += q.getColumn(0).getInt64();
                q.reset();
            }
        }
        benchmark::DoNotOptimize(hits);
        tx.commit();
    }
    {
        SQLite::Statement all(db, "SELECT * FROM stock_items WHERE op_delete = 0 "
                                  "ORDER BY op_top DESC, update_at DESC");
        qint64 bytes = 0;
        while (all.executeStep())
            for (int col = 0; col < all.getColumnCount(); ++col)
                bytes += all.getColumn(col).getBytes();
        SQLite::Statement tags(db, "SELECT stock_item_tags.*, stock_tags.stock_id FROM "
                                   "stock_item_tags JOIN stock_tags ON stock_tags.tag_id = "
                                   "stock_item_tags.id");
        while (tags.executeStep())
            ++bytes;
        benchmark::DoNotOptimize(bytes);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_RawSqlBaseline(benchmark::State& state) {
    const int count = 5000;
    const bool indexed = state.range(0) != 0;
    const QString templ = makeTemplate(count, indexed);
    double floorMs = 0;
    for (auto _ : state)
        floorMs += rawSqlFloorMs(templ, count);
    state.counters["floor_ms"] = floorMs / double(state.iterations());
}
BENCHMARK(BM_RawSqlBaseline)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqlBaseline)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CACHE_HOME", (dir.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("VANTORA_DATA_DIR", (dir.path() + QStringLiteral("/data")).toUtf8());
    LxCache cache;
    cache.init();
    g_cache = &cache;
    clock::setNowForTesting([] { return kNow; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
