/*
 * Builds two structs per table from a single column list: a record that holds a full row, and a
 * change set that says which columns to write. Each list is a macro that takes another macro and
 * applies it to every column, so the same list yields the fields, the static column table and the
 * forEachColumn() visitors. Rows are held as records; toCompanion() turns one into a change set
 * and copyWith() applies a change set to a record. Value<T> keeps "left out" apart from "given as
 * null". Records.cpp expands the same lists for the member bodies, so both places must name the
 * same list for a record.
 */
#pragma once

// Stored records, one per table, and their change sets.
//
// A record (`StockItem`, …) is a plain value with one field per column, in column order. Copies
// are independent; `copyWith` makes a changed copy. A change set (`StockItemsCompanion`, …) has the
// same fields, each wrapped in `Value<T>`: left out (the default) or given. For a nullable column
// the given value may itself be "no value" (std::nullopt).
//
//     StockItem pinned = stock.copyWith({.opTop = true});
//     StockItem plain = stock.copyWith({.alias = std::nullopt});   // alias set to NULL
//     auto row = StockItemsCompanion::insert("sh", "贵州茅台", "sh600519");
//
// The column lists below are the one source of truth for the fields, the column names and their
// kinds; the SQL layer walks them with forEachColumn().

#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace vantora {

// What a column is, which decides its declaration, its default and whether inserts need it.
enum class ColumnKind {
    // Not counted as required: a change set without an id passes missingRequired(), and SQLite
    // then picks the number.
    Key,  // id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT
    Req,  // NOT NULL, no default: an insert must give it
    // The one kind that changes the C++ type: its field becomes std::optional. Leaving it out of
    // an insert means NULL.
    Opt,  // nullable, no default
    // The default belongs to the database. In a record built in memory the field starts as an
    // invalid date-time, not as the current time.
    Now,  // date-time NOT NULL DEFAULT the time of the insert
    Flag, // boolean NOT NULL DEFAULT 0 CHECK (col IN (0, 1))
    Int0, // INTEGER NOT NULL DEFAULT 0
};

// Describes one column to code that walks the fields. The macros fill the pointers from string
// literals, so copies are cheap and stay valid for the whole run of the program.
struct ColumnInfo {
    const char* name;  // SQL column name
    // Taken from the C++ identifier, as in "opTop" for the column "op_top"; toString() and
    // missingRequired() report this name.
    const char* field; // field name of the record
    ColumnKind kind;
    // Follows from the C++ type alone, not from the kind.
    const char* sqlType; // INTEGER or TEXT
    // False for Key and Opt even though an insert may omit them: the id is assigned by SQLite and
    // a nullable column falls back to NULL. So a false result doesn't mean that the value is
    // required; compare with ColumnKind::Req for that.
    bool hasDefault() const {
        return kind == ColumnKind::Now || kind == ColumnKind::Flag || kind == ColumnKind::Int0;
    }
};

namespace detail {
// General case: the type from the column list is used as it is. The specialisation below catches
// Opt only.
template <ColumnKind K, typename T> struct FieldType { using type = T; };
template <typename T> struct FieldType<ColumnKind::Opt, T> { using type = std::optional<T>; };
} // namespace detail

// FieldT<Req, QString> is QString, while FieldT<Opt, QString> is std::optional<QString>.
template <ColumnKind K, typename T> using FieldT = typename detail::FieldType<K, T>::type;

// Expects the bare type from the column list, before FieldT wraps it; std::optional<QString> would
// come out as INTEGER. Booleans, qint64 and date-times (stored as seconds) all fall into the
// INTEGER branch, and so would a newly introduced type such as double unless it gets a branch of
// its own.
template <typename T> constexpr const char* sqlTypeOf() {
    return std::is_same_v<T, QString> ? "TEXT" : "INTEGER";
}

