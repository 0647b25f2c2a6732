#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantora {

// Condition flags of one plan dimension: a set of these bits. On one side meet excludes near, so
// the possible values are 0, 1, 2, 3, 4, 6, 8, 9 and 12.
enum ConditionFlag : int {
    kNearBuy = 1,
    kNearSell = 2,
    kMeetBuy = 4,
    kMeetSell = 8,
};
// Filter types of the stock list besides the single bits.
inline constexpr int kAnyNear = kNearBuy | kNearSell;
inline constexpr int kAnyMeet = kMeetBuy | kMeetSell;

// The near distance used when no settings service is registered (its own default).
inline constexpr double kDefaultNearBSPoint = 0.03;

// Flags of the three dimensions, in display order.
struct ConditionFlags {
    int price = 0;
    int marketCap = 0;
    int peTtm = 0;
    bool operator==(const ConditionFlags&) const = default;
};

// Plan points of the three dimensions, as stored or typed.
struct PlanPointTexts {
    std::optional<QString> priceBuy;
    std::optional<QString> priceSale;
    std::optional<QString> marketCapBuy;
    std::optional<QString> marketCapSale;
    std::optional<QString> peTtmBuy;
    std::optional<QString> peTtmSale;
};

// The quote's current value of each dimension.
struct CurrentValueTexts {
    std::optional<QString> price;
    std::optional<QString> marketCap;
    std::optional<QString> peTtm;
};

namespace ConditionRules {

// Ratio of a plan point against the current value, (point - current) / current; absent when
// either text gives no number. A current value of 0 follows floating point (inf or NaN).
std::optional<double> _calcPoint(const std::optional<QString>& point,
                                 const std::optional<QString>& current);

// Flags of one dimension from its buy and sell ratios; every bound includes equality. A ratio
// that is not a number meets no test.
int _setVarCondition(const std::optional<double>& buyRatio, const std::optional<double>& sellRatio,
                     double near);

// Whether flags match a filter type: 12 any met, 3 any near, 1/2/4/8 that bit.
bool _matchCondition(int flags, int type);

} // namespace ConditionRules

// Flags of all three dimensions, computed price, market cap, P/E TTM.
ConditionFlags computeConditionFlags(const PlanPointTexts& points, const CurrentValueTexts& values,
                                     double near);

// True when any of the three flag integers matches `type` (price first).
bool matchesConditionTarget(const ConditionFlags& flags, int type);

// Condition text of a list row for three flag integers: one line per dimension with a non-empty
// label ("价格:满足买" in Chinese), then every 买 and 卖 replaced with B and S.
QString conditionInfoText(const ConditionFlags& flags);

namespace ConditionStatusExt {
// Text key of the label, first rule that applies: both met, buy met, sell met, both near, buy
// near, sell near; empty when nothing applies.
QString labelKey(int flags);
// The label in the current language; empty for flags with nothing to report.
QString label(int flags);
// A met bit (4 or 8) is set.
bool isTarget(int flags);
// A near bit (1 or 2) is set.
bool isNear(int flags);
} // namespace ConditionStatusExt

// The meet and near times after a refresh: each becomes `now` when some dimension turned met
// (or near) with these flags and was not before; otherwise it keeps its old value.
struct ConditionTimes {
    QDateTime meetUpdateAt;
    QDateTime nearUpdateAt;
};

ConditionTimes updatedConditionTimes(const ConditionFlags& oldFlags, const ConditionFlags& newFlags,
                                     const ConditionTimes& old, const QDateTime& now);

// Status of a trade's own planned buy and sell prices against the current price.
enum class TradeMeetStatus { none, b, s, bs };

TradeMeetStatus tradeMeetStatus(const std::optional<QString>& currentPrice,
                                const std::optional<QString>& planBuyPrice,
                                const std::optional<QString>& planSalePrice);

} // namespace vantora
