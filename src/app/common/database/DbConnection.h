#pragma once

// The worker-side view of one open database file: the building blocks every operation is made
// of (prepared statements, typed reads, change-set writes, transactions). Everything here runs on
// the database's worker thread, synchronously. The operations themselves are free functions of
// the ops headers (StockOps.h, TradeOps.h, NoteOps.h, MessageOps.h) that take a DbConnection&;
// AppDatabase::run posts one as a job, or a function that calls several:
//
//     auto task = db->runInTransaction([rows](DbConnection& c) {
//         for (const auto& row : rows)
//             StockOps::updateStock(c, row);
//         return MessageOps::hasMessageToday(c, 1, 1, "sh600519");
//     });
//
// Do not keep a DbConnection& beyond the function it was given to.

#include "common/database/DatabaseError.h"
#include "common/database/Records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

namespace vantora {

namespace sqlbind {
void bind(SQLite::Statement& st, int index, qint64 v);
void bind(SQLite::Statement& st, int index, bool v);
void bind(SQLite::Statement& st, int index, const QString& v);
void bind(SQLite::Statement& st, int index, const QDateTime& v); // invalid: NULL
void bind(SQLite::Statement& st, int index, const std::string& v);
inline void bind(SQLite::Statement& st, int index, int v) {
    bind(st, index, qint64(v));
}
template <typename T> void bind(SQLite::Statement& st, int index, const std::optional<T>& v) {
    if (v)
        bind(st, index, *v);
    else
        st.bind(index);
}

// While one is alive on this thread, stored times are converted once per value: reads remember
// the seconds they convert, so a value repeated in many rows (a refresh's change time, say) is
// converted once per read, and binds remember the last time they bound, so a batch that stamps
// thousands of rows with one time converts it once. Each conversion asks the C library about the
// local zone, which is most of the cost of a time column; the way back (a time's instant) costs as
// much again, so epochMSecs() answers it for a time this read produced.
class TimeMemo {
public:
    TimeMemo();
    ~TimeMemo();
    TimeMemo(const TimeMemo&) = delete;
    TimeMemo& operator=(const TimeMemo&) = delete;

private:
    // A small table indexed by the stored second: a repeated value is found in one comparison,
    // and a value seen once costs no more than overwriting a slot.
    struct Slot {
        qint64 secs = 0;
        QDateTime time; // invalid: empty slot
    };
    static constexpr int kSlots = 64;
    struct Slots {
        Slot bySeconds[kSlots];
        int byWallClock[kSlots] = {}; // slot index + 1 of the last time read with that wall clock
    };
    std::unique_ptr<Slots> m_slots; // made by the first time read
    QDateTime m_lastBound;
    qint64 m_lastBoundSeconds = 0;
    TimeMemo* m_outer;
    friend void read(const SQLite::Column& col, QDateTime& out);
    friend void bind(SQLite::Statement& st, int index, const QDateTime& v);
    friend qint64 epochMSecs(const QDateTime& t);
};

// t.toMSecsSinceEpoch() for a valid time; without a conversion when t equals a time read while
// this thread's TimeMemo is alive.
qint64 epochMSecs(const QDateTime& t);

void read(const SQLite::Column& col, qint64& out);
void read(const SQLite::Column& col, bool& out);
void read(const SQLite::Column& col, QString& out);
void read(const SQLite::Column& col, QDateTime& out);
template <typename T> void read(const SQLite::Column& col, std::optional<T>& out) {
    if (col.isNull()) {
        out.reset();
    } else {
        T v{};
        read(col, v);
        out = std::move(v);
    }
}
} // namespace sqlbind

// How long a statement waits for another connection to let go of the file, and how many times a
// job that still found it locked runs again before it fails: the patience is about their
// product. Process-wide; tests shorten it.
struct LockWait {
    int busyTimeoutMs = 5000;
    int attempts = 6;
};
LockWait lockWait();
void setLockWait(LockWait wait);

class DbConnection {
public:
    // Opens (or creates) the file. Its worker brings the schema up to date (schema::openAndMigrate)
    // before the first job runs.
    explicit DbConnection(const QString& path);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    SQLite::Database& raw() { return m_db; }

    // The schema version of a file written by a newer build (0 for a file of this build's own).
    // Such a file is only read: SQLite refuses every change to it on this connection.
    int newerSchemaVersion() const { return m_newerSchema; }
    void setNewerSchemaVersion(int version) { m_newerSchema = version; }

    // --- generic building blocks -------------------------------------------------------------

    // A cached prepared statement, reset and with its bindings cleared.
    SQLite::Statement& prepare(const std::string& sql);

    // Runs `sql` with the arguments bound in order; returns the number of changed rows.
    template <typename... A> int exec(const std::string& sql, const A&... args) {
        auto& st = prepare(sql);
        bindAll(st, args...);
        return st.exec();
    }

