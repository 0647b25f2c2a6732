#include "modules/homestock/QuoteRefresh.h"

#include "common/core/Clock.h"
#include "common/plan/StockConditions.h"

#include <QHash>

namespace vantora {

QList<QuoteRefreshItem> matchQuotes(const QList<StockItem>& stocks,
                                    const QList<StockTxModel>& quotes) {
    QHash<QString, QList<const StockTxModel*>> byCode;
    for (const auto& quote : quotes)
        if (quote.code)
            byCode[*quote.code].append(&quote);
    QList<QuoteRefreshItem> out;
    out.reserve(stocks.size());
    for (const auto& stock : stocks) {
        const auto it = byCode.constFind(stock.code);
        if (it == byCode.constEnd())
            continue;
        for (const StockTxModel* quote : *it) {
            out.append({stock.copyWith({.currentPrice = quote->currentPrice,
                                        .peRatioTtm = quote->peRatioTtm,
                                        .totalMarketCap = quote->totalMarketCap,
                                        .pbRatio = quote->pbRatio}),
                        // The name column cannot be empty: a quote without a name keeps ours.
                        quote->name.value_or(stock.name)});
        }
    }
    return out;
}

StockItemsCompanion refreshColumns(const QuoteRefreshItem& item,
                                   const StockRefreshDecision& decision) {
    const StockItem& s = item.stock;
    return StockItemsCompanion{
        .name = item.quoteName,
        .code = s.code,
        .currentPrice = s.currentPrice,
        .peRatioTtm = s.peRatioTtm,
        .totalMarketCap = s.totalMarketCap,
        .pbRatio = s.pbRatio,
        .cMeetUpdateAt = decision.times.meetUpdateAt,
        .cNearUpdateAt = decision.times.nearUpdateAt,
        .cPriceCondition = qint64(decision.flags.price),
        .cMarketCapCondition = qint64(decision.flags.marketCap),
        .cPeTtmCondition = qint64(decision.flags.peTtm),
    };
}

QList<QuoteRefreshOutcome> applyQuoteRefresh(DbConnection& c, const QList<QuoteRefreshItem>& items,
                                             const RefreshSettings& settings) {
    QList<QuoteRefreshOutcome> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        StockRefreshInput input = StockItemExt::refreshInput(item.stock);
        input.name = item.quoteName;
        const StockRefreshDecision decision = decideStockRefresh(input, settings);
        for (const MeetMessageDraft& m : decision.candidates) {
            if (c.hasMessageToday(m.condKind, m.msgType, m.stockCode))
                continue;
            // Stamped with the app's clock, the same clock the once-a-day check reads.
            c.addMessage(messageItemsInsert(m.stockCode, m.stockName, m.msgType, m.condKind,
                                            {.createdAt = clock::now(),
                                             .currentValue = m.currentValue,
                                             .targetValue = m.targetValue}));
        }
        c.updateStock(refreshColumns(item, decision));
        out.append({item.stock.id, decision.flags});
    }
    return out;
}

} // namespace vantora
