#pragma once

#include <QString>

#include <optional>

namespace vantora {

// Estimated result of one trade: `profit` in money, `yieldRate` as a fraction (0.1 is 10 %).
struct TradeEstimate {
    std::optional<double> profit;
    std::optional<double> yieldRate;
};

// A closed trade (opening and closing shares equal and positive, with a closing price) shows its
// realised result; any other trade its result at the current price. Without a current price, or
// without a usable opening price, there is no result at all. tradeType: 0 opened by buying,
// 1 opened by selling.
TradeEstimate calculateTradeEstimateFromValues(const std::optional<QString>& closePrice,
                                               const std::optional<QString>& closeShares,
                                               const std::optional<QString>& currentPrice,
                                               const std::optional<QString>& openPrice,
                                               const std::optional<QString>& openShares,
                                               int tradeType);

// A trade is complete when its opening shares are positive and all of them were closed.
bool isTradeCompleted(const std::optional<QString>& openShares,
                      const std::optional<QString>& closeShares);

} // namespace vantora
