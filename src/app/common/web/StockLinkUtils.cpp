#include "common/web/StockLinkUtils.h"

#include "common/web/StockMentionMatcher.h"

#include <QJsonObject>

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

QJsonArray StockLinkUtils::_clearStockCodeLinks(const QJsonArray& ops) {
    QJsonArray result;
    for (const QJsonValue& op : ops) {
        const QJsonObject map = op.toObject();
        const QJsonValue attrs = map.value(kAttributes);
        if (!op.isObject() || !attrs.isObject() ||
            !isStockLink(attrs.toObject().value(kLink).toString())) {
            result.append(op);
            continue;
        }
        QJsonObject rest = attrs.toObject();
        rest.remove(kLink);
        QJsonObject cleared{{kInsert, map.value(kInsert)}};
        if (!rest.isEmpty())
            cleared.insert(kAttributes, rest);
        result.append(cleared);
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
    const QJsonArray cleared = _clearStockCodeLinks(ops);
    if (stocks.isEmpty())
        return cleared;

    // One matcher for the whole note: building it costs more than matching one paragraph.
    const StockMentionMatcher matcher(stocks);
    QJsonArray result;
    for (const QJsonValue& op : cleared) {
        const QJsonObject map = op.toObject();
        const QJsonValue insert = map.value(kInsert);
        if (!op.isObject() || !insert.isString()) {
            result.append(op);
            continue;
        }
        const QList<StockTextSegment> segments = matcher.split(insert.toString());
        if (segments.size() == 1 && !segments.front().isStock) {
            result.append(op);
            continue;
        }
        const QJsonValue attrs = map.value(kAttributes);
        const bool keepAttrs = attrs.isObject() && !attrs.toObject().isEmpty();
        for (const StockTextSegment& segment : segments) {
            QJsonObject piece{{kInsert, segment.text}};
            if (segment.isStock)
                piece.insert(kAttributes, QJsonObject{{kLink, stockLink(segment.code)}});
            else if (keepAttrs)
                piece.insert(kAttributes, attrs);
            result.append(piece);
        }
    }
    return result;
}

} // namespace vantora
