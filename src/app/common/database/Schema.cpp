#include "common/database/Schema.h"

#include "common/database/DbConnection.h"

#include <span>

namespace vantora::schema {

namespace {

struct TableDef {
    const char* name;
    std::span<const ColumnInfo> columns;
};

// Creation order of the tables.
const TableDef kTables[] = {
    {StockItem::tableName, StockItem::columns},
    {NoteItem::tableName, NoteItem::columns},
    {StockItemTag::tableName, StockItemTag::columns},
    {StockTag::tableName, StockTag::columns},
    {StockTrade::tableName, StockTrade::columns},
    {NoteItemTag::tableName, NoteItemTag::columns},
    {NoteTag::tableName, NoteTag::columns},
    {MessageItem::tableName, MessageItem::columns},
    {NoteAsset::tableName, NoteAsset::columns},
};

struct Reference {
    const char* table;
    const char* column;
    const char* target;
};
const Reference kReferences[] = {
    {"stock_tags", "stock_id", "stock_items (\"id\")"},
    {"stock_tags", "tag_id", "stock_item_tags (\"id\")"},
    {"stock_trades", "stock_id", "stock_items (\"id\")"},
    {"note_tags", "note_id", "note_items (\"id\")"},
    {"note_tags", "tag_id", "note_item_tags (\"id\")"},
    {"note_assets", "note_id", "note_items (\"id\")"},
};

const TableDef& table(const std::string& name) {
    for (const auto& t : kTables)
        if (name == t.name)
            return t;
    throw DatabaseError(QStringLiteral("unknown table %1").arg(QString::fromStdString(name)));
}

std::string definition(const char* tableName, const ColumnInfo& col) {
    const std::string q = sqltext::quoted(col.name);
    std::string def = q + " " + col.sqlType;
    switch (col.kind) {
    case ColumnKind::Key:
        def += " NOT NULL PRIMARY KEY AUTOINCREMENT";
        break;
    case ColumnKind::Req:
        def += " NOT NULL";
        break;
    case ColumnKind::Opt:
        def += " NULL";
        break;
    case ColumnKind::Now:
        def += std::string(" NOT NULL DEFAULT ") + sqltext::kNowDefault;
        break;
    case ColumnKind::Flag:
        def += " NOT NULL DEFAULT 0 CHECK (" + q + " IN (0, 1))";
        break;
    case ColumnKind::Int0:
        def += " NOT NULL DEFAULT 0";
        break;
    }
    for (const auto& ref : kReferences)
        if (std::string(ref.table) == tableName && std::string(ref.column) == col.name)
            def += std::string(" REFERENCES ") + ref.target;
    return def;
}

bool hasColumn(DbConnection& c, const std::string& tableName, const std::string& column) {
    return c.scalar("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?", tableName, column) >
           0;
}

void create(DbConnection& c, const char* tableName) {
    c.raw().exec(createTableSql(tableName));
}

// ALTER TABLE … ADD COLUMN. A column that is already there is left alone: files written by
// upgrades that stopped half-way can have some of the new columns without the new version.
void add(DbConnection& c, const char* tableName, const char* column) {
    if (hasColumn(c, tableName, column))
        return;
    c.raw().exec(std::string("ALTER TABLE ") + sqltext::quoted(tableName) + " ADD COLUMN " +
                 columnDefinition(tableName, column));
}

void seedNoteTags(DbConnection& c) {
    for (const char* name : {"股票", "复盘", "政策"})
        c.insert(noteItemTagsInsert(QString::fromUtf8(name), {.sortOrder = 0}));
}

void createAll(DbConnection& c) {
    for (const auto& t : kTables)
        create(c, t.name);
    qint64 order = 0;
    for (const char* name : {"短期", "中期", "长期", "买", "卖"})
        c.insert(stockItemTagsInsert(QString::fromUtf8(name), {.sortOrder = order++}));
    seedNoteTags(c);
}

} // namespace

std::string createTableSql(const std::string& tableName) {
    const TableDef& t = table(tableName);
    std::string sql = "CREATE TABLE IF NOT EXISTS " + sqltext::quoted(t.name) + " (";
    std::string keys;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        if (i)
            sql += ", ";
        sql += definition(t.name, t.columns[i]);
        if (t.columns[0].kind != ColumnKind::Key)
            keys += (keys.empty() ? "" : ", ") + sqltext::quoted(t.columns[i].name);
    }
    if (!keys.empty())
        sql += ", PRIMARY KEY (" + keys + ")";
    return sql + ")";
}

