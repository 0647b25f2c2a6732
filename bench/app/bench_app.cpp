// The running program beside floors measured in the same run:
//
// - start-up: `vantora --startup-time` over a list of N stocks, whole process (spawn to the line
//   it prints once the stored rows are on screen: the first screenful, and all of them), beside a
//   minimal Qt Quick window to its first frame (bench_floor_window), spawned the same way;
// - memory: `vantora --memory-after-refresh` over N stocks quoted by a loopback service, beside
//   the same program over an empty list, and the longest UI-thread stall of that refresh;
// - keystrokes: `vantora --bench-keys` types a code and erases it into the real search field;
//   beside it the list's own work for the same keys with no view (filter, sort, model signals).
//
//   bench_app --benchmark_counters_tabular=true
//
// Both programs run headless (offscreen, software renderer). The machine is shared: compare the
// ratios, not the milliseconds.

#include "common/core/Clock.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "main/ServiceRegistry.h"
#include "modules/homestock/HomestockController.h"

#include "../support/QuoteServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

using namespace vantora;

namespace {

QTemporaryDir* g_dir = nullptr;
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 30));
// The script the program types by default: a code narrowed down and erased, three times.
const QString kKeys = QStringLiteral("6001\b\b\b\b").repeated(3);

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
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return !failed;
}

QString codeOf(int i) {
    return QStringLiteral("sh%1").arg(600000 + i);
}

// A data folder whose list holds `count` stocks (every third held, every seventh with an
// alias, a few pinned), made once per count.
QString dataDir(int count) {
    const QString dir = g_dir->filePath(QStringLiteral("data_%1").arg(count));
    const QString file = QDir(dir).filePath(QStringLiteral("stock_database.sqlite"));
    if (QFile::exists(file))
        return dir;
    QDir().mkpath(dir);
    AppDatabase db(file);
    runTask(db.runInTransaction([count](DbConnection& c) {
        for (int i = 0; i < count; ++i)
            StockOps::addStock(
                c, stockItemsInsert(
                       QStringLiteral("sh"), QStringLiteral("Stock%1").arg(i), codeOf(i),
                       // Edited in an order unrelated to the codes: a search hits rows all over
                       // the list.
                       {.updateAt = kNow.addSecs(-qint64(i) * 7919 % count * 60),
                        .alias = i % 7 == 0 ? std::optional<QString>(QStringLiteral("A%1").arg(i))
                                            : std::nullopt,
                        .currentPrice = QStringLiteral("%1").arg(10 + i % 90),
                        .opTop = i % 500 == 0,
                        .opBuy = i % 3 == 0,
                        .pPriceBuy = QStringLiteral("1000"),
                        .pMarketCapBuy = QStringLiteral("100000"),
                        .pPeTtmBuy = QStringLiteral("100"),
                        .rBuyPrice = QStringLiteral("%1").arg(5 + i % 50),
                        .rHoldShares = QStringLiteral("100")}));
    }));
    runTask(db.close());
    return dir;
}

