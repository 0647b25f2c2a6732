#include "common/web/StockLinkUtils.h"

#include "common/web/StockMentionMatcher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantora {

namespace {
Q_LOGGING_CATEGORY(lcLinks, "vantora.web.links")
const QString kInsert = QStringLiteral("insert");
const QString kAttributes = QStringLiteral("attributes");
const QString kLink = QStringLiteral("link");
} // namespace

std::optional<QString> StockLinkUtils::parseStockCodeFromLink(const QString& link) {
    if (!isStockLink(link))
        return std::nullopt;
    return link.mid(stockLinkPrefix().size());
}

namespace {

// The operation without its stock link, or none when it has no stock link.
std::optional<QJsonObject> withoutStockLink(const QJsonValue& op) {
    if (!op.isObject())
        return std::nullopt;
    const QJsonObject map = op.toObject();
    const QJsonValue attrs = map.value(kAttributes);
    if (!attrs.isObject() || !StockLinkUtils::isStockLink(attrs.toObject().value(kLink).toString()))
        return std::nullopt;
    QJsonObject rest = attrs.toObject();
    rest.remove(kLink);
    QJsonObject cleared{{kInsert, map.value(kInsert)}};
    if (!rest.isEmpty())
        cleared.insert(kAttributes, rest);
    return cleared;
}

// JSON text written through a cursor, without a size check per piece: the caller makes room
// for what it is about to write with reserve().
class JsonWriter {
public:
    void reserve(qsizetype bytes) {
        const qsizetype used = m_at ? m_at - m_out.constData() : 0;
        if (m_at && m_out.size() - used >= bytes)
            return;
        m_out.resize(std::max({m_out.size() * 2, used + bytes, qsizetype(64)}));
        m_at = m_out.data() + used;
    }
    void raw(QByteArrayView bytes) {
        std::memcpy(m_at, bytes.data(), size_t(bytes.size()));
        m_at += bytes.size();
    }
    void raw(char c) { *m_at++ = c; }

    // At most 6 bytes a unit and the quotes. Quotes, backslashes, control characters and unpaired
    // surrogates are escaped, so parsing gives back exactly the same UTF-16 units.
    static qsizetype stringRoom(QStringView text) { return text.size() * 6 + 2; }
    void string(QStringView text) {
        raw('"');
        stringBody(text);
        raw('"');
    }
    // The inside of a JSON string, for a string written in parts.
    void stringBody(QStringView text) {
        char* p = m_at; // a local the stores below cannot alias
        const char16_t* u = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = u[i];
            if (c < 0x80) {
                if (c == u'"' || c == u'\\') {
                    *p++ = '\\';
                    *p++ = char(c);
                } else if (c < 0x20) {
                    p = escaped(p, c);
                } else {
                    *p++ = char(c);
                }
            } else if (c < 0x800) {
                *p++ = char(0xc0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3f));
            } else if (!QChar::isSurrogate(c)) {
                *p++ = char(0xe0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3f));
                *p++ = char(0x80 | (c & 0x3f));
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
                const char32_t cp = QChar::surrogateToUcs4(c, u[++i]);
                *p++ = char(0xf0 | (cp >> 18));
                *p++ = char(0x80 | ((cp >> 12) & 0x3f));
                *p++ = char(0x80 | ((cp >> 6) & 0x3f));
                *p++ = char(0x80 | (cp & 0x3f));
            } else {
                p = escaped(p, c);
            }
        }
        m_at = p;
    }

    QByteArray take() {
        m_out.truncate(m_at ? m_at - m_out.constData() : 0);
        m_at = nullptr;
        return std::move(m_out);
    }

private:
    static char* escaped(char* p, char16_t c) {
        static constexpr char hex[] = "0123456789abcdef";
        *p++ = '\\';
        *p++ = 'u';
        *p++ = hex[c >> 12];
        *p++ = hex[(c >> 8) & 15];
        *p++ = hex[(c >> 4) & 15];
        *p++ = hex[c & 15];
        return p;
    }

    QByteArray m_out;
    char* m_at = nullptr;
};

} // namespace

QJsonArray StockLinkUtils::_clearStockCodeLinks(const QJsonArray& ops) {
    QJsonArray result;
    for (const QJsonValue& op : ops) {
        if (const auto cleared = withoutStockLink(op))
            result.append(*cleared);
        else
            result.append(op);
    }
    return result;
}

QList<StockTextSegment> StockLinkUtils::_splitTextWithStocks(const QString& text,
                                                             const QList<StockRef>& stocks) {
    if (stocks.isEmpty())
        return {StockTextSegment{text, false, {}}};
    return StockMentionMatcher(stocks).split(text);
}

