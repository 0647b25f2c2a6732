/*
 * Works out the figures of a holding or a note asset from stored number texts, and writes holding
 * figures as display text. A figure whose inputs are missing or unreadable stays absent, and the
 * text functions pass that absence on rather than showing a zero.
 */
#include "common/extension/Holdings.h"

#include "common/extension/NumberText.h"

namespace vantora {

Holdings calculateHoldings(bool held, const std::optional<QString>& currentPrice,
                           const std::optional<QString>& costPrice,
                           const std::optional<QString>& holdShares) {
    if (!held)
        return {};
    const auto price = readNumber(currentPrice);
    if (!price)
        return {};
    const auto cost = readNumber(costPrice);
    const auto shares = readNumber(holdShares);
    // Zero shares or a zero cost count as not given; for the cost this also keeps the yield from
    // dividing by zero.
    const bool hasShares = shares && *shares != 0;
    const bool hasCost = cost && *cost != 0;

    Holdings h;
    if (hasShares)
        h.amount = *price * *shares;
    if (hasShares && hasCost)
        h.profit = (*price - *cost) * *shares;
    // Needs no shares: price 12 and cost 10 give 0.2, while 100 shares add an amount of 1200 and a
    // profit of 200.
    if (hasCost)
        h.yieldRate = (*price - *cost) / *cost;
    return h;
}

std::optional<QString> holdingAmountText(const std::optional<double>& amount) {
    if (!amount)
        return std::nullopt;
    return toFixedText(*amount, 0);
}

std::optional<QString> holdingProfitText(const std::optional<double>& profit) {
    if (!profit)
        return std::nullopt;
    return signedFixedText(*profit, 0);
}

std::optional<QString> rateText(const std::optional<double>& rate) {
    if (!rate)
        return std::nullopt;
    return signedPercentText(*rate);
}

AssetResult calculateAssetResult(const std::optional<QString>& buyAmount,
                                 const std::optional<QString>& sellAmount) {
    const auto buy = readNumber(buyAmount);
    const auto sell = readNumber(sellAmount);
    if (!buy || !sell)
        return {};
    AssetResult r;
    r.profit = *sell - *buy;
    // Bought for 0 and sold for 50 gives a profit of 50 and no rate.
    if (*buy != 0)
        r.profitRate = *r.profit / *buy;
    return r;
}

} // namespace vantora
