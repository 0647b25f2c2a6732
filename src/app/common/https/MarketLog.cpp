/*
 * Defines the one logging category for market data, which filter rules address as
 * "vantora.market".
 */
#include "common/https/MarketLog.h"

namespace vantora {

Q_LOGGING_CATEGORY(lcMarket, "vantora.market")

} // namespace vantora
