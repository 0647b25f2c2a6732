// The two heavy storage patterns, through AppDatabase and as a minimal raw-sqlite3 program
// running the same SQL in one transaction:
//  - a quote refresh: per stock, 11 columns written by code and 3 once-a-day message checks;
//  - the home list: 10,000 stocks read in list order, then their tags in one query.

#include "DbTestSupport.h"

#include "common/database/AppDatabase.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vantora;

namespace {

// dated: every stock gets its own creation and edit time (hours and days apart, across years and
// so across daylight-saving changes where the zone has them), as a journal kept for a while has;
// otherwise all rows carry the second they were written in.
QString makeFile(QTemporaryDir& dir, int stocks, int tagsPerStock, bool dated = false) {
    // The file name holds the stock count and the dated flag but not tagsPerStock, so two calls in
    // one directory that differ only in tags would open the same file. Each benchmark avoids this
    // with its own QTemporaryDir.
    const QString path =
        dir.filePath(QStringLiteral("bench_%1%2.sqlite").arg(stocks).arg(dated ? "_dated" : ""));
    // A fixed instant in June 2025 rather than the current time, so the dated rows carry the same
    // times on every run.
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1750000000);
    AppDatabase db(path);
    auto fill = db.runInTransaction([=](DbConnection& c) {
        for (int i = 0; i < stocks; ++i) {
            const QString code = QStringLiteral("sh%1").arg(600000 + i);
            StockItemsCompanion rest{.pPriceBuy = QString("10"),
                                     .pPriceSale = QString("20"),
                                     .rBuyPrice = QString("12.5"),
                                     .rHoldShares = QString("300")};
            if (dated) {
                // Stock i is created i days and edited i hours before base. With 10,000 stocks the
                // last one was created 9,999 days back, about 27 years, and edited about 416 days
                // back. The cast to qint64 keeps the product out of int range limits.
                rest.createdAt = base.addSecs(-qint64(i) * 86400);
                rest.updateAt = base.addSecs(-qint64(i) * 3600);
            }
            const qint64 id = StockOps::addStock(
                c, stockItemsInsert("sh", QStringLiteral("股票%1").arg(i), code, std::move(rest)));
            // Tag ids cycle through 1 to 5: with two tags, stock 3 gets 4 and 5, stock 4 gets 5
            // and 1. A stock's tags stay distinct as long as tagsPerStock is at most 5.
            for (int t = 0; t < tagsPerStock; ++t)
                c.insert(stockTagsInsert(id, 1 + (i + t) % 5));
            // A quarter of the stocks get one message, and its last value rotates as 1 + i % 3:
            // stock 0 gives 1, stock 4 gives 2, stock 8 gives 3, stock 12 gives 1 again.
            if (i % 4 == 0) // some history of alert messages
                MessageOps::addMessage(c, messageItemsInsert(code, "n", 1, 1 + i % 3));
        }
    });
    // The transaction has to finish before the path is handed out, since callers open the file
    // themselves and expect it filled.
    dbtest::await(std::move(fill), 600000);
    return path;
}

struct Quote {
    QString code, price, pe, cap, pb;
};

// Codes follow the same sh600000 + i series as makeFile, so each quote finds its row as long as n
// is no larger than the stock count. Only the price depends on round: stock 8 is quoted at 12 in
// round 1 and 13 in round 2, so successive refreshes write a new price instead of the one already
// stored.
QList<Quote> quotes(int n, int round) {
    QList<Quote> out;
    for (int i = 0; i < n; ++i)
        out.append({QStringLiteral("sh%1").arg(600000 + i), QString::number(10 + round + i % 7),
                    QString::number(20.5 + i % 3), QString::number(1000 + i), "1.5"});
    return out;
}

