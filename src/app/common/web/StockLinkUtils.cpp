#include "common/web/StockLinkUtils.h"

#include "common/web/StockMentionMatcher.h"

#include <QJsonObject>

#include <vector>

namespace vantora {

namespace {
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
    // Old links are cleared operation by operation in the same pass.
    const StockMentionMatcher matcher(stocks);
    // Every new operation is a copy of a prepared one with one value replaced: copying a small
    // object and setting a value costs about half of building it key by key.
    const QJsonObject bare{{kInsert, QString()}};
    const QJsonObject withAttrs{{kAttributes, QJsonObject()}, {kInsert, QString()}};
    const QJsonObject linkAttrs{{kLink, QString()}};
    const auto prepared = [](const QJsonObject& from, const QString& key, const QJsonValue& value) {
        QJsonObject op = from;
        op[key] = value;
        return op;
    };
    // A stock's mention operation is prepared once and copied for all its mentions.
    std::vector<QJsonObject> mentionOps(size_t(stocks.size()));
    const auto mentionOf = [&](int stock) -> const QJsonObject& {
        QJsonObject& op = mentionOps[size_t(stock)];
        if (op.isEmpty())
            op = prepared(withAttrs, kAttributes,
                          prepared(linkAttrs, kLink, stockLink(matcher.code(stock))));
        return op;
    };
    // The mentions of every text are found first, one text after another, while the matcher's
    // tables stay in the cache; building operations in between would push them out.
    struct Op {
        QJsonValue value; // old stock link cleared
        QString text;
        size_t from, to;  // its mentions in `found`
    };
    std::vector<Op> cleared;
    cleared.reserve(size_t(ops.size()));
    std::vector<StockMentionMatcher::Mention> found;
    for (const QJsonValue& original : ops) {
        const std::optional<QJsonObject> withoutLink = withoutStockLink(original);
        Op op{withoutLink ? QJsonValue(*withoutLink) : original, {}, found.size(), found.size()};
        const QJsonValue insert = op.value.toObject().value(kInsert);
        if (insert.isString()) {
            op.text = insert.toString();
            const auto& mentions = matcher.mentions(op.text);
            found.insert(found.end(), mentions.begin(), mentions.end());
            op.to = found.size();
        }
        cleared.push_back(std::move(op));
    }

    QJsonArray result;
    for (const Op& op : cleared) {
        if (op.from == op.to) {
            result.append(op.value);
            continue;
        }
        const QJsonValue attrs = op.value.toObject().value(kAttributes);
        const QJsonObject plain = attrs.isObject() && !attrs.toObject().isEmpty()
                                      ? prepared(withAttrs, kAttributes, attrs)
                                      : bare;
        const auto append = [&](const QJsonObject& from, qsizetype start, qsizetype end) {
            result.append(prepared(from, kInsert, op.text.mid(start, end - start)));
        };
        qsizetype cut = 0;
        for (size_t i = op.from; i < op.to; ++i) {
            const StockMentionMatcher::Mention& m = found[i];
            if (m.start > cut)
                append(plain, cut, m.start);
            append(mentionOf(m.stock), m.start, m.end);
            cut = m.end;
        }
        if (cut < op.text.size())
            append(plain, cut, op.text.size());
    }
    return result;
}

} // namespace vantora
