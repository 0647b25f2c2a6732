#pragma once

#include <QLoggingCategory>

namespace vantora {

// Debug log of the market data (quotes, stock directory, LOF check).
Q_DECLARE_LOGGING_CATEGORY(lcMarket)

} // namespace vantora