// A change-set field: left out, or given a value.
template <typename T> class Value {
public:
    // A default-built field is left out, which is why a change set only needs to name the fields
    // it changes.
    Value() = default;
    // Accepts whatever T can be built from, so a literal or std::nullopt can be written straight
    // into a change set. Value itself is excluded, or this template could be chosen over the copy
    // constructor and treat a left-out field as something to convert. For a nullable column,
    // std::nullopt gives a field that is present and holds null.
    template <typename U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Value> && std::is_constructible_v<T, U&&>)
        Value(U&& v) // NOLINT(google-explicit-constructor): `{.opTop = true}` reads best
        : m_present(true)
        , m_value(std::forward<U>(v)) {}
    static Value absent() { return Value(); }

    // True also for a field given as std::nullopt; it tells whether a value was given, not whether
    // that value is null.
    bool present() const { return m_present; }
    // Doesn't check: on a left-out field it returns a default T, such as 0 or an empty string. Ask
    // present() first, or use valueOr().
    const T& value() const { return m_value; }
    // The given value, or `fallback` when left out.
    T valueOr(const T& fallback) const { return m_present ? m_value : fallback; }

    // Two left-out fields are equal, and a left-out field never equals a given one: Value<bool>()
    // differs from Value<bool>(false).
    bool operator==(const Value& o) const {
        return m_present == o.m_present && (!m_present || m_value == o.m_value);
    }

private:
    // Needed next to the value because no T is free to mean "left out": 0, false, empty text and
    // null can all be real changes.
    bool m_present = false;
    T m_value{};
};

// Text form of one field value, as the records' toString() writes it.
QString fieldToText(qint64 v);
QString fieldToText(bool v);
QString fieldToText(const QString& v);
QString fieldToText(const QDateTime& v);
// Must stay above the Value overload. std::optional lives in another namespace, so the call made
// there for a nullable column finds just the overloads declared before it. The same goes for the
// plain overloads this one calls.
template <typename T> QString fieldToText(const std::optional<T>& v) {
    return v ? fieldToText(*v) : QStringLiteral("null");
}
// Shows both layers: a nullable text field prints as Value(abc) when given, Value(null) when given
// as null, and Value.absent() when left out.
template <typename T> QString fieldToText(const Value<T>& v) {
    return v.present() ? QStringLiteral("Value(%1)").arg(fieldToText(v.value()))
                       : QStringLiteral("Value.absent()");
}

// One overload per field type, each mixing the value into `seed`. A new C++ type in the column
// lists needs an overload here and one of fieldToText(), or the generated toString() and qHash()
// won't compile.
size_t hashField(qint64 v, size_t seed);
size_t hashField(bool v, size_t seed);
size_t hashField(const QString& v, size_t seed);
size_t hashField(const QDateTime& v, size_t seed);
// Null hands the seed back unchanged. A real value is hashed with an altered seed, so null and an
// empty string, which compare unequal, normally hash apart too.
template <typename T> size_t hashField(const std::optional<T>& v, size_t seed) {
    return v ? hashField(*v, seed ^ 0x9e3779b9u) : seed;
}

// Column lists: X(kind, C++ type, field, "column"), in column order.

#define VANTORA_STOCK_ITEMS_COLUMNS(X)                                                             \
    X(Key, qint64, id, "id")                                                                       \
    X(Now, QDateTime, createdAt, "created_at")                                                     \
    X(Now, QDateTime, updateAt, "update_at")                                                       \
    X(Req, QString, marketType, "market_type")                                                     \
    X(Req, QString, name, "name")                                                                  \
    X(Req, QString, code, "code")                                                                  \
    X(Opt, QString, alias, "alias")                                                                \
    X(Opt, QString, currentPrice, "current_price")                                                 \
    X(Opt, QString, peRatioTtm, "pe_ratio_ttm")                                                    \
    X(Opt, QString, totalMarketCap, "total_market_cap")                                            \
    X(Opt, QString, pbRatio, "pb_ratio")                                                           \
    X(Opt, QString, dividendRatio, "dividend_ratio")                                               \
    X(Flag, bool, opTop, "op_top")                                                                 \
    X(Flag, bool, opCollect, "op_collect")                                                         \
    X(Flag, bool, opDelete, "op_delete")                                                           \
    X(Flag, bool, opBuy, "op_buy")                                                                 \
    X(Opt, QString, pPriceBuy, "p_price_buy")                                                      \
    X(Opt, QString, pPriceSale, "p_price_sale")                                                    \
    X(Opt, QString, pPriceRemark, "p_price_remark")                                                \
    X(Opt, QString, pMarketCapBuy, "p_market_cap_buy")                                             \
    X(Opt, QString, pMarketCapSale, "p_market_cap_sale")                                           \
    X(Opt, QString, pMarketRemark, "p_market_remark")                                              \
    X(Opt, QString, pPeTtmBuy, "p_pe_ttm_buy")                                                     \
    X(Opt, QString, pPeTtmSale, "p_pe_ttm_sale")                                                   \
    X(Opt, QString, pPeTtmRemark, "p_pe_ttm_remark")                                               \
    X(Opt, QString, rAllRemark, "r_all_remark")                                                    \
    X(Opt, QString, rEventRemark, "r_event_remark")                                                \
    X(Opt, QString, rBuyPrice, "r_buy_price")                                                      \
    X(Opt, QString, rHoldShares, "r_hold_shares")                                                  \
    X(Opt, QString, rNote, "r_note")                                                               \
    X(Int0, qint64, rHoldStatus, "r_hold_status")                                                  \
    X(Now, QDateTime, cMeetUpdateAt, "c_meet_update_at")                                           \
    X(Now, QDateTime, cNearUpdateAt, "c_near_update_at")                                           \
    X(Int0, qint64, cPriceCondition, "c_price_condition")                                          \
    X(Int0, qint64, cMarketCapCondition, "c_market_cap_condition")                                 \
    X(Int0, qint64, cPeTtmCondition, "c_pe_ttm_condition")

