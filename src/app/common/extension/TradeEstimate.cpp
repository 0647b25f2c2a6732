/*
 * Parses a trade's prices and share counts from text, then derives the gain per share, the yield
 * and the profit.
 */
#include "common/extension/TradeEstimate.h"

#include "common/extension/NumberText.h"

namespace vantora {

TradeEstimate calculateTradeEstimateFromValues(const std::optional<QString>& closePrice,
                                               const std::optional<QString>& closeShares,
                                               const std::optional<QString>& currentPrice,
                                               const std::optional<QString>& openPrice,
                                               const std::optional<QString>& openShares,
                                               int tradeType) {
    const auto current = readNumber(currentPrice);
    const auto open = readNumber(openPrice);
    // Zero is turned away because the opening price divides the gain below.
    if (!current || !open || *open == 0)
        return {};

    const bool sell = tradeType == 1;
    const auto openCount = readNumber(openShares);
    const auto closeCount = readNumber(closeShares);
    const auto close = readNumber(closePrice);
    const bool closed = openCount && closeCount && *openCount > 0 && *closeCount > 0 &&
                        *openCount == *closeCount && close;
    const double reference = closed ? *close : *current;
    // Opened by selling at 10 with a reference of 8, the gain is 2 per share and the yield 0.2; a
    // buy gives -2 and -0.2.
    const double gainPerShare = sell ? *open - reference : reference - *open;

    TradeEstimate result;
    result.yieldRate = gainPerShare / *open;
    // Without a positive share count profit stays empty, while the yield, which needs no count, is
    // still returned.
    if (openCount && *openCount > 0)
        result.profit = gainPerShare * *openCount;
    return result;
}

bool isTradeCompleted(const std::optional<QString>& openShares,
                      const std::optional<QString>& closeShares) {
    const auto open = readNumber(openShares);
    const auto close = readNumber(closeShares);
    // Equality with a positive opening count already implies a positive closing count.
    return open && close && *open > 0 && *open == *close;
}

} // namespace vantora
