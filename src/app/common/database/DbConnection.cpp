#include "common/database/DbConnection.h"

#include <SQLiteCpp/Exception.h>

#include <atomic>

namespace vantora {

namespace sqlbind {
void bind(SQLite::Statement& st, int index, qint64 v) {
    st.bind(index, int64_t(v));
}
void bind(SQLite::Statement& st, int index, bool v) {
    st.bind(index, int32_t(v ? 1 : 0));
}
void bind(SQLite::Statement& st, int index, const QString& v) {
    st.bind(index, v.toStdString());
}
void bind(SQLite::Statement& st, int index, const std::string& v) {
    st.bind(index, v);
}

void read(const SQLite::Column& col, qint64& out) {
    out = col.getInt64();
}
void read(const SQLite::Column& col, bool& out) {
    out = col.getInt64() != 0;
}
void read(const SQLite::Column& col, QString& out) {
    const char* text = col.getText(nullptr);
    out = text ? QString::fromUtf8(text, col.getBytes()) : QString();
}
namespace {
thread_local TimeMemo* t_memo = nullptr;
}

TimeMemo::TimeMemo()
    : m_outer(t_memo) {
    t_memo = this;
}

TimeMemo::~TimeMemo() {
    t_memo = m_outer;
}

void bind(SQLite::Statement& st, int index, const QDateTime& v) {
    if (!v.isValid()) {
        st.bind(index);
        return;
    }
    if (!t_memo) {
        st.bind(index, int64_t(toStoredSeconds(v)));
        return;
    }
    // Equal times are the same instant, so the same stored second. Times of one kind compare
    // without a conversion.
    if (!t_memo->m_lastBound.isValid() || t_memo->m_lastBound.timeSpec() != v.timeSpec() ||
        t_memo->m_lastBound != v) {
        t_memo->m_lastBound = v;
        t_memo->m_lastBoundSeconds = toStoredSeconds(v);
    }
    st.bind(index, int64_t(t_memo->m_lastBoundSeconds));
}

namespace {
int secondsSlot(qint64 secs) {
    const quint64 u = quint64(secs);
    return int((u ^ (u >> 7) ^ (u >> 17)) % 64);
}
// The local wall clock of a time, which date() and time() give without a zone lookup.
int wallClockSlot(const QDateTime& t) {
    const quint64 u =
        quint64(t.date().toJulianDay()) * 86400000u + quint64(t.time().msecsSinceStartOfDay());
    return int(((u / 1000) ^ (u / 1000 >> 7) ^ (u / 1000 >> 17)) % 64);
}
} // namespace

void read(const SQLite::Column& col, QDateTime& out) {
    if (col.isNull()) {
        out = QDateTime();
        return;
    }
    const qint64 secs = col.getInt64();
    if (!t_memo) {
        out = fromStoredSeconds(secs);
        return;
    }
    if (!t_memo->m_slots)
        t_memo->m_slots = std::make_unique<TimeMemo::Slots>();
    TimeMemo::Slots& slots = *t_memo->m_slots;
    const int i = secondsSlot(secs);
    TimeMemo::Slot& slot = slots.bySeconds[i];
    if (!slot.time.isValid() || slot.secs != secs) {
        slot.secs = secs;
        slot.time = fromStoredSeconds(secs);
        slots.byWallClock[wallClockSlot(slot.time)] = i + 1;
    }
    out = slot.time;
}

qint64 epochMSecs(const QDateTime& t) {
    // Two local times of one kind and the same daylight-saving state compare by their wall
    // clock, without a conversion; equal to one converted from a stored second, t is that second.
    if (t_memo && t_memo->m_slots && t.timeSpec() == Qt::LocalTime) {
        const TimeMemo::Slots& slots = *t_memo->m_slots;
        if (const int at = slots.byWallClock[wallClockSlot(t)]; at > 0) {
            const TimeMemo::Slot& slot = slots.bySeconds[at - 1];
            if (slot.time.isValid() && slot.time == t)
                return slot.secs * 1000;
        }
    }
    return t.toMSecsSinceEpoch();
}
} // namespace sqlbind

namespace sqltext {
std::string quoted(const char* name) {
    return std::string("\"") + name + "\"";
}
std::string defaultExpr(ColumnKind kind) {
    return kind == ColumnKind::Now ? std::string(kNowDefault) : std::string("0");
}
} // namespace sqltext

namespace {
std::atomic<int> g_busyTimeoutMs{LockWait{}.busyTimeoutMs};
std::atomic<int> g_attempts{LockWait{}.attempts};
} // namespace

LockWait lockWait() {
    return {g_busyTimeoutMs.load(), g_attempts.load()};
}

void setLockWait(LockWait wait) {
    g_busyTimeoutMs = qMax(0, wait.busyTimeoutMs);
    g_attempts = qMax(1, wait.attempts);
}

// The connection lives and is used on its worker thread only, so SQLite need not lock it for
// every call (each column read of each row would otherwise take and release its mutex).
DbConnection::DbConnection(const QString& path)
    : m_db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX,
           lockWait().busyTimeoutMs) {
    // A page cache of 16 MiB instead of SQLite's 2 MiB: a refresh of thousands of stocks then
    // stays in memory until its commit instead of spilling pages to the file mid-transaction.
    m_db.exec("PRAGMA cache_size = -16384");
}

DbConnection::~DbConnection() {
    m_statements.clear(); // finalize every statement before the connection closes
}

SQLite::Statement& DbConnection::prepare(const std::string& sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<SQLite::Statement>(m_db, sql)).first;
    SQLite::Statement& st = *it->second;
    rearm(st);
    return st;
}

void DbConnection::rearm(SQLite::Statement& st) {
    // tryReset: reset() would rethrow the error of this statement's last failed run.
    st.tryReset();
    st.clearBindings();
}

void DbConnection::begin() {
    if (m_depth == 0)
        m_db.exec("BEGIN IMMEDIATE");
    else
        m_db.exec("SAVEPOINT sp" + std::to_string(m_depth));
    ++m_depth;
}

void DbConnection::commit() {
    if (m_depth == 1)
        m_db.exec("COMMIT");
    else
        m_db.exec("RELEASE sp" + std::to_string(m_depth - 1));
    --m_depth;
}

void DbConnection::rollback() {
    --m_depth;
    try {
        if (m_depth == 0) {
            m_db.exec("ROLLBACK");
        } else {
            const std::string sp = "sp" + std::to_string(m_depth);
            m_db.exec("ROLLBACK TO " + sp);
            m_db.exec("RELEASE " + sp);
        }
    } catch (const SQLite::Exception&) {
        // SQLite may already have rolled back on its own (for example after SQLITE_FULL).
    }
}

std::string DbConnection::idList(const QList<qint64>& ids) {
    std::string s = "[";
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i)
            s += ',';
        s += std::to_string(ids[i]);
    }
    return s + "]";
}

} // namespace vantora