// The order here is also the order of the struct members, and C++ wants designated initialisers in
// that order: {.title = t, .opTop = true} compiles, the reverse doesn't. Moving a line can
// therefore break callers.
#define VANTORA_NOTE_ITEMS_COLUMNS(X)                                                              \
    X(Key, qint64, id, "id")                                                                       \
    X(Now, QDateTime, createdAt, "created_at")                                                     \
    X(Now, QDateTime, updateAt, "update_at")                                                       \
    X(Req, QString, title, "title")                                                                \
    X(Opt, QString, content, "content")                                                            \
    X(Flag, bool, opTop, "op_top")                                                                 \
    X(Flag, bool, opCollect, "op_collect")                                                         \
    X(Flag, bool, opDelete, "op_delete")

// Shared by the tags of stocks and the tags of notes, so a column added here lands in both tables.
// The two records remain separate types and can't be mixed up.
#define VANTORA_ITEM_TAGS_COLUMNS(X)                                                               \
    X(Key, qint64, id, "id")                                                                       \
    X(Req, QString, name, "name")                                                                  \
    X(Int0, qint64, sortOrder, "sort_order")

// A pure link between a stock and a tag. It has no id column, so the record has no `id` field and
// indexOfId() can't be used with it.
#define VANTORA_STOCK_TAGS_COLUMNS(X)                                                              \
    X(Req, qint64, stockId, "stock_id")                                                            \
    X(Req, qint64, tagId, "tag_id")

// Prices and share counts are nullable text, so any arithmetic needs a conversion first, and null
// has to be told apart from an empty string. The trade date may be null as well, unlike the two
// time stamps, which the database fills in.
#define VANTORA_STOCK_TRADES_COLUMNS(X)                                                            \
    X(Key, qint64, id, "id")                                                                       \
    X(Now, QDateTime, createdAt, "created_at")                                                     \
    X(Now, QDateTime, updateAt, "update_at")                                                       \
    X(Req, qint64, stockId, "stock_id")                                                            \
    X(Req, qint64, tradeType, "trade_type")                                                        \
    X(Opt, QString, price, "price")                                                                \
    X(Opt, QString, shares, "shares")                                                              \
    X(Opt, QString, remark, "remark")                                                              \
    X(Opt, QDateTime, tradeDate, "trade_date")                                                     \
    X(Opt, QString, openPrice, "open_price")                                                       \
    X(Opt, QString, openShares, "open_shares")                                                     \
    X(Opt, QString, closePrice, "close_price")                                                     \
    X(Opt, QString, closeShares, "close_shares")                                                   \
    X(Opt, QString, planBuyPrice, "plan_buy_price")                                                \
    X(Opt, QString, planSalePrice, "plan_sale_price")

// The note side's link, again without an id; NoteOps rewrites a note's links by deleting on
// note_id and inserting afresh.
#define VANTORA_NOTE_TAGS_COLUMNS(X)                                                               \
    X(Req, qint64, noteId, "note_id")                                                              \
    X(Req, qint64, tagId, "tag_id")