// Filling the file happens before the loop and is not timed. Building the quotes is timed, here
// and in BM_RefreshRaw alike, so it adds the same work to both sides of the comparison.
void BM_RefreshApi(benchmark::State& state) {
    const int n = int(state.range(0));
    // Declared before the database so that it is destroyed after it: the folder is removed only
    // once the AppDatabase object is gone.
    QTemporaryDir dir;
    AppDatabase db(makeFile(dir, n, 2));
    int round = 0;
    for (auto _ : state) {
        const QList<Quote> qs = quotes(n, ++round);
        const QDateTime now = QDateTime::currentDateTime();
        // The quotes and the time are captured by value, so the callback owns what it reads. All
        // stocks go through one transaction, matching the single BEGIN and COMMIT of the raw
        // version.
        auto task = db.runInTransaction([qs, now](DbConnection& c) {
            int hits = 0;
            for (const Quote& q : qs) {
                for (qint64 kind = 1; kind <= 3; ++kind)
                    hits += MessageOps::hasMessageToday(c, kind, 1, q.code);
                StockOps::updateStock(c, {.code = q.code,
                                          .currentPrice = q.price,
                                          .peRatioTtm = q.pe,
                                          .totalMarketCap = q.cap,
                                          .pbRatio = q.pb,
                                          .cMeetUpdateAt = now,
                                          .cNearUpdateAt = now,
                                          .cPriceCondition = 4,
                                          .cMarketCapCondition = 1,
                                          .cPeTtmCondition = 0});
            }
            // The count is returned and passed to DoNotOptimize so that the message checks have a
            // result that is used.
            return hits;
        });
        benchmark::DoNotOptimize(dbtest::await(std::move(task), 600000));
    }
}

