/*
 * Turns typed texts and a quote into ratios, not percentages (0.2 stands for 20 %), and formats
 * figures as text. Nothing is kept between calls. computeStockeditFigures first fills what the
 * inputs alone give, then, if the quote has a code, what compares them with the quote.
 */
#include "modules/stockedit/StockeditFigures.h"

#include "common/extension/NumberText.h"

#include <cmath>

namespace vantora {

namespace {

// A finite ratio, or 0 (a zero current value divides to infinity: no figure then).
double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}

// (input - current) / current when the input is not empty and the current value is a number.
// An input that does not parse makes the gap 0.
double gap(const QString& input, const std::optional<QString>& current) {
    if (input.trimmed().isEmpty() || !current || current->trimmed().isEmpty())
        return 0;
    const auto point = readNumber(input);
    const auto now = readNumber(*current);
    if (!point || !now)
        return 0;
    // An input of 12 against a current 10 gives 0.2. A current value of 0 gives infinity or NaN,
    // which becomes 0.
    return finiteOrZero((*point - *now) / *now);
}

// P/E: an input that does not parse counts as 0, so a typed word shows a gap of -100 %.
double peGap(const QString& input, const std::optional<QString>& current) {
    // A blank input has to leave here: further down it would be read as 0 and show -100 % as well.
    if (input.trimmed().isEmpty() || !current || current->trimmed().isEmpty())
        return 0;
    const auto now = readNumber(*current);
    if (!now)
        return 0;
    return finiteOrZero((readNumber(input).value_or(0) - *now) / *now);
}

} // namespace

double planYield(const QString& buy, const QString& sale) {
    const auto b = readNumber(buy);
    const auto s = readNumber(sale);
    // Written as a negated comparison so that a NaN would be refused along with zero and negative
    // buy points.
    if (!b || !s || !(*b > 0))
        return 0;
    return finiteOrZero((*s - *b) / *b);
}

StockeditFigures computeStockeditFigures(const PlanInputTexts& in, const StockTxModel& quote) {
    StockeditFigures f;
    f.priceYield = planYield(in.priceBuy, in.priceSale);
    f.marketCapYield = planYield(in.marketCapBuy, in.marketCapSale);
    f.peTtmYield = planYield(in.peTtmBuy, in.peTtmSale);

    const auto cost = readNumber(in.costPrice);
    const auto shares = readNumber(in.holdShares);
    f.costPositive = cost && *cost > 0;
    f.sharesPositive = shares && *shares > 0;
    // Without a quote code the yields and the two flags are already set, while holdingYield stays
    // at kNoHoldingYield and the rest at 0.
    if (quote.codeText().isEmpty())
        return f;

    const auto price = readNumber(quote.currentPrice);
    // The yield needs no share count. If it cannot be worked out, kNoHoldingYield remains, which
    // differs from the 0 of a price equal to the cost.
    if (cost && *cost != 0 && price)
        f.holdingYield = finiteOrZero((*price - *cost) / *cost);
    // The value needs no cost, the profit does: price 12, cost 10 and 300 shares give a value of
    // 3600 and a profit of 600.
    if (price && f.sharesPositive) {
        f.holdingValue = *price * *shares;
        if (cost)
            f.holdingProfit = (*price - *cost) * *shares;
    }

    f.priceBuyGap = gap(in.priceBuy, quote.currentPrice);
    f.priceSaleGap = gap(in.priceSale, quote.currentPrice);
    f.marketCapBuyGap = gap(in.marketCapBuy, quote.totalMarketCap);
    f.marketCapSaleGap = gap(in.marketCapSale, quote.totalMarketCap);
    f.peTtmBuyGap = peGap(in.peTtmBuy, quote.peRatioTtm);
    f.peTtmSaleGap = peGap(in.peTtmSale, quote.peRatioTtm);
    return f;
}

QString cardValueText(const std::optional<QString>& value) {
    if (!value)
        return QStringLiteral("--");
    const QString v = value->trimmed();
    // Texts are compared, not numbers, so "0.00" passes and is shown. Trimming serves this test
    // only.
    if (v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("0.0"))
        return QStringLiteral("--");
    return *value;
}

QString percentText(double ratio) {
    const QString text = toFixedText(ratio * 100, 1);
    // A ratio of -0.0004 is -0.04 %, which one decimal can turn into "-0.0".
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;
}

QString moneyText(double value) {
    const QString text = toFixedText(value, 2);
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

bool peRowShown(const StockTxModel& quote) {
    if (quote.codeText().isEmpty())
        return true;
    const auto pe = readNumber(quote.peRatioTtm);
    // Once a quote is loaded, a P/E that cannot be read hides the row just as a negative one does.
    return pe && *pe > 0;
}

} // namespace vantora
