#pragma once

#include "common/database/Records.h"
#include "common/extension/TradeEstimate.h"

namespace vantora::StockTradeExt {

// All opened shares closed (and more than 0).
bool isCompleted(const StockTrade& trade);

// The trade's estimate against the current price of its stock.
TradeEstimate estimate(const StockTrade& trade, const std::optional<QString>& currentPrice);

} // namespace vantora::StockTradeExt
