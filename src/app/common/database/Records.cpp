/*
 * Generates the member bodies of the record and change-set structs and holds the per-type helpers
 * they rest on. One macro expansion per table writes the copy, text, hash and debug functions;
 * text and hash hand the struct to small templates, which walk its columns with forEachColumn()
 * and pick a fieldToText() or hashField() overload for each field's type. The conversion between
 * date-times and stored seconds and the insert forms are written by hand. Nothing here keeps state
 * between calls.
 */
#include "common/database/Records.h"

#include <QHash>
#include <QStringList>

namespace vantora {

QString fieldToText(qint64 v) {
    return QString::number(v);
}
// Without this overload a bool would convert to qint64 and print as 1 or 0.
QString fieldToText(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString fieldToText(const QString& v) {
    return v;
}
// An invalid date-time prints as null, the same text as an empty nullable column.
QString fieldToText(const QDateTime& v) {
    return v.isValid() ? v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                       : QStringLiteral("null");
}

// The leading :: is needed: this namespace declares its own qHash() for the records, which would
// hide the global ones from a plain call with a built-in type.
size_t hashField(qint64 v, size_t seed) {
    return ::qHash(v, seed);
}
size_t hashField(bool v, size_t seed) {
    return ::qHash(v, seed);
}
size_t hashField(const QString& v, size_t seed) {
    return ::qHash(v, seed);
}
size_t hashField(const QDateTime& v, size_t seed) {
    return ::qHash(v, seed);
}

qint64 toStoredSeconds(const QDateTime& t) {
    // Plain division rounds towards zero, which would move times before 1970 forward. With the
    // floor, 1500 ms gives 1, -1500 ms gives -(2499 / 1000) = -2, and an exact -2000 ms stays at
    // -(2999 / 1000) = -2.
    const qint64 ms = t.toMSecsSinceEpoch();
    // Floor, so 999 ms past a second stores that second, also for times before 1970.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// The milliseconds are gone after a round trip: 10:00:00.500 comes back as 10:00:00.000, so a
// record read back may differ from the one that was written.
QDateTime fromStoredSeconds(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs);
}

namespace {

// Serves records and change sets alike, since both have typeName and forEachColumn(). A NoteTag
// with 5 and 2 gives "NoteTag(noteId: 5, tagId: 2)"; a change set with only the first given reads
// "NoteTagsCompanion(noteId: Value(5), tagId: Value.absent())".
template <typename Row> QString rowToText(const Row& row) {
    QStringList parts;
    row.forEachColumn([&](const ColumnInfo& col, const auto& value) {
        parts << QStringLiteral("%1: %2").arg(QLatin1String(col.field), fieldToText(value));
    });
    // Both arguments go into one arg() call, so a %1 or %2 inside a field's text isn't taken for a
    // placeholder.
    return QStringLiteral("%1(%2)").arg(QLatin1String(Row::typeName), parts.join(u", "));
}

// The walk can't stop early, so `missing` keeps the first hit and later ones are passed over. A
// stock change set with only `code` given yields "marketType". Just presence counts: an empty
// string that was given passes.
template <typename Companion> const char* firstMissingRequired(const Companion& c) {
    const char* missing = nullptr;
    c.forEachColumn([&](const ColumnInfo& col, const auto& value) {
        if (!missing && col.kind == ColumnKind::Req && !value.present())
            missing = col.field;
    });
    return missing;
}

// Each field's hash seeds the next, so equal values in swapped columns normally give different
// results. It covers the same columns as operator==, which keeps equal records on equal hashes;
// the multiplication may wrap, as size_t allows.
template <typename Record> size_t hashRecord(const Record& rec, size_t seed) {
    size_t h = seed;
    rec.forEachColumn([&](const ColumnInfo&, const auto& value) { h = hashField(value, h * 31); });
    return h;
}

} // namespace

// A nullable field given as std::nullopt is present, so it is copied and clears the field; only a
// left-out one keeps the old value.
#define VANTORA_COPY_FIELD(K, T, f, c)                                                             \
    if (changes.f.present())                                                                       \
        out.f = changes.f.value();
// The assignment goes through Value's converting constructor, so even a null field ends up as
// given.
#define VANTORA_GIVE_FIELD(K, T, f, c) out.f = f;

// Definitions for what VANTORA_DECLARE_RECORD declares; a member added there needs its body here.
// The debug operators turn off quoting and spacing for the record's text, and the state saver
// restores the stream's settings for whatever is printed next.
#define VANTORA_DEFINE_RECORD(Record, Companion, COLUMNS)                                          \
    Record Record::copyWith(const Companion& changes) const {                                      \
        Record out = *this;                                                                        \
        COLUMNS(VANTORA_COPY_FIELD)                                                                \
        return out;                                                                                \
    }                                                                                              \
    Companion Record::toCompanion() const {                                                        \
        Companion out;                                                                             \
        COLUMNS(VANTORA_GIVE_FIELD)                                                                \
        return out;                                                                                \
    }                                                                                              \
    QString Record::toString() const {                                                             \
        return rowToText(*this);                                                                   \
    }                                                                                              \
    const char* Companion::missingRequired() const {                                               \
        return firstMissingRequired(*this);                                                        \
    }                                                                                              \
    QString Companion::toString() const {                                                          \
        return rowToText(*this);                                                                   \
    }                                                                                              \
    size_t qHash(const Record& r, size_t seed) {                                                   \
        return hashRecord(r, seed);                                                                \
    }                                                                                              \
    QDebug operator<<(QDebug dbg, const Record& r) {                                               \
        QDebugStateSaver saver(dbg);                                                               \
        dbg.noquote().nospace() << r.toString();                                                   \
        return dbg;                                                                                \
    }                                                                                              \
    QDebug operator<<(QDebug dbg, const Companion& c) {                                            \
        QDebugStateSaver saver(dbg);                                                               \
        dbg.noquote().nospace() << c.toString();                                                   \
        return dbg;                                                                                \
    }

// The column list must be the one used in the record's declaration. With a shorter list copyWith()
// and toCompanion() would still compile but skip fields.
VANTORA_DEFINE_RECORD(StockItem, StockItemsCompanion, VANTORA_STOCK_ITEMS_COLUMNS)
VANTORA_DEFINE_RECORD(NoteItem, NoteItemsCompanion, VANTORA_NOTE_ITEMS_COLUMNS)
VANTORA_DEFINE_RECORD(StockItemTag, StockItemTagsCompanion, VANTORA_ITEM_TAGS_COLUMNS)
VANTORA_DEFINE_RECORD(StockTag, StockTagsCompanion, VANTORA_STOCK_TAGS_COLUMNS)
VANTORA_DEFINE_RECORD(StockTrade, StockTradesCompanion, VANTORA_STOCK_TRADES_COLUMNS)
VANTORA_DEFINE_RECORD(NoteItemTag, NoteItemTagsCompanion, VANTORA_ITEM_TAGS_COLUMNS)
VANTORA_DEFINE_RECORD(NoteTag, NoteTagsCompanion, VANTORA_NOTE_TAGS_COLUMNS)
VANTORA_DEFINE_RECORD(MessageItem, MessageItemsCompanion, VANTORA_MESSAGE_ITEMS_COLUMNS)
VANTORA_DEFINE_RECORD(NoteAsset, NoteAssetsCompanion, VANTORA_NOTE_ASSETS_COLUMNS)

StockItemsCompanion stockItemsInsert(QString marketType, QString name, QString code,
                                     StockItemsCompanion rest) {
    // The arguments win over the same fields in `rest`; its other fields pass through untouched.
    rest.marketType = std::move(marketType);
    rest.name = std::move(name);
    rest.code = std::move(code);
    return rest;
}

NoteItemsCompanion noteItemsInsert(QString title, NoteItemsCompanion rest) {
    rest.title = std::move(title);
    return rest;
}

StockItemTagsCompanion stockItemTagsInsert(QString name, StockItemTagsCompanion rest) {
    rest.name = std::move(name);
    return rest;
}

// Both columns are required, so there is no `rest`. The two ids have the same type, and swapping
// them compiles without complaint.
StockTagsCompanion stockTagsInsert(qint64 stockId, qint64 tagId) {
    return {.stockId = stockId, .tagId = tagId};
}

StockTradesCompanion stockTradesInsert(qint64 stockId, qint64 tradeType,
                                       StockTradesCompanion rest) {
    rest.stockId = stockId;
    rest.tradeType = tradeType;
    return rest;
}

NoteItemTagsCompanion noteItemTagsInsert(QString name, NoteItemTagsCompanion rest) {
    rest.name = std::move(name);
    return rest;
}

NoteTagsCompanion noteTagsInsert(qint64 noteId, qint64 tagId) {
    return {.noteId = noteId, .tagId = tagId};
}

MessageItemsCompanion messageItemsInsert(QString stockCode, QString stockName, qint64 msgType,
                                         qint64 condKind, MessageItemsCompanion rest) {
    rest.stockCode = std::move(stockCode);
    rest.stockName = std::move(stockName);
    rest.msgType = msgType;
    rest.condKind = condKind;
    return rest;
}

NoteAssetsCompanion noteAssetsInsert(qint64 noteId, QString name, NoteAssetsCompanion rest) {
    rest.noteId = noteId;
    rest.name = std::move(name);
    return rest;
}

} // namespace vantora
