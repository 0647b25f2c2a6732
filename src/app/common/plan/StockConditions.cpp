/*
 * Feeds stored stocks and live quotes to the shared condition rules and keeps the resulting flags.
 * A stock's flags live in two places: its side state, which setConditions writes, and its columns,
 * which storedFlags reads and withRefresh fills on a copy. The list filter and the row text use
 * the columns. A quote's flags live in one table by code, so its setConditions has to run before
 * the functions that read them.
 */
#include "common/plan/StockConditions.h"

#include <QHash>

namespace vantora {

using ConditionRules::_calcPoint;

namespace StockItemExt {

std::optional<double> pPriceBuyPoints(const StockItem& s) {
    return _calcPoint(s.pPriceBuy, s.currentPrice);
}
std::optional<double> pPriceSalePoints(const StockItem& s) {
    return _calcPoint(s.pPriceSale, s.currentPrice);
}
std::optional<double> pMarketCapBuyPoints(const StockItem& s) {
    return _calcPoint(s.pMarketCapBuy, s.totalMarketCap);
}
std::optional<double> pMarketCapSalePoints(const StockItem& s) {
    return _calcPoint(s.pMarketCapSale, s.totalMarketCap);
}
std::optional<double> pPeTtmBuyPoints(const StockItem& s) {
    return _calcPoint(s.pPeTtmBuy, s.peRatioTtm);
}
std::optional<double> pPeTtmSalePoints(const StockItem& s) {
    return _calcPoint(s.pPeTtmSale, s.peRatioTtm);
}

// The six texts are matched by position, so two swapped entries would still compile and test a buy
// point as a sell point.
PlanPointTexts planPoints(const StockItem& s) {
    return {s.pPriceBuy,      s.pPriceSale, s.pMarketCapBuy,
            s.pMarketCapSale, s.pPeTtmBuy,  s.pPeTtmSale};
}

CurrentValueTexts currentValues(const StockItem& s) {
    return {s.currentPrice, s.totalMarketCap, s.peRatioTtm};
}

ConditionFlags storedFlags(const StockItem& s) {
    return {int(s.cPriceCondition), int(s.cMarketCapCondition), int(s.cPeTtmCondition)};
}

// Only the side state changes here. The flag columns keep their old values, so storedFlags and the
// list texts show the new flags only once the caller has stored them.
ConditionFlags setConditions(const StockItem& stock, double near) {
    const ConditionFlags f = computeConditionFlags(planPoints(stock), currentValues(stock), near);
    auto& state = stockItemExtra(stock);
    state.priceCondition = f.price;
    state.marketCapCondition = f.marketCap;
    state.peTtmCondition = f.peTtm;
    return f;
}

bool homeConditionTarget(const StockItem& stock, int type) {
    return matchesConditionTarget(storedFlags(stock), type);
}

QString showCellConditionInfo(const StockItem& stock) {
    return conditionInfoText(storedFlags(stock));
}

// Call this before withRefresh: the flags and times are taken from the columns, and afterwards the
// new ones would be passed as the previous ones.
StockRefreshInput refreshInput(const StockItem& s) {
    return {
        planPoints(s),      currentValues(s), storedFlags(s), {s.cMeetUpdateAt, s.cNearUpdateAt},
        int(s.rHoldStatus), s.rHoldShares,    s.code,         s.name};
}

StockRefreshDecision decideStockRefresh(const StockItem& stock, const RefreshSettings& settings) {
    // The qualified name picks the function on plain inputs in the enclosing namespace, not this
    // wrapper.
    return vantora::decideStockRefresh(refreshInput(stock), settings);
}

// The argument stays as it was, so a caller can still compare the result with the old row.
StockItem withRefresh(const StockItem& stock, const StockRefreshDecision& d) {
    return stock.copyWith({.cMeetUpdateAt = d.times.meetUpdateAt,
                           .cNearUpdateAt = d.times.nearUpdateAt,
                           .cPriceCondition = qint64(d.flags.price),
                           .cMarketCapCondition = qint64(d.flags.marketCap),
                           .cPeTtmCondition = qint64(d.flags.peTtm)});
}

} // namespace StockItemExt

namespace StockTxModelExt {

StockTxModelExtraState& extra(const StockTxModel& quote) {
    // Never removed: flags are recomputed right before they are read.
    static QHash<QString, StockTxModelExtraState> _StockTxModelExtras;
    // An unknown code gets a new entry with three zero flags, even when it is only read. Don't
    // hold the returned reference across a call for another quote, since an insertion can move the
    // entries.
    return _StockTxModelExtras[quote.code.value_or(QStringLiteral("0"))];
}

ConditionFlags setConditions(const StockTxModel& quote, const std::optional<QString>& marketCapBuy,
                             const std::optional<QString>& marketCapSale,
                             const std::optional<QString>& peTtmBuy,
                             const std::optional<QString>& peTtmSale,
                             const std::optional<QString>& priceBuy,
                             const std::optional<QString>& priceSale, double near) {
    // The parameters start with market cap and end with price, while this struct starts with
    // price, so the order is changed here.
    const PlanPointTexts points{priceBuy,      priceSale, marketCapBuy,
                                marketCapSale, peTtmBuy,  peTtmSale};
    const CurrentValueTexts values{quote.currentPrice, quote.totalMarketCap, quote.peRatioTtm};
    const ConditionFlags f = computeConditionFlags(points, values, near);
    auto& state = extra(quote);
    // All three flags are replaced at once, so none from an earlier set of points remains.
    state = {f.price, f.marketCap, f.peTtm};
    return f;
}

int priceCondition(const StockTxModel& quote) {
    return extra(quote).priceCondition;
}
int marketCapCondition(const StockTxModel& quote) {
    return extra(quote).marketCapCondition;
}
int peTtmCondition(const StockTxModel& quote) {
    return extra(quote).peTtmCondition;
}

// Gives the result of the last setConditions for this code, even if that was called with another
// quote object.
ConditionFlags flags(const StockTxModel& quote) {
    const auto& s = extra(quote);
    return {s.priceCondition, s.marketCapCondition, s.peTtmCondition};
}

QString showCellConditionInfo(const StockTxModel& quote) {
    return conditionInfoText(flags(quote));
}

} // namespace StockTxModelExt

namespace StockTradeConditionExt {

TradeMeetStatus meetStatus(const StockTrade& trade, const std::optional<QString>& currentPrice) {
    return tradeMeetStatus(currentPrice, trade.planBuyPrice, trade.planSalePrice);
}

} // namespace StockTradeConditionExt

} // namespace vantora