    // The first column of the first row as an integer (0 when there is no row).
    template <typename... A> qint64 scalar(const std::string& sql, const A&... args) {
        auto& st = prepare(sql);
        bindAll(st, args...);
        const qint64 v = st.executeStep() ? st.getColumn(0).getInt64() : 0;
        st.tryReset(); // release the read lock now, not at the next use
        return v;
    }

    // Rows of R's table: "SELECT <every column in record order> FROM <table> " + tail.
    template <typename R, typename... A>
    QList<R> select(const std::string& tail, const A&... args) {
        auto& st = prepare(selectSql<R>() + tail);
        bindAll(st, args...);
        // Sized for what the same query returned last time: no regrowing of large lists.
        qsizetype& expected = m_lastRowCount[&st];
        QList<R> rows;
        rows.reserve(expected);
        sqlbind::TimeMemo memo;
        while (st.executeStep())
            rows.append(readRow<R>(st));
        expected = rows.size();
        if (rows.capacity() > 2 * rows.size() + 16)
            rows.squeeze();
        return rows;
    }

    // The same rows one at a time, handed to fn(R&&) and not kept: a large read never holds
    // a second copy of its rows.
    template <typename R, typename F, typename... A>
    void selectEach(const std::string& tail, F&& fn, const A&... args) {
        auto& st = prepare(selectSql<R>() + tail);
        bindAll(st, args...);
        sqlbind::TimeMemo memo;
        while (st.executeStep())
            fn(readRow<R>(st));
        st.tryReset();
    }

    // One row or none; more than one row is an error.
    template <typename R, typename... A>
    std::optional<R> selectOne(const std::string& tail, const A&... args) {
        QList<R> rows = select<R>(tail, args...);
        if (rows.size() > 1)
            throw DatabaseError(QStringLiteral("%1: more than one row where one was expected")
                                    .arg(QLatin1String(R::tableName)));
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    }

    template <typename R> static R readRow(SQLite::Statement& st) {
        R row;
        int i = 0;
        row.forEachColumn(
            [&](const ColumnInfo&, auto& field) { sqlbind::read(st.getColumn(i++), field); });
        return row;
    }

    // Change-set writes of the columns a change set gives. insert: a new row, its id returned;
    // insertOrUpdate: a new row, or on a key conflict the given columns of that row; replace:
    // every column of the row with the change set's id (a column not given goes back to its
    // default); write: the given columns of the rows matching `where`, their count returned.
    template <typename C> qint64 insert(const C& changes);
    template <typename C> void insertOrUpdate(const C& changes);
    template <typename C> bool replace(const C& changes);
    template <typename C, typename... A>
    int write(const C& changes, const std::string& where, const A&... args);