QProcessEnvironment programEnvironment(const QString& dataDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = dataDir + QStringLiteral("_home");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Shanghai"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("VANTORA_DATA_DIR"), dataDir);
    env.insert(QStringLiteral("VANTORA_CONFIG_DIR"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // Nothing listens there: the quote and directory fetches fail at once, nothing leaves the
    // machine.
    for (const char* host : {"VANTORA_QUOTE_HOST", "VANTORA_DIRECTORY_HOST"})
        env.insert(QLatin1String(host), QStringLiteral("http://127.0.0.1:9"));
    return env;
}

struct ProgramRun {
    bool ok = false;
    double wallMs = 0; // spawn to the line
    QHash<QString, double> values;
};

// Starts `program` and waits for its line beginning with `prefix` ("name k=v k=v ...").
ProgramRun runProgram(const QString& program, const QStringList& args,
                      const QProcessEnvironment& env, const QByteArray& prefix) {
    ProgramRun run;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    QByteArray out;
    while (clock.elapsed() < 120000) {
        if (p.canReadLine() || p.waitForReadyRead(50)) {
            while (p.canReadLine()) {
                const QByteArray line = p.readLine().trimmed();
                if (!line.startsWith(prefix))
                    continue;
                run.wallMs = double(clock.nsecsElapsed()) / 1e6;
                for (const QByteArray& part : line.split(' ')) {
                    const qsizetype eq = part.indexOf('=');
                    if (eq > 0)
                        run.values.insert(QString::fromLatin1(part.left(eq)),
                                          part.mid(eq + 1).toDouble());
                }
                run.ok = true;
                p.waitForFinished(60000);
                return run;
            }
        } else if (p.state() == QProcess::NotRunning) {
            break;
        }
    }
    p.kill();
    p.waitForFinished();
    return run;
}

double median(QList<double> v) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// --- start-up ---------------------------------------------------------------------------------

void BM_StartupToRows(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString dir = dataDir(count);
    const QProcessEnvironment env = programEnvironment(dir);
    // A first start outside the timing: the data folder's first-run files, the disk cache.
    runProgram(QStringLiteral(VANTORA_BINARY), {QStringLiteral("--startup-time")}, env, "startup");
    QList<double> floor, app, appAll, inside, rss;
    double rows = 0;
    for (auto _ : state) {
        const ProgramRun f =
            runProgram(QStringLiteral(FLOOR_WINDOW_BINARY), {}, env, "floor first_frame_ms=");
        const ProgramRun a = runProgram(QStringLiteral(VANTORA_BINARY),
                                        {QStringLiteral("--startup-time")}, env, "startup");
        if (!f.ok || !a.ok) {
            state.SkipWithError("a program did not report");
            return;
        }
        floor.append(f.wallMs);
        // The line comes once all rows are shown; a large list showed its first rows before.
        const double shown = a.values.value(QStringLiteral("rows_shown_ms"));
        const double allShown = a.values.value(QStringLiteral("all_rows_ms"), shown);
        app.append(a.wallMs - (allShown - shown));
        appAll.append(a.wallMs);
        inside.append(shown);
        rss.append(a.values.value(QStringLiteral("rss_mib")));
        rows = a.values.value(QStringLiteral("rows"));
    }
    state.counters["floor_ms"] = median(floor);
    state.counters["app_ms"] = median(app);
    state.counters["ratio"] = median(app) / median(floor);
    state.counters["all_rows_ms"] = median(appAll);
    state.counters["all_ratio"] = median(appAll) / median(floor);
    state.counters["in_app_ms"] = median(inside);
    state.counters["rss_mib"] = median(rss);
    state.counters["rows"] = rows;
}
// 0 stocks: the program's own fixed cost, what no list adds to.
BENCHMARK(BM_StartupToRows)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// --- memory -----------------------------------------------------------------------------------

// Resident memory once the rows show and after the first quote refresh (a loopback service that
// quotes every stock), beside the same program over an empty list.
void BM_MemoryAfterRefresh(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString dir = dataDir(count);
    QProcessEnvironment env = programEnvironment(dir);
    const bench::ThreadedQuoteServer quotes(bench::replyFor(count));
    env.insert(QStringLiteral("VANTORA_QUOTE_HOST"), quotes.url());
    const QProcessEnvironment empty = programEnvironment(dataDir(0));
    ProgramRun floor, app;
    for (auto _ : state) {
        floor = runProgram(QStringLiteral(VANTORA_BINARY), {QStringLiteral("--startup-time")},
                           empty, "startup");
        // Each run starts from the stored list as made: the last run's refresh wrote to it.
        const QString copy = dir + QStringLiteral("_run");
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        QFile::copy(QDir(dir).filePath(QStringLiteral("stock_database.sqlite")),
                    QDir(copy).filePath(QStringLiteral("stock_database.sqlite")));
        env.insert(QStringLiteral("VANTORA_DATA_DIR"), copy);
        app = runProgram(QStringLiteral(VANTORA_BINARY), {QStringLiteral("--memory-after-refresh")},
                         env, "memory");
        if (!floor.ok || !app.ok) {
            state.SkipWithError("a program did not report");
            return;
        }
    }
    const double empty_ = floor.values.value(QStringLiteral("rss_mib"));
    const double refreshed = app.values.value(QStringLiteral("rss_refreshed_mib"));
    state.counters["floor_empty_mib"] = empty_;
    state.counters["rows_mib"] = app.values.value(QStringLiteral("rss_rows_mib"));
    state.counters["refreshed_mib"] = refreshed;
    state.counters["ratio"] = empty_ > 0 ? refreshed / empty_ : 0;
    // The longest the UI thread was held from the rows shown to the refresh drawn.
    state.counters["stall_ms"] = app.values.value(QStringLiteral("stall_ms"));
    state.counters["stall_cpu_ms"] = app.values.value(QStringLiteral("stall_cpu_ms"));
}
BENCHMARK(BM_MemoryAfterRefresh)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// --- keystrokes -------------------------------------------------------------------------------

// The list's work for the same keys with no view: the floor of a keystroke.
double modelOnlyMsPerKey(const QString& dir) {
    const QString copy = dir + QStringLiteral("_model.sqlite");
    QFile::remove(copy);
    QFile::copy(QDir(dir).filePath(QStringLiteral("stock_database.sqlite")), copy);
    auto db = std::make_shared<AppDatabase>(copy);
    static DatabaseManager databases;
    databases.useDatabase(db);
    double total = 0;
    {
        HomestockController c(HomestockServices{.databases = &databases});
        runTask(c.getDatasTask());
        QString text;
        QElapsedTimer clock;
        for (const QChar ch : kKeys) {
            if (ch == u'\b')
                text.chop(1);
            else
                text += ch;
            clock.start();
            c.filterItems(text);
            total += double(clock.nsecsElapsed()) / 1e6;
        }
    }
    runTask(db->close());
    return total / double(kKeys.size());
}

void BM_SearchKeysInApp(benchmark::State& state) {
    const int count = int(state.range(0));
    const QString dir = dataDir(count);
    const QProcessEnvironment env = programEnvironment(dir);
    ProgramRun a;
    double floorMs = 0;
    for (auto _ : state) {
        floorMs = modelOnlyMsPerKey(dir);
        a = runProgram(QStringLiteral(VANTORA_BINARY), {QStringLiteral("--bench-keys")}, env,
                       "key-bench");
        if (!a.ok || a.values.value(QStringLiteral("keys")) == 0) {
            state.SkipWithError("the program did not type");
            return;
        }
    }
    const double handle = a.values.value(QStringLiteral("handle_mean_ms"));
    const double frame = a.values.value(QStringLiteral("frame_mean_ms"));
    state.counters["floor_model_ms"] = floorMs;
    state.counters["key_ms"] = handle;
    state.counters["key_max_ms"] = a.values.value(QStringLiteral("handle_max_ms"));
    state.counters["ratio"] = floorMs > 0 ? handle / floorMs : 0;
    state.counters["to_frame_ms"] = frame;
    state.counters["to_frame_max_ms"] = a.values.value(QStringLiteral("frame_max_ms"));
}
BENCHMARK(BM_SearchKeysInApp)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CACHE_HOME", (dir.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("VANTORA_DATA_DIR", (dir.path() + QStringLiteral("/own")).toUtf8());
    clock::setNowForTesting([] { return kNow; });
    // --make-data N DIR: only builds the data folder of N stocks in DIR (to run the program by
    // hand: VANTORA_DATA_DIR=DIR vantora --startup-time).
    if (argc == 4 && qstrcmp(argv[1], "--make-data") == 0) {
        const QString made = dataDir(QByteArray(argv[2]).toInt());
        QDir().mkpath(QString::fromLocal8Bit(argv[3]));
        return QFile::copy(QDir(made).filePath(QStringLiteral("stock_database.sqlite")),
                           QDir(QString::fromLocal8Bit(argv[3]))
                               .filePath(QStringLiteral("stock_database.sqlite")))
                   ? 0
                   : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
