#pragma once

#include <QString>

#include <optional>

namespace vantora {

// Holding amount, profit and yield of a stock, from its cost price, shares and latest price only
// (its trades play no part). Everything is absent for a stock that is not held.
struct Holdings {
    std::optional<double> amount;
    std::optional<double> profit;
    std::optional<double> yieldRate;
};

Holdings calculateHoldings(bool held, const std::optional<QString>& currentPrice,
                           const std::optional<QString>& costPrice,
                           const std::optional<QString>& holdShares);

// Texts of the holdings: amount with no decimals; profit with "+" above 0 and no decimals; yield
// as a signed percentage with one decimal. Absent when the value is absent.
std::optional<QString> holdingAmountText(const std::optional<double>& amount);
std::optional<QString> holdingProfitText(const std::optional<double>& profit);
std::optional<QString> rateText(const std::optional<double>& rate);

// Profit of a note asset bought for `buyAmount` and sold for `sellAmount`, and its rate.
struct AssetResult {
    std::optional<double> profit;
    std::optional<double> profitRate;
};

AssetResult calculateAssetResult(const std::optional<QString>& buyAmount,
                                 const std::optional<QString>& sellAmount);

} // namespace vantora