    // Runs fn() inside a transaction (a savepoint when one is already open); rolls back and
    // rethrows when fn throws.
    template <typename F> auto transaction(F&& fn) -> decltype(fn()) {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                commit();
            } else {
                auto result = fn();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    // A list of ids as one bound value, for "IN (SELECT value FROM json_each(?))": any length,
    // one cached statement.
    static std::string idList(const QList<qint64>& ids);

private:
    template <typename R> static const std::string& selectSql();
    template <typename C> static void requireColumns(const C& changes);
    template <typename... A> static void bindAll(SQLite::Statement& st, const A&... args) {
        int i = 1;
        (sqlbind::bind(st, i++, args), ...);
    }
    template <typename C>
    static void bindGiven(SQLite::Statement& st, int& index, const C& changes) {
        changes.forEachColumn([&](const ColumnInfo&, const auto& v) {
            if (v.present())
                sqlbind::bind(st, index++, v.value());
        });
    }
    // Ready for new bindings and a new run.
    static void rearm(SQLite::Statement& st);
    void begin();
    void commit();
    void rollback();

    SQLite::Database m_db;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
    std::unordered_map<const SQLite::Statement*, qsizetype> m_lastRowCount;
    // write(): (table, given columns, condition) -> its statement in m_statements.
    std::map<std::tuple<const char*, quint64, std::string>, SQLite::Statement*> m_writeStatements;
    int m_depth = 0;
    int m_newerSchema = 0;
};

// --- template definitions ----------------------------------------------------------------------

namespace sqltext {
// Default of the date-time columns: the time of the insert, in whole seconds.
inline constexpr const char* kNowDefault = "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";

// Quoted column name list / placeholders / assignments for the given fields of a change set.
std::string quoted(const char* name);
std::string defaultExpr(ColumnKind kind);
} // namespace sqltext

template <typename R> const std::string& DbConnection::selectSql() {
    static const std::string sql = [] {
        std::string s = "SELECT ";
        bool first = true;
        for (const ColumnInfo& col : R::columns) {
            if (!first)
                s += ", ";
            s += sqltext::quoted(col.name);
            first = false;
        }
        return s + " FROM " + sqltext::quoted(R::tableName) + " ";
    }();
    return sql;
}

template <typename C> void DbConnection::requireColumns(const C& changes) {
    if (const char* missing = changes.missingRequired())
        throw DatabaseError(QStringLiteral("%1: required column %2 is missing")
                                .arg(QLatin1String(C::typeName), QLatin1String(missing)));
}

template <typename C> qint64 DbConnection::insert(const C& changes) {
    requireColumns(changes);
    std::string cols, marks;
    changes.forEachColumn([&](const ColumnInfo& col, const auto& v) {
        if (!v.present())
            return;
        cols += (cols.empty() ? "" : ", ") + sqltext::quoted(col.name);
        marks += marks.empty() ? "?" : ", ?";
    });
    auto& st = prepare("INSERT INTO " + sqltext::quoted(C::RecordType::tableName) + " (" + cols +
                       ") VALUES (" + marks + ")");
    int index = 1;
    bindGiven(st, index, changes);
    st.exec();
    return m_db.getLastInsertRowid();
}

template <typename C> void DbConnection::insertOrUpdate(const C& changes) {
    requireColumns(changes);
    std::string cols, marks, keys, sets;
    changes.forEachColumn([&](const ColumnInfo& col, const auto& v) {
        const bool key = col.kind == ColumnKind::Key ||
                         (C::RecordType::columns[0].kind != ColumnKind::Key &&
                          col.kind == ColumnKind::Req); // link tables: the pair is the key
        if (key)
            keys += (keys.empty() ? "" : ", ") + sqltext::quoted(col.name);
        if (!v.present())
            return;
        cols += (cols.empty() ? "" : ", ") + sqltext::quoted(col.name);
        marks += marks.empty() ? "?" : ", ?";
        if (!key)
            sets += (sets.empty() ? "" : ", ") + sqltext::quoted(col.name) + " = excluded." +
                    sqltext::quoted(col.name);
    });
    std::string sql = "INSERT INTO " + sqltext::quoted(C::RecordType::tableName) + " (" + cols +
                      ") VALUES (" + marks + ") ON CONFLICT (" + keys + ") DO " +
                      (sets.empty() ? "NOTHING" : "UPDATE SET " + sets);
    auto& st = prepare(sql);
    int index = 1;
    bindGiven(st, index, changes);
    st.exec();
}

template <typename C> bool DbConnection::replace(const C& changes) {
    requireColumns(changes);
    if (!changes.id.present())
        throw DatabaseError(
            QStringLiteral("%1: replace needs the id").arg(QLatin1String(C::typeName)));
    std::string sets;
    changes.forEachColumn([&](const ColumnInfo& col, const auto& v) {
        if (col.kind == ColumnKind::Key)
            return;
        if (v.present())
            sets += (sets.empty() ? "" : ", ") + sqltext::quoted(col.name) + " = ?";
        else if (col.hasDefault())
            sets += (sets.empty() ? "" : ", ") + sqltext::quoted(col.name) + " = " +
                    sqltext::defaultExpr(col.kind);
    });
    auto& st = prepare("UPDATE " + sqltext::quoted(C::RecordType::tableName) + " SET " + sets +
                       " WHERE \"id\" = ?");
    int index = 1;
    changes.forEachColumn([&](const ColumnInfo& col, const auto& v) {
        if (col.kind != ColumnKind::Key && v.present())
            sqlbind::bind(st, index++, v.value());
    });
    sqlbind::bind(st, index, changes.id.value());
    return st.exec() > 0;
}

template <typename C, typename... A>
int DbConnection::write(const C& changes, const std::string& where, const A&... args) {
    static_assert(std::size(C::RecordType::columns) <= 64);
    quint64 given = 0;
    int bit = 0;
    changes.forEachColumn([&](const ColumnInfo&, const auto& v) {
        if (v.present())
            given |= quint64(1) << bit;
        ++bit;
    });
    if (!given)
        return 0;
    // The text depends only on the table, the given columns and the condition: built once.
    SQLite::Statement*& cached = m_writeStatements[{C::RecordType::tableName, given, where}];
    if (cached) {
        rearm(*cached);
    } else {
        std::string sets;
        changes.forEachColumn([&](const ColumnInfo& col, const auto& v) {
            if (v.present())
                sets += (sets.empty() ? "" : ", ") + sqltext::quoted(col.name) + " = ?";
        });
        cached = &prepare("UPDATE " + sqltext::quoted(C::RecordType::tableName) + " SET " + sets +
                          " WHERE " + where);
    }
    SQLite::Statement& st = *cached;
    int index = 1;
    bindGiven(st, index, changes);
    (sqlbind::bind(st, index++, args), ...);
    return st.exec();
}

} // namespace vantora