// Passes the three non-error codes, so it serves open, prepare, exec and step alike. The db
// argument must be the connection that produced rc, because the message is read from its last
// error.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_RefreshRaw(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QByteArray path = makeFile(dir, n, 2).toUtf8();
    sqlite3* db = nullptr;
    check(sqlite3_open(path.constData(), &db), db);
    // Both statements are prepared once and reused for all stocks and rounds, so parsing and
    // planning the SQL stay outside the timed loop.
    sqlite3_stmt *upd = nullptr, *cnt = nullptr;
    check(
        sqlite3_prepare_v2(db,
                           "UPDATE stock_items SET code = ?, current_price = ?, pe_ratio_ttm = ?, "
                           "total_market_cap = ?, pb_ratio = ?, c_meet_update_at = ?, "
                           "c_near_update_at = ?, c_price_condition = ?, "
                           "c_market_cap_condition = ?, c_pe_ttm_condition = ? WHERE code = ?",
                           -1, &upd, nullptr),
        db);
    check(
        sqlite3_prepare_v2(db,
                           "SELECT COUNT(id) FROM message_items WHERE stock_code = ? AND "
                           "msg_type = ? AND cond_kind = ? AND created_at >= ? AND created_at < ?",
                           -1, &cnt, nullptr),
        db);
    int round = 0;
    for (auto _ : state) {
        const QList<Quote> qs = quotes(n, ++round);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Local midnight as epoch seconds, the inclusive lower bound of the message check; the
        // upper bound is exclusive.
        const qint64 midnight = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
        int hits = 0;
        // IMMEDIATE takes the write lock at the start, not at the first UPDATE after the reads.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        for (const Quote& q : qs) {
            const QByteArray code = q.code.toUtf8();
            for (int kind = 1; kind <= 3; ++kind) {
                sqlite3_bind_text(cnt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(cnt, 2, 1);
                sqlite3_bind_int64(cnt, 3, kind);
                sqlite3_bind_int64(cnt, 4, midnight);
                sqlite3_bind_int64(cnt, 5, midnight + 86400);
                // COUNT yields one row even when nothing matches, so the value has to be compared
                // with zero; each check adds 0 or 1 to hits however many messages match.
                if (sqlite3_step(cnt) == SQLITE_ROW)
                    hits += sqlite3_column_int64(cnt, 0) > 0;
                // A stepped statement must be reset before it can be bound again for the next
                // kind.
                sqlite3_reset(cnt);
            }
            const QByteArray price = q.price.toUtf8(), pe = q.pe.toUtf8(), cap = q.cap.toUtf8(),
                             pb = q.pb.toUtf8();
            sqlite3_bind_text(upd, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upd, 2, price.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upd, 3, pe.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upd, 4, cap.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upd, 5, pb.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(upd, 6, now);
            sqlite3_bind_int64(upd, 7, now);
            sqlite3_bind_int64(upd, 8, 4);
            sqlite3_bind_int64(upd, 9, 1);
            sqlite3_bind_int64(upd, 10, 0);
            // The code is bound twice: parameter 1 is the value written to the column, parameter
            // 11 picks the row in the WHERE clause.
            sqlite3_bind_text(upd, 11, code.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(upd), db);
            sqlite3_reset(upd);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        benchmark::DoNotOptimize(hits);
    }
    // Statements are finalized before the close, because sqlite3_close refuses with SQLITE_BUSY
    // while any remain.
    sqlite3_finalize(upd);
    sqlite3_finalize(cnt);
    sqlite3_close(db);
}

// Arg: 1 for rows that each carry their own times.
void BM_HomeListApi(benchmark::State& state) {
    QTemporaryDir dir;
    AppDatabase db(makeFile(dir, 10000, 2, state.range(0) != 0));
    for (auto _ : state) {
        // The rows must arrive before the tags are asked for, since the second query is built from
        // the stocks the first one returned.
        auto list = db.run(StockOps::getStockItemsOnHome, false, false);
        QList<StockItem> rows = dbtest::await(std::move(list));
        auto tagged = StockOps::getStockItemsWithTagsByStockItems(db, rows);
        rows = dbtest::await(std::move(tagged));
        benchmark::DoNotOptimize(rows.size());
    }
}

// Raw: the same two statements, every column read into Qt values as the records hold them.
void BM_HomeListRaw(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = makeFile(dir, 10000, 2, state.range(0) != 0).toUtf8();
    sqlite3* db = nullptr;
    check(sqlite3_open(path.constData(), &db), db);
    sqlite3_stmt *list = nullptr, *tags = nullptr;
    std::string cols;
    // The select list comes from the record's own column table, joined as "a, b, c", so the raw
    // query reads the columns in the order of that table.
    for (const ColumnInfo& c : StockItem::columns)
        cols += (cols.empty() ? "" : ", ") + std::string(c.name);
    check(sqlite3_prepare_v2(db,
                             ("SELECT " + cols +
                              " FROM stock_items WHERE op_delete = 0 ORDER BY op_top DESC, "
                              "update_at DESC")
                                 .c_str(),
                             -1, &list, nullptr),
          db);
    // json_each turns one bound string such as "[7,9]" into a set of ids, so a single prepared
    // statement serves a list of any length; "[]" matches nothing.
    check(sqlite3_prepare_v2(db,
                             "SELECT l.stock_id, t.id, t.name, t.sort_order FROM stock_item_tags t "
                             "INNER JOIN stock_tags l ON l.tag_id = t.id WHERE l.stock_id IN "
                             "(SELECT value FROM json_each(?))",
                             -1, &tags, nullptr),
          db);
    for (auto _ : state) {
        QList<QVariantList> rows;
        std::string ids = "[";
        while (sqlite3_step(list) == SQLITE_ROW) {
            QVariantList row;
            // The bound has to stay in step with the number of entries in StockItem::columns,
            // which supplies the select list.
            for (int i = 0; i < 36; ++i) {
                // Integers are kept as qint64 and everything else is read as text. A NULL column
                // has no text and zero bytes, which gives a null QString.
                if (sqlite3_column_type(list, i) == SQLITE_INTEGER)
                    row << qint64(sqlite3_column_int64(list, i));
                else
                    row << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(list, i)),
                        sqlite3_column_bytes(list, i));
            }
            // Relies on the id being the first selected column. The size test skips the comma
            // after the opening bracket: "[" becomes "[7", then "[7,9".
            ids += (ids.size() > 1 ? "," : "") + std::to_string(row[0].toLongLong());
            rows << row;
        }
        sqlite3_reset(list);
        ids += "]";
        // Tags gathered by stock id; a stock without tags has no entry here.
        QHash<qint64, QList<QPair<qint64, QString>>> groups;
        sqlite3_bind_text(tags, 1, ids.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(tags) == SQLITE_ROW)
            groups[sqlite3_column_int64(tags, 0)].append(
                {sqlite3_column_int64(tags, 1),
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tags, 2)))});
        sqlite3_reset(tags);
        benchmark::DoNotOptimize(groups.size());
    }
    sqlite3_finalize(list);
    sqlite3_finalize(tags);
    sqlite3_close(db);
}

} // namespace

// Wall time is used because AppDatabase does its work on a worker thread, which the CPU time of
// the benchmark's own thread would leave out. The raw runs use it too, so the figures compare.
BENCHMARK(BM_RefreshApi)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefreshRaw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HomeListApi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HomeListRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Must exist before any benchmark runs, because awaiting a database task depends on the Qt
    // event loop.
    QCoreApplication app(argc, argv);
    // Timings, not stalls, are measured here; under valgrind the worker's steps run one thread at
    // a time and hold the event loop for seconds.
    testsupport::loopStallLimitMs() = 3600000;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
