#pragma once

namespace vantora {

// Makes the C++ parts of the shared trade controls known to QML as the module
// "Vantora.Trades 1.0" (StockTradeForm, FirstRowsModel, StockTradeListModel). Call once before
// the first view that imports it is loaded; later calls do nothing.
void registerTradeWidgets();

} // namespace vantora
