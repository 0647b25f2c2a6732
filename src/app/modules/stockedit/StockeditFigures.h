#pragma once

#include "model/StockTxModel.h"

#include <QString>

namespace vantora {

// The editor's typed plan and holding inputs that the figures read.
struct PlanInputTexts {
    QString priceBuy;
    QString priceSale;
    QString marketCapBuy;
    QString marketCapSale;
    QString peTtmBuy;
    QString peTtmSale;
    QString costPrice;
    QString holdShares;
};

// The editor's figures: plan yields, the gaps of the plan points against the quote, and the
// holding's yield, profit and value. Every number is read as the record calculations read it
// (readNumber); a text that is not a number makes the figure that needs it 0.
struct StockeditFigures {
    // Holding yield meaning "there is none".
    static constexpr double kNoHoldingYield = 0.00001;

    double priceYield = 0;
    double marketCapYield = 0;
    double peTtmYield = 0;
    double priceBuyGap = 0;
    double priceSaleGap = 0;
    double marketCapBuyGap = 0;
    double marketCapSaleGap = 0;
    double peTtmBuyGap = 0;
    double peTtmSaleGap = 0;
    double holdingYield = kNoHoldingYield;
    bool costPositive = false;
    bool sharesPositive = false;
    double holdingProfit = 0;
    double holdingValue = 0;

    bool operator==(const StockeditFigures&) const = default;
};

// All figures for the inputs against the quote (gaps and holding figures need a quote code).
StockeditFigures computeStockeditFigures(const PlanInputTexts& inputs, const StockTxModel& quote);

// (sale - buy) / buy when both are numbers and buy > 0, else 0.
double planYield(const QString& buy, const QString& sale);

// A quote value as the stock card shows it: "--" when missing, empty, "0" or "0.0".
QString cardValueText(const std::optional<QString>& value);

// A ratio as a percentage with one decimal ("12.3"), without the sign of a zero.
QString percentText(double ratio);
// A money figure with two decimals.
QString moneyText(double value);

// The P/E plan row is shown while no quote is loaded or while the quote's P/E is above 0.
bool peRowShown(const StockTxModel& quote);

} // namespace vantora