QJsonArray StockLinkUtils::wrapStockCodesInDelta(const QJsonArray& ops,
                                                 const QList<StockRef>& stocks) {
    if (stocks.isEmpty())
        return _clearStockCodeLinks(ops);

    // One matcher for the whole note: building it costs more than matching one paragraph.
    std::optional<const StockMentionMatcher> matcher(std::in_place, stocks);

    // First the mentions of every text are found, one text after another, while the matcher's
    // tables stay in the cache.
    struct Op {
        QJsonValue value; // as given; when it passes through, without its old stock link
        QString text;
        size_t from = 0, to = 0; // its mentions in `found`
        qsizetype pieces = 0;    // the operations it is split into; none when it passes through
    };
    std::vector<Op> scanned(size_t(ops.size()));
    std::vector<StockMentionMatcher::Mention> found;
    qsizetype splitUnits = 0;
    for (qsizetype k = 0; k < ops.size(); ++k) {
        Op& op = scanned[size_t(k)];
        op.value = ops.at(k);
        const QJsonValue insert = op.value.toObject().value(kInsert);
        if (insert.isString()) {
            op.text = insert.toString();
            const auto& mentions = matcher->mentions(op.text);
            op.from = found.size();
            found.insert(found.end(), mentions.begin(), mentions.end());
            op.to = found.size();
        }
        if (op.to > op.from)
            splitUnits += op.text.size();
        else if (const std::optional<QJsonObject> withoutLink = withoutStockLink(op.value))
            op.value = *withoutLink;
    }

    // Then the operations of the split texts are written as JSON and parsed in one go: the parser
    // fills its containers directly, which is much faster than building each object through
    // QJsonObject (every string value set there is converted and copied several times). Values
    // written with QJsonDocument and read back serialise as they did.
    JsonWriter json;
    json.reserve(splitUnits * 3 + qsizetype(found.size()) * 128);
    json.raw('[');
    const QString linkPrefix = stockLinkPrefix();
    qsizetype pieces = 0;
    bool passes = false;
    for (Op& op : scanned) {
        if (op.from == op.to) {
            passes = true;
            continue;
        }
        // The plain pieces keep the attributes, less an old stock link.
        QJsonObject attrs = op.value.toObject().value(kAttributes).toObject();
        if (isStockLink(attrs.value(kLink).toString()))
            attrs.remove(kLink);
        const QByteArray plainAttrs =
            attrs.isEmpty() ? QByteArray() : QJsonDocument(attrs).toJson(QJsonDocument::Compact);
        const qsizetype first = pieces;
        // {"attributes":…,"insert":"…"}, the keys in the order the parser keeps them.
        const auto piece = [&](QStringView text, qsizetype attrsRoom, const auto& writeAttrs) {
            json.reserve(attrsRoom + JsonWriter::stringRoom(text) + 32);
            json.raw(pieces++ ? ",{" : "{");
            if (attrsRoom > 0) {
                json.raw("\"attributes\":");
                writeAttrs();
                json.raw(',');
            }
            json.raw("\"insert\":");
            json.string(text);
            json.raw('}');
        };
        const auto plain = [&](qsizetype start, qsizetype end) {
            piece(QStringView(op.text).mid(start, end - start), plainAttrs.size(),
                  [&] { json.raw(plainAttrs); });
        };
        qsizetype cut = 0;
        for (size_t i = op.from; i < op.to; ++i) {
            const StockMentionMatcher::Mention& m = found[i];
            if (m.start > cut)
                plain(cut, m.start);
            const QString& code = matcher->code(m.stock);
            piece(QStringView(op.text).mid(m.start, m.end - m.start),
                  JsonWriter::stringRoom(linkPrefix) + JsonWriter::stringRoom(code) + 16, [&] {
                      json.raw("{\"link\":\"");
                      json.stringBody(linkPrefix);
                      json.stringBody(code);
                      json.raw("\"}");
                  });
            cut = m.end;
        }
        if (cut < op.text.size())
            plain(cut, op.text.size());
        op.pieces = pieces - first;
    }
    json.reserve(1);
    json.raw(']');
    // The matcher's tables are freed before the parse: freed after it, their large blocks would
    // make the allocator first sweep the many small blocks the parser has freed.
    matcher.reset();
    found = {};
    QJsonParseError error;
    const QJsonArray split = QJsonDocument::fromJson(json.take(), &error).array();
    if (error.error != QJsonParseError::NoError || split.size() != pieces) {
        // Not expected; the note is kept whole, only without links.
        qCWarning(lcLinks) << "stock links not added:" << error.errorString();
        return _clearStockCodeLinks(ops);
    }
    if (!passes)
        return split;

    QJsonArray result;
    qsizetype next = 0;
    for (const Op& op : scanned) {
        if (op.pieces == 0)
            result.append(op.value);
        for (const qsizetype end = next + op.pieces; next < end; ++next)
            result.append(split.at(next));
    }
    return result;
}

} // namespace vantora