// Its four required columns are the four leading arguments of messageItemsInsert(). Three of them,
// the stock code and the two numbers, also make up MessageOps::MessageKey, so a type change here
// has to be carried over there.
#define VANTORA_MESSAGE_ITEMS_COLUMNS(X)                                                           \
    X(Key, qint64, id, "id")                                                                       \
    X(Now, QDateTime, createdAt, "created_at")                                                     \
    X(Now, QDateTime, updateAt, "update_at")                                                       \
    X(Req, QString, stockCode, "stock_code")                                                       \
    X(Req, QString, stockName, "stock_name")                                                       \
    X(Req, qint64, msgType, "msg_type")                                                            \
    X(Req, qint64, condKind, "cond_kind")                                                          \
    X(Opt, QString, currentValue, "current_value")                                                 \
    X(Opt, QString, targetValue, "target_value")                                                   \
    X(Flag, bool, isRead, "is_read")

// Each row points to its note through note_id, and a note may have several. Both amounts are text
// and may be null independently of each other.
#define VANTORA_NOTE_ASSETS_COLUMNS(X)                                                             \
    X(Key, qint64, id, "id")                                                                       \
    X(Now, QDateTime, createdAt, "created_at")                                                     \
    X(Now, QDateTime, updateAt, "update_at")                                                       \
    X(Req, qint64, noteId, "note_id")                                                              \
    X(Req, QString, name, "name")                                                                  \
    X(Opt, QString, buyAmount, "buy_amount")                                                       \
    X(Opt, QString, sellAmount, "sell_amount")

// The braces give each field a defined start: 0, false, empty text, null or an invalid date-time.
// Names are fully qualified so that the expansion doesn't depend on the namespace it is used in.
#define VANTORA_RECORD_FIELD(K, T, f, c) ::vantora::FieldT<::vantora::ColumnKind::K, T> f{};
// The std::optional sits inside the Value: the outer layer says whether the column is given, the
// inner one whether it is null.
#define VANTORA_COMPANION_FIELD(K, T, f, c)                                                        \
    ::vantora::Value<::vantora::FieldT<::vantora::ColumnKind::K, T>> f{};
