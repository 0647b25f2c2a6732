/*
 * Adapts a stored trade to the calculations on optional texts, handing over its prices and share
 * counts unparsed and its trade type as a plain int.
 */
#include "common/extension/StockTradeExt.h"

namespace vantora::StockTradeExt {

bool isCompleted(const StockTrade& trade) {
    return isTradeCompleted(trade.openShares, trade.closeShares);
}

TradeEstimate estimate(const StockTrade& trade, const std::optional<QString>& currentPrice) {
    return calculateTradeEstimateFromValues(trade.closePrice, trade.closeShares, currentPrice,
                                            trade.openPrice, trade.openShares,
                                            int(trade.tradeType));
}

} // namespace vantora::StockTradeExt
