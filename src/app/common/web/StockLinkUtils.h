#pragma once

#include "common/web/StockText.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace vantora {

// Stock links inside notes: mentions of the user's stocks become links "vantora://stock/<code>".
class StockLinkUtils {
public:
    static QString stockLinkPrefix() { return QStringLiteral("vantora://stock/"); }
    static QString stockLink(const QString& code) { return stockLinkPrefix() + code; }
    static bool isStockLink(const QString& link) { return link.startsWith(stockLinkPrefix()); }

    // The code of a stock link, or none for any other link.
    static std::optional<QString> parseStockCodeFromLink(const QString& link);

    // A copy of the Delta operation list in which every stock mention carries a stock link and no
    // stale stock link remains. Operations that are not maps or insert embeds pass through.
    static QJsonArray wrapStockCodesInDelta(const QJsonArray& ops, const QList<StockRef>& stocks);

    template <StockLike Stock>
    static QJsonArray wrapStockCodesInDelta(const QJsonArray& ops, const QList<Stock>& stocks) {
        return wrapStockCodesInDelta(ops, toStockRefs(stocks));
    }

    // Cuts `text` into plain pieces and stock mentions (the matching rules live in the .cpp).
    static QList<StockTextSegment> _splitTextWithStocks(const QString& text,
                                                        const QList<StockRef>& stocks);

    // A copy of `ops` with every stock link removed (other attributes and links are kept).
    static QJsonArray _clearStockCodeLinks(const QJsonArray& ops);

    template <StockLike Stock> static QList<StockRef> toStockRefs(const QList<Stock>& stocks) {
        QList<StockRef> refs;
        refs.reserve(stocks.size());
        for (const Stock& s : stocks)
            refs.append(StockRef{QString(s.code), QString(s.name)});
        return refs;
    }
};

} // namespace vantora