// Relies on the enclosing function calling its parameter `fn`. The field is passed as an lvalue,
// so the non-const forEachColumn() lets the callback write to it, while the const one gives read
// access.
#define VANTORA_VISIT_FIELD(K, T, f, c)                                                            \
    fn(::vantora::ColumnInfo{c, #f, ::vantora::ColumnKind::K, ::vantora::sqlTypeOf<T>()}, f);
// Ends in a comma because the expansions stand side by side in an array initialiser; the last
// comma is allowed there.
#define VANTORA_COLUMN_INFO(K, T, f, c)                                                            \
    ::vantora::ColumnInfo{c, #f, ::vantora::ColumnKind::K, ::vantora::sqlTypeOf<T>()},

// The change set is declared ahead because the record's functions name it before it is defined.
// Neither struct has a constructor, which keeps both aggregates and makes {.opTop = true}
// possible; adding one would break that form. Remarks inside must stay in block form: the lines
// are joined before comments are removed, so a line comment would swallow the rest of the macro.
#define VANTORA_DECLARE_RECORD(Record, Companion, TABLE, COLUMNS)                                  \
    struct Companion;                                                                              \
    struct Record {                                                                                \
        COLUMNS(VANTORA_RECORD_FIELD)                                                              \
        using CompanionType = Companion;                                                           \
        static constexpr const char* tableName = TABLE;                                            \
        static constexpr const char* typeName = #Record;                                           \
        static constexpr ColumnInfo columns[] = {COLUMNS(VANTORA_COLUMN_INFO)};                    \
        /* A copy with every field given in `changes` replaced. */                                 \
        Record copyWith(const Companion& changes) const;                                           \
        /* The change set that gives every field. */                                               \
        Companion toCompanion() const;                                                             \
        QString toString() const;                                                                  \
        bool operator==(const Record&) const = default;                                            \
        template <typename F> void forEachColumn(F&& fn) const { COLUMNS(VANTORA_VISIT_FIELD) }    \
        template <typename F> void forEachColumn(F&& fn) { COLUMNS(VANTORA_VISIT_FIELD) }          \
    };                                                                                             \
    struct Companion {                                                                             \
        COLUMNS(VANTORA_COMPANION_FIELD)                                                           \
        using RecordType = Record;                                                                 \
        static constexpr const char* typeName = #Companion;                                        \
        /* Field name of the first required column that is left out, or nullptr. */                \
        const char* missingRequired() const;                                                       \
        QString toString() const;                                                                  \
        bool operator==(const Companion&) const = default;                                         \
        template <typename F> void forEachColumn(F&& fn) const { COLUMNS(VANTORA_VISIT_FIELD) }    \
        template <typename F> void forEachColumn(F&& fn) { COLUMNS(VANTORA_VISIT_FIELD) }          \
    };                                                                                             \
    size_t qHash(const Record& r, size_t seed = 0);                                                \
    QDebug operator<<(QDebug dbg, const Record& r);                                                \
    QDebug operator<<(QDebug dbg, const Companion& c);

// Only the names are needed here. Side state isn't part of any column list, so copyWith(),
// operator== and the hash take no notice of it.
struct StockItemExtraState;
struct NoteItemExtraState;

// Each record is declared here with its table name and needs a matching VANTORA_DEFINE_RECORD in
// Records.cpp, or its members have no body to link to. These lines must come before the insert
// forms, whose `rest = {}` defaults need the complete change-set types.
VANTORA_DECLARE_RECORD(StockItem, StockItemsCompanion, "stock_items", VANTORA_STOCK_ITEMS_COLUMNS)
VANTORA_DECLARE_RECORD(NoteItem, NoteItemsCompanion, "note_items", VANTORA_NOTE_ITEMS_COLUMNS)
VANTORA_DECLARE_RECORD(StockItemTag, StockItemTagsCompanion, "stock_item_tags",
                       VANTORA_ITEM_TAGS_COLUMNS)
VANTORA_DECLARE_RECORD(StockTag, StockTagsCompanion, "stock_tags", VANTORA_STOCK_TAGS_COLUMNS)
VANTORA_DECLARE_RECORD(StockTrade, StockTradesCompanion, "stock_trades",
                       VANTORA_STOCK_TRADES_COLUMNS)
VANTORA_DECLARE_RECORD(NoteItemTag, NoteItemTagsCompanion, "note_item_tags",
                       VANTORA_ITEM_TAGS_COLUMNS)
VANTORA_DECLARE_RECORD(NoteTag, NoteTagsCompanion, "note_tags", VANTORA_NOTE_TAGS_COLUMNS)
VANTORA_DECLARE_RECORD(MessageItem, MessageItemsCompanion, "message_items",
                       VANTORA_MESSAGE_ITEMS_COLUMNS)
VANTORA_DECLARE_RECORD(NoteAsset, NoteAssetsCompanion, "note_assets", VANTORA_NOTE_ASSETS_COLUMNS)

// The insert forms: the required columns as arguments, anything else through `rest`.
StockItemsCompanion stockItemsInsert(QString marketType, QString name, QString code,
                                     StockItemsCompanion rest = {});
// noteItemsInsert(t, {.opTop = true}) gives a pinned note; the columns left out, such as the time
// stamps and the other flags, fall back to their database defaults.
NoteItemsCompanion noteItemsInsert(QString title, NoteItemsCompanion rest = {});
StockItemTagsCompanion stockItemTagsInsert(QString name, StockItemTagsCompanion rest = {});
StockTagsCompanion stockTagsInsert(qint64 stockId, qint64 tagId);
// Two qint64 arguments in a row: the stock comes first, then the trade type, and the compiler
// won't notice a swap.
StockTradesCompanion stockTradesInsert(qint64 stockId, qint64 tradeType,
                                       StockTradesCompanion rest = {});
NoteItemTagsCompanion noteItemTagsInsert(QString name, NoteItemTagsCompanion rest = {});
NoteTagsCompanion noteTagsInsert(qint64 noteId, qint64 tagId);
// The two texts share a type, as do the two numbers, so the order of the arguments matters: code
// before name, msgType before condKind.
MessageItemsCompanion messageItemsInsert(QString stockCode, QString stockName, qint64 msgType,
                                         qint64 condKind, MessageItemsCompanion rest = {});
NoteAssetsCompanion noteAssetsInsert(qint64 noteId, QString name, NoteAssetsCompanion rest = {});

// Date-times are stored as whole seconds since the epoch (the fraction dropped, also before
// 1970) and read back as local date-times.
qint64 toStoredSeconds(const QDateTime& t);
// Gives whole seconds only, so compare a value read back with the stored second and not with the
// original time.
QDateTime fromStoredSeconds(qint64 secs);

// Position of the record with this id in a list, -1 when absent.
template <typename R> qsizetype indexOfId(const QList<R>& list, qint64 id) {
    // A linear scan that stops at the first match, so with a repeated id the earliest position
    // wins. R needs an `id` field, which the two link records lack.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return i;
    return -1;
}

} // namespace vantora
