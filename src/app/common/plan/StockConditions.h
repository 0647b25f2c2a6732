#pragma once

#include "common/database/ExtraState.h"
#include "common/database/Records.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/MeetDecision.h"
#include "model/StockTxModel.h"

#include <optional>

namespace vantora {

// Plan points and condition flags of a stored stock.
namespace StockItemExt {

// Ratio of each plan point against the stock's current value of that dimension.
std::optional<double> pPriceBuyPoints(const StockItem& stock);
std::optional<double> pPriceSalePoints(const StockItem& stock);
std::optional<double> pMarketCapBuyPoints(const StockItem& stock);
std::optional<double> pMarketCapSalePoints(const StockItem& stock);
std::optional<double> pPeTtmBuyPoints(const StockItem& stock);
std::optional<double> pPeTtmSalePoints(const StockItem& stock);

PlanPointTexts planPoints(const StockItem& stock);
CurrentValueTexts currentValues(const StockItem& stock);
// The flags stored with the stock at its last refresh.
ConditionFlags storedFlags(const StockItem& stock);

// Computes the three flags from the stock's points and current values with the near distance
// `near`, keeps them in the stock's side state and returns them. The caller stores them.
ConditionFlags setConditions(const StockItem& stock, double near);

// The home list's condition filter over the stored flags.
bool homeConditionTarget(const StockItem& stock, int type);
// The condition text of a list row, from the stored flags.
QString showCellConditionInfo(const StockItem& stock);

// Inputs of the per-stock refresh decision: the stock with the new quote's values already
// copied in and its previously stored flags and times.
StockRefreshInput refreshInput(const StockItem& stock);
StockRefreshDecision decideStockRefresh(const StockItem& stock, const RefreshSettings& settings);
// The stock with the decision's flags and times in its columns.
StockItem withRefresh(const StockItem& stock, const StockRefreshDecision& decision);

} // namespace StockItemExt

// Scratch flags of a quote while the editor's points are not saved yet, one per quote code (a
// quote without a code shares the key "0"). Use from the UI thread.
struct StockTxModelExtraState {
    int priceCondition = 0;
    int marketCapCondition = 0;
    int peTtmCondition = 0;
};

namespace StockTxModelExt {

StockTxModelExtraState& extra(const StockTxModel& quote);

// The editor's six point texts, in this order, against the quote's current values, with the near
// distance `near`.
ConditionFlags setConditions(const StockTxModel& quote, const std::optional<QString>& marketCapBuy,
                             const std::optional<QString>& marketCapSale,
                             const std::optional<QString>& peTtmBuy,
                             const std::optional<QString>& peTtmSale,
                             const std::optional<QString>& priceBuy,
                             const std::optional<QString>& priceSale, double near);

int priceCondition(const StockTxModel& quote);
int marketCapCondition(const StockTxModel& quote);
int peTtmCondition(const StockTxModel& quote);
ConditionFlags flags(const StockTxModel& quote);
QString showCellConditionInfo(const StockTxModel& quote);

} // namespace StockTxModelExt

namespace StockTradeConditionExt {
TradeMeetStatus meetStatus(const StockTrade& trade, const std::optional<QString>& currentPrice);
} // namespace StockTradeConditionExt

} // namespace vantora
