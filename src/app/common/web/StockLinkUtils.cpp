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
    // A stock's link attributes are made once and shared by all its mentions.
    std::vector<QJsonValue> linkAttrs(size_t(stocks.size()));
    const auto attrsOf = [&](int stock) -> const QJsonValue& {
        QJsonValue& attrs = linkAttrs[size_t(stock)];
        if (!attrs.isObject())
            attrs = QJsonObject{{kLink, stockLink(matcher.code(stock))}};
        return attrs;
    };
    QJsonArray result;
    for (const QJsonValue& original : ops) {
        const std::optional<QJsonObject> cleared = withoutStockLink(original);
        const QJsonValue op = cleared ? QJsonValue(*cleared) : original;
        const QJsonObject map = op.toObject();
        const QJsonValue insert = map.value(kInsert);
        if (!op.isObject() || !insert.isString()) {
            result.append(op);
            continue;
        }
        const QString text = insert.toString();
        const auto& mentions = matcher.mentions(text);
        if (mentions.empty()) {
            result.append(op);
            continue;
        }
        const QJsonValue attrs = map.value(kAttributes);
        const bool keepAttrs = attrs.isObject() && !attrs.toObject().isEmpty();
        auto appendPlain = [&](qsizetype from, qsizetype to) {
            QJsonObject piece{{kInsert, text.mid(from, to - from)}};
            if (keepAttrs)
                piece.insert(kAttributes, attrs);
            result.append(piece);
        };
        qsizetype cut = 0;
        for (const StockMentionMatcher::Mention& m : mentions) {
            if (m.start > cut)
                appendPlain(cut, m.start);
            result.append(QJsonObject{{kInsert, text.mid(m.start, m.end - m.start)},
                                      {kAttributes, attrsOf(m.stock)}});
            cut = m.end;
        }
        if (cut < text.size())
            appendPlain(cut, text.size());
    }
    return result;
}

} // namespace vantora