std::string columnDefinition(const std::string& tableName, const std::string& column) {
    const TableDef& t = table(tableName);
    for (const auto& col : t.columns)
        if (column == col.name)
            return definition(t.name, col);
    throw DatabaseError(
        QStringLiteral("unknown column %1.%2")
            .arg(QString::fromStdString(tableName), QString::fromStdString(column)));
}

void upgrade(DbConnection& c, int from) {
    if (from == 1)
        create(c, "stock_trades");
    if (from <= 2) {
        create(c, "note_item_tags");
        create(c, "note_tags");
        seedNoteTags(c);
    }
    if (from <= 3)
        add(c, "stock_items", "r_hold_shares");
    if (from <= 4)
        add(c, "stock_items", "r_note");
    if (from >= 2 && from <= 5)
        add(c, "stock_trades", "trade_date");
    if (from >= 2 && from <= 6) {
        for (const char* col : {"open_price", "open_shares", "close_price", "close_shares",
                                "plan_buy_price", "plan_sale_price"})
            add(c, "stock_trades", col);
        c.raw().exec("UPDATE stock_trades SET open_price = price, open_shares = shares");
    }
    if (from <= 7)
        add(c, "stock_items", "r_hold_status");
    if (from <= 8)
        add(c, "stock_item_tags", "sort_order");
    if (from >= 3 && from <= 9)
        add(c, "note_item_tags", "sort_order");
    if (from <= 10)
        create(c, "message_items");
    if (from <= 11)
        add(c, "stock_items", "alias");
    if (from <= 12)
        create(c, "note_assets");
}

namespace {
// Lookup indexes for the quote refresh: rows are written by code and the once-a-day message
// check looks messages up by code, kind and day. Indexes only speed reads up; a file carrying
// them opens unchanged in any build.
void ensureIndexes(DbConnection& c) {
    c.raw().exec(
        "CREATE INDEX IF NOT EXISTS \"idx_stock_items_code\" ON \"stock_items\" (\"code\")");
    c.raw().exec("CREATE INDEX IF NOT EXISTS \"idx_message_items_day\" ON \"message_items\" "
                 "(\"stock_code\", \"msg_type\", \"cond_kind\", \"created_at\")");
}
} // namespace

int newerSchemaVersion(DbConnection& c) {
    return c.newerSchemaVersion();
}

void openAndMigrate(DbConnection& c) {
    // Reading the header fails with the database error for a file that is not SQLite, before
    // anything is written.
    const int version = c.raw().execAndGet("PRAGMA user_version").getInt();
    if (version == kSchemaVersion) {
        try {
            ensureIndexes(c);
        } catch (const std::exception&) {
            // A read-only or busy file still opens; it only reads slower.
        }
        return;
    }
    if (version > kSchemaVersion) {
        // A file from a newer build: leave it, including its version, so that build's own
        // upgrade still knows where the file stands. Its tables may mean more than this build
        // knows (a new column another table depends on, a changed meaning), so nothing is
        // written into it at all: SQLite refuses every change on this connection.
        c.raw().exec("PRAGMA query_only = ON");
        c.setNewerSchemaVersion(version);
        return;
    }
    c.transaction([&] {
        if (version <= 0)
            createAll(c);
        else
            upgrade(c, version);
        ensureIndexes(c);
        c.raw().exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    });
}

} // namespace vantora::schema
