// Upgrades from every older schema version: a file of that version with realistic rows is
// opened, and every row and column is checked afterwards, changed and unchanged. Also a newer
// file and a file that is not a database.

#include "DbTestSupport.h"

#include "common/database/AppDatabase.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/database/TradeOps.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantora;
using dbtest::await;

namespace {

// One column of one old table, used twice: writeOldFile writes `ddl` and `value` when `since` is
// at most the file's version, and the test later expects `value` or `missing` by the same rule.
// r_hold_status has 8, 2 and 0, so a version 7 file is written without it and must read 0 after
// the upgrade, while a version 8 file must still read 2.
struct Cell {
    const char* column;
    const char* ddl;  // the column as old files declared it
    int since;        // first version whose files have the column
    QVariant value;   // what the old file holds
    QVariant missing; // what the upgrade gives a file that lacked the column
};

// The order of `cells` is the column order of the CREATE TABLE and also of the SELECT that reads
// the row back, so a cell's index finds its value in the result.
struct TableRow {
    const char* table;
    int since; // first version whose files have the table
    QList<Cell> cells;
};

// Stands for SQL NULL, both as a stored value and as an expectation. It is not the same as "":
// p_market_cap_buy holds an empty text that must come back empty, not NULL.
const QVariant null;
// The rows give every timestamp themselves, so this default never supplies a value here. Its text
// still matters, because columnShapes compares defaults as text with those of a new file.
const char* kNow = "INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";

// One row per table in old-file column order (created columns first, added ones after).
QList<TableRow> oldRows() {
    // Ids agree across tables: stock_tags and stock_trades point at stock 7, stock_tags at tag 9,
    // and note_tags at note 3 and tag 4. Referenced tables come before those that refer to them.
    // Change an id here and its references must follow.
    return {
        {"stock_items",
         1,
         {{"id", "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", 1, 7, null},
          {"created_at", kNow, 1, 1700000000, null},
          {"update_at", kNow, 1, 1700000100, null},
          {"market_type", "TEXT NOT NULL", 1, "sh", null},
          {"name", "TEXT NOT NULL", 1, "贵州茅台", null},
          {"code", "TEXT NOT NULL", 1, "sh600519", null},
          {"current_price", "TEXT NULL", 1, "1700.5", null},
          {"pe_ratio_ttm", "TEXT NULL", 1, "30.1", null},
          {"total_market_cap", "TEXT NULL", 1, "21000", null},
          {"pb_ratio", "TEXT NULL", 1, "9.5", null},
          {"dividend_ratio", "TEXT NULL", 1, null, null},
          {"op_top", "INTEGER NOT NULL DEFAULT 0 CHECK (\"op_top\" IN (0, 1))", 1, 1, null},
          {"op_collect", "INTEGER NOT NULL DEFAULT 0 CHECK (\"op_collect\" IN (0, 1))", 1, 0, null},
          {"op_delete", "INTEGER NOT NULL DEFAULT 0 CHECK (\"op_delete\" IN (0, 1))", 1, 0, null},
          {"op_buy", "INTEGER NOT NULL DEFAULT 0 CHECK (\"op_buy\" IN (0, 1))", 1, 1, null},
          {"p_price_buy", "TEXT NULL", 1, "1400", null},
          {"p_price_sale", "TEXT NULL", 1, "2200", null},
          {"p_price_remark", "TEXT NULL", 1, "估值", null},
          {"p_market_cap_buy", "TEXT NULL", 1, "", null},
          {"p_market_cap_sale", "TEXT NULL", 1, null, null},
          {"p_market_remark", "TEXT NULL", 1, null, null},
          {"p_pe_ttm_buy", "TEXT NULL", 1, "20", null},
          {"p_pe_ttm_sale", "TEXT NULL", 1, "40", null},
          {"p_pe_ttm_remark", "TEXT NULL", 1, null, null},
          {"r_all_remark", "TEXT NULL", 1, "长期持有", null},
          {"r_event_remark", "TEXT NULL", 1, null, null},
          {"r_buy_price", "TEXT NULL", 1, "1500", null},
          {"c_meet_update_at", kNow, 1, 1700000200, null},
          {"c_near_update_at", kNow, 1, 1700000300, null},
          {"c_price_condition", "INTEGER NOT NULL DEFAULT 0", 1, 4, null},
          {"c_market_cap_condition", "INTEGER NOT NULL DEFAULT 0", 1, 1, null},
          {"c_pe_ttm_condition", "INTEGER NOT NULL DEFAULT 0", 1, 0, null},
          {"r_hold_shares", "TEXT NULL", 4, "200", null},
          {"r_note", "TEXT NULL", 5, "{\"ops\":[{\"insert\":\"x\\n\"}]}", null},
          {"r_hold_status", "INTEGER NOT NULL DEFAULT 0", 8, 2, 0},
          {"alias", "TEXT NULL", 12, "茅台", null}}},
        {"note_items",
         1,
         {{"id", "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", 1, 3, null},
          {"created_at", kNow, 1, 1600000000, null},
          {"update_at", kNow, 1, 1600000500, null},
          {"title", "TEXT NOT NULL", 1, "复盘笔记", null},
          {"content", "TEXT NULL", 1, "[{\"insert\":\"a\\n\"}]", null},
          {"op_top", "INTEGER NOT NULL DEFAULT 0 CHECK (\"op_top\" IN (0, 1))", 1, 0, null},
          {"op_collect", "INTEGER NOT NULL DEFAULT 0 CHECK (\"op_collect\" IN (0, 1))", 1, 1, null},
          {"op_delete", "INTEGER NOT NULL DEFAULT 0 CHECK (\"op_delete\" IN (0, 1))", 1, 0, null}}},
        {"stock_item_tags",
         1,
         {{"id", "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", 1, 9, null},
          {"name", "TEXT NOT NULL", 1, "自选", null},
          {"sort_order", "INTEGER NOT NULL DEFAULT 0", 9, 3, 0}}},
        {"stock_tags",
         1,
         {{"stock_id", "INTEGER NOT NULL REFERENCES stock_items (id)", 1, 7, null},
          {"tag_id", "INTEGER NOT NULL REFERENCES stock_item_tags (id)", 1, 9, null}}},
        {"stock_trades",
         2,
         {{"id", "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", 2, 5, null},
          {"created_at", kNow, 2, 1650000000, null},
          {"update_at", kNow, 2, 1650000001, null},
          {"stock_id", "INTEGER NOT NULL REFERENCES stock_items (id)", 2, 7, null},
          {"trade_type", "INTEGER NOT NULL", 2, 1, null},
          {"price", "TEXT NULL", 2, "10.5", null},
          {"shares", "TEXT NULL", 2, "100", null},
          {"remark", "TEXT NULL", 2, "first lot", null},
          {"trade_date", "INTEGER NULL", 6, 1649980800, null},
          // Files up to version 6 get the old price and shares as the opening side.
          {"open_price", "TEXT NULL", 7, "11", "10.5"},
          {"open_shares", "TEXT NULL", 7, "300", "100"},
          {"close_price", "TEXT NULL", 7, "12", null},
          {"close_shares", "TEXT NULL", 7, "300", null},
          {"plan_buy_price", "TEXT NULL", 7, "9", null},
          {"plan_sale_price", "TEXT NULL", 7, "13", null}}},
        {"note_item_tags",
         3,
         {{"id", "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", 3, 4, null},
          {"name", "TEXT NOT NULL", 3, "政策", null},
          {"sort_order", "INTEGER NOT NULL DEFAULT 0", 10, 2, 0}}},
        {"note_tags",
         3,
         {{"note_id", "INTEGER NOT NULL REFERENCES note_items (id)", 3, 3, null},
          {"tag_id", "INTEGER NOT NULL REFERENCES note_item_tags (id)", 3, 4, null}}},
        {"message_items",
         11,
         {{"id", "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", 11, 2, null},
          {"created_at", kNow, 11, 1710000000, null},
          {"update_at", kNow, 11, 1710000000, null},
          {"stock_code", "TEXT NOT NULL", 11, "sh600519", null},
          {"stock_name", "TEXT NOT NULL", 11, "贵州茅台", null},
          {"msg_type", "INTEGER NOT NULL", 11, 1, null},
          {"cond_kind", "INTEGER NOT NULL", 11, 2, null},
          {"current_value", "TEXT NULL", 11, "21000", null},
          {"target_value", "TEXT NULL", 11, "20000", null},
          {"is_read", "INTEGER NOT NULL DEFAULT 0 CHECK (\"is_read\" IN (0, 1))", 11, 1, null}}},
    };
}

// Turns a stored value into a form that same() can compare. NULL is tested first because getText
// would give an empty string for it, which would hide the difference between NULL and "".
QVariant read(const SQLite::Column& c) {
    if (c.isNull())
        return QVariant();
    if (c.isInteger())
        return QVariant(qint64(c.getInt64()));
    return QVariant(QString::fromUtf8(c.getText()));
}

// NULL matches only NULL; everything else is compared as text. That is needed because the cells
// hold int while read() returns qint64: both print 7 as "7". It also means the number 1 equals the
// text "1", so declared types are left to columnShapes.
bool same(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// Builds a file as `version` would have left it: only tables and columns whose `since` is not
// above it, with one row in each table. Version 1 gives four tables, version 2 adds stock_trades.
// The path must not hold these tables yet, or CREATE TABLE throws.
void writeOldFile(const QString& path, int version) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const auto& t : oldRows()) {
        if (t.since > version)
            continue;
        // `names`, `marks` and `values` grow together, so one index means the same column in each.
        // `defs` can get one more entry, the table's primary key.
        QStringList defs, names, marks;
        QVariantList values;
        for (const auto& c : t.cells) {
            if (c.since > version)
                continue;
            defs << QString("\"%1\" %2").arg(c.column, c.ddl);
            names << QString("\"%1\"").arg(c.column);
            marks << "?";
            values << c.value;
        }
        // True for the link tables stock_tags and note_tags only. stock_item_tags and
        // note_item_tags also end in "_tags", but they contain "item" and declare their key on
        // `id`. The key of a link table spans all its columns.
        if (QString(t.table).endsWith("_tags") && !QString(t.table).contains("item"))
            defs << QString("PRIMARY KEY (%1)").arg(names.join(", "));
        db.exec(QString("CREATE TABLE \"%1\" (%2)").arg(t.table, defs.join(", ")).toStdString());
        SQLite::Statement ins(db, QString("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                      .arg(t.table, names.join(", "), marks.join(", "))
                                      .toStdString());
        for (int i = 0; i < values.size(); ++i) {
            // Bind positions count from 1 while the list counts from 0; bind with a position alone
            // stores NULL. Numbers in oldRows are plain int literals, so only that type is tested;
            // a cell given as qint64 would be bound as text.
            if (values[i].isNull())
                ins.bind(i + 1);
            else if (values[i].typeId() == QMetaType::Int)
                ins.bind(i + 1, int64_t(values[i].toLongLong()));
            else
                ins.bind(i + 1, values[i].toString().toStdString());
        }
        ins.exec();
    }
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

// (name, type, notnull, default, pk) of every column, by name.
QMap<QString, QString> columnShapes(SQLite::Database& db, const QString& table) {
    // Keyed by name since ALTER TABLE adds columns at the end, so an upgraded table may order them
    // differently from a new one. The stock_id of an old stock_tags gives "INTEGER|1||1": not
    // null, no default, first in the key. CHECK and REFERENCES clauses are not part of the shape.
    QMap<QString, QString> out;
    // The function form of table_info accepts the table name as a bound value. "notnull" is quoted
    // because it is also an SQL keyword.
    SQLite::Statement q(db,
                        "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    q.bind(1, table.toStdString());
    while (q.executeStep())
        out[q.getColumn(0).getText()] = QString("%1|%2|%3|%4")
                                            .arg(q.getColumn(1).getText())
                                            .arg(q.getColumn(2).getInt())
                                            .arg(q.getColumn(3).getText())
                                            .arg(q.getColumn(4).getInt());
    return out;
}

// Returns an empty array when the file cannot be opened, so a missing file reads like an empty
// one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test works in its own temporary directory, so none depends on the files or the order of the
// others.
class TestMigration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void upgradesEveryRowAndColumn_data();
    void upgradesEveryRowAndColumn();
    void newerFileIsLeftAlone();
    void notADatabaseFailsAndIsNotModified();
    void halfUpgradedFileStillUpgrades();
};

void TestMigration::upgradesEveryRowAndColumn_data() {
    QTest::addColumn<int>("version");
    // Covers each version below the current 13. A new schema version needs this bound raised,
    // oldRows extended, and the 13 and 14 used in the tests below moved up.
    for (int v = 1; v <= 12; ++v)
        QTest::addRow("version %d", v) << v;
}

// Compares an upgraded file with one created new: first through the record layer, then with plain
// SQLite connections that check the shape of each table and the content of each cell.
void TestMigration::upgradesEveryRowAndColumn() {
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.sqlite"), old = dir.filePath("old.sqlite");
    {
        AppDatabase db(fresh);
        // The messages themselves are not used. Waiting for the query makes sure the new file has
        // its tables before the block ends.
        await(db.run(MessageOps::getMessages));
    }
    writeOldFile(old, version);
    {
        AppDatabase db(old);
        // Read through the record layer too: column order in old files differs.
        const auto stocks = await(db.run(StockOps::getAllStockItems));
        QCOMPARE(stocks.size(), 1);
        QCOMPARE(stocks[0].code, "sh600519");
        // Columns added by the upgrade are NULL and must arrive as "no value": hold shares for
        // files before version 4, the alias before version 12.
        QCOMPARE(stocks[0].rHoldShares.has_value(), version >= 4);
        QCOMPARE(stocks[0].alias.has_value(), version >= 12);
        QCOMPARE(await(db.run(TradeOps::getAllStockTrades)).size(), version >= 2 ? 1 : 0);
    }

    // Opened read-only, SQLiteCpp's default, and only after both AppDatabase objects are gone, so
    // the checks see what is in the files and cannot change it.
    SQLite::Database ref(fresh.toStdString()), up(old.toStdString());
    QCOMPARE(dbtest::scalar(up, "PRAGMA user_version"), 13);
    // note_assets is absent from oldRows, so no old file contains it; the upgrade must create it,
    // and its shape is all that is compared.
    for (const char* table :
         {"stock_items", "note_items", "stock_item_tags", "stock_tags", "stock_trades",
          "note_item_tags", "note_tags", "message_items", "note_assets"})
        QCOMPARE(columnShapes(up, table), columnShapes(ref, table));

    // Selects every listed column, also those the old file lacked, since all must exist by now.
    // Naming them gives the order of `cells` whatever the order in the file.
    for (const auto& t : oldRows()) {
        QStringList names;
        for (const auto& c : t.cells)
            names << QString("\"%1\"").arg(c.column);
        SQLite::Statement q(up, QString("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                    .arg(names.join(", "), t.table)
                                    .toStdString());
        QList<QVariantList> rows;
        while (q.executeStep()) {
            QVariantList row;
            for (int i = 0; i < names.size(); ++i)
                row << read(q.getColumn(i));
            rows << row;
        }
        // Files of versions 1 and 2 have no note tag table, and the upgrade that creates it also
        // fills it. From version 3 on the file's own single tag must remain alone.
        const bool seededNoteTags = QString(t.table) == "note_item_tags" && version <= 2;
        if (seededNoteTags) {
            // The three note tags of a new file, and nothing else.
            QCOMPARE(rows.size(), 3);
            QCOMPARE(rows[0][1].toString(), "股票");
            QCOMPARE(rows[1][1].toString(), "复盘");
            QCOMPARE(rows[2][1].toString(), "政策");
            for (const auto& r : rows)
                QCOMPARE(r[2].toLongLong(), 0);
            continue;
        }
        // The upgrade created this table, so it must exist and be empty.
        if (t.since > version) {
            QVERIFY2(rows.isEmpty(), t.table);
            continue;
        }
        QCOMPARE(rows.size(), 1);
        for (int i = 0; i < t.cells.size(); ++i) {
            const Cell& c = t.cells[i];
            // For open_price a version 7 file keeps its own "11", while a version 6 file expects
            // "10.5", copied from the old price column.
            const QVariant expected = c.since <= version ? c.value : c.missing;
            QVERIFY2(same(rows[0][i], expected),
                     qPrintable(
                         QString("%1.%2: %3 != %4")
                             .arg(t.table, c.column, rows[0][i].toString(), expected.toString())));
        }
    }
}

// Makes a current file, then turns it into a newer one by hand with an extra column, an extra
// table and a higher version number.
void TestMigration::newerFileIsLeftAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("newer.sqlite");
    {
        AppDatabase db(path);
        await(db.run(StockOps::addStock, stockItemsInsert("sh", "A", "sh1")));
    }
    {
        // What a later build might have added.
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("ALTER TABLE stock_items ADD COLUMN future TEXT NULL");
        db.exec("CREATE TABLE later_things (id INTEGER PRIMARY KEY, v TEXT)");
        db.exec("PRAGMA user_version = 14");
    }
    // Taken after the plain connection has closed, so the bytes include its changes.
    const QByteArray before = fileBytes(path);
    {
        AppDatabase db(path);
        QCOMPARE(await(db.run(StockOps::getAllStockItems)).size(), 1);
        // The test adds no tags; these five come with a newly created file.
        QCOMPARE(await(db.run(StockOps::getStockItemTags)).size(), 5);
        // Changes are refused, and say why.
        try {
            await(db.run(StockOps::addStock, stockItemsInsert("sh", "B", "sh2")));
            QFAIL("a write into a newer schema should fail");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.kind(), DatabaseError::Kind::NewerSchema);
        }
    }
    // Nothing written: tables, rows and the version number stay as the newer build left them.
    QCOMPARE(fileBytes(path), before);
}

void TestMigration::notADatabaseFailsAndIsNotModified() {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    QByteArray junk;
    // About 11 KB of text, well over SQLite's 100-byte header, so the content is what gets
    // rejected. An empty file would be accepted as a new database.
    for (int i = 0; i < 300; ++i)
        junk += "this is not a database file, line " + QByteArray::number(i) + "\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    {
        AppDatabase db(path);
        try {
            await(db.run(StockOps::getStockItemTags));
            QFAIL("opening a text file should fail");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.sqliteCode(), 26); // SQLITE_NOTADB
        }
        // A second call on the same object must fail too, not only the one that first met the bad
        // file.
        QVERIFY(!dbtest::failure(db.run(StockOps::addStock, stockItemsInsert("sh", "n", "c")))
                     .isEmpty());
    }
    QCOMPARE(fileBytes(path), junk);
    // No journal or other file may be left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"notes.txt"}));
}

// A file whose earlier upgrade added some columns but never advanced user_version.
void TestMigration::halfUpgradedFileStillUpgrades() {
    QTemporaryDir dir;
    const QString path = dir.filePath("half.sqlite");
    writeOldFile(path, 6);
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        // Two of the six columns of version 7 exist but are empty, and user_version is still 6.
        // Adding them again would be an SQL error, so the upgrade has to pass over them, add the
        // other four and still copy price into open_price.
        db.exec("ALTER TABLE stock_trades ADD COLUMN open_price TEXT NULL");
        db.exec("ALTER TABLE stock_trades ADD COLUMN open_shares TEXT NULL");
    }
    // Declared after `dir`, so it is destroyed first and the file is closed before the directory
    // is removed.
    AppDatabase db(path);
    const auto trades = await(db.run(TradeOps::getAllStockTrades));
    QCOMPARE(trades.size(), 1);
    QCOMPARE(trades[0].openPrice, std::optional<QString>("10.5"));
    QCOMPARE(trades[0].closePrice, std::nullopt);
}

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
