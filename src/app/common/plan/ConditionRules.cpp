/*
 * Turns a stock's plan points and current values into flag bits, then answers questions about
 * those bits: whether they match a filter, which label they show and when they last became met or
 * near. Texts pass through the ratio and bit rules once per dimension, and the later steps work on
 * the integers alone. tradeMeetStatus stands apart and compares prices directly.
 */
#include "common/plan/ConditionRules.h"

#include "common/extension/NumberText.h"
#include "common/langs/TranslationLibrary.h"

namespace vantora {

namespace ConditionRules {

std::optional<double> _calcPoint(const std::optional<QString>& point,
                                 const std::optional<QString>& current) {
    const auto p = readNumber(point);
    const auto c = readNumber(current);
    // Absent rather than 0, because a ratio of 0 counts as met on both the buy and the sell side.
    if (!p || !c)
        return std::nullopt;
    return (*p - *c) / *c;
}

int _setVarCondition(const std::optional<double>& buyRatio, const std::optional<double>& sellRatio,
                     double near) {
    // A buy is met once the value has fallen to its point. With near 0.03 and a current value of
    // 100, a buy point of 100 gives 0 and is met, 98 gives -0.02 and is near, 95 gives -0.05 and
    // sets nothing. Testing met first keeps the near bit out of a met side.
    int buyPart = 0;
    if (buyRatio && *buyRatio >= 0)
        buyPart = kMeetBuy;
    else if (buyRatio && *buyRatio >= -near)
        buyPart = kNearBuy;

    // The sell side mirrors the buy side. The sum acts as a bitwise or because the two sides share
    // no bits: points 98 and 102 around 100 give 1 + 2 = 3.
    if (sellRatio && *sellRatio <= 0)
        return buyPart + kMeetSell;
    if (sellRatio && *sellRatio <= near)
        return buyPart + kNearSell;
    return buyPart;
}

// One shared bit is enough: flags 6, buy met and sell near, match both 12 and 3, while type 0
// matches nothing.
bool _matchCondition(int flags, int type) {
    if (type == kAnyMeet)
        return (flags & kAnyMeet) != 0;
    if (type == kAnyNear)
        return (flags & kAnyNear) != 0;
    return (flags & type) != 0;
}

} // namespace ConditionRules

using namespace ConditionRules;

ConditionFlags computeConditionFlags(const PlanPointTexts& points, const CurrentValueTexts& values,
                                     double near) {
    ConditionFlags f;
    f.price = _setVarCondition(_calcPoint(points.priceBuy, values.price),
                               _calcPoint(points.priceSale, values.price), near);
    f.marketCap = _setVarCondition(_calcPoint(points.marketCapBuy, values.marketCap),
                                   _calcPoint(points.marketCapSale, values.marketCap), near);
    f.peTtm = _setVarCondition(_calcPoint(points.peTtmBuy, values.peTtm),
                               _calcPoint(points.peTtmSale, values.peTtm), near);
    return f;
}

bool matchesConditionTarget(const ConditionFlags& flags, int type) {
    return _matchCondition(flags.price, type) || _matchCondition(flags.marketCap, type) ||
           _matchCondition(flags.peTtm, type);
}

namespace ConditionStatusExt {

QString labelKey(int flags) {
    const bool meetBuy = flags & kMeetBuy;
    const bool meetSell = flags & kMeetSell;
    const bool nearBuy = flags & kNearBuy;
    const bool nearSell = flags & kNearSell;
    // Met outranks near, so a mixed state shows its met side only: flags 6 give the key for buy
    // met and the near sell goes unmentioned.
    if (meetBuy && meetSell)
        return QStringLiteral("mangzuBS");
    if (meetBuy)
        return QStringLiteral("mangzuB");
    if (meetSell)
        return QStringLiteral("mangzuS");
    if (nearBuy && nearSell)
        return QStringLiteral("lingjinBS");
    if (nearBuy)
        return QStringLiteral("lingjinB");
    if (nearSell)
        return QStringLiteral("lingjinS");
    return QString();
}

QString label(int flags) {
    const QString key = labelKey(flags);
    return key.isEmpty() ? QString() : vantora::tr(key);
}

bool isTarget(int flags) {
    return (flags & kAnyMeet) != 0;
}

bool isNear(int flags) {
    return (flags & kAnyNear) != 0;
}

} // namespace ConditionStatusExt

QString conditionInfoText(const ConditionFlags& flags) {
    const std::pair<const char*, int> dimensions[] = {
        {"stockCellP", flags.price},
        {"stockCellM", flags.marketCap},
        {"stockCellPe", flags.peTtm},
    };
    QString text;
    for (const auto& [key, value] : dimensions) {
        const QString flagLabel = ConditionStatusExt::label(value);
        if (flagLabel.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += vantora::tr(QString::fromLatin1(key)) + QLatin1Char(':') + flagLabel;
    }
    // Views colour the single letters B and S, so the Chinese words become letters too.
    text.replace(QStringLiteral("买"), QStringLiteral("B"));
    text.replace(QStringLiteral("卖"), QStringLiteral("S"));
    return text;
}

ConditionTimes updatedConditionTimes(const ConditionFlags& oldFlags, const ConditionFlags& newFlags,
                                     const ConditionTimes& old, const QDateTime& now) {
    const std::pair<int, int> pairs[] = {
        {oldFlags.price, newFlags.price},
        {oldFlags.marketCap, newFlags.marketCap},
        {oldFlags.peTtm, newFlags.peTtm},
    };
    // Changes are judged per dimension, so a second one turning met renews the time even while the
    // first stays met. Price going from 1 to 4 renews the meet time alone; from 4 to 8 it renews
    // neither, since it was met already.
    bool becameMet = false;
    bool becameNear = false;
    for (const auto& [before, after] : pairs) {
        becameMet |= ConditionStatusExt::isTarget(after) && !ConditionStatusExt::isTarget(before);
        becameNear |= ConditionStatusExt::isNear(after) && !ConditionStatusExt::isNear(before);
    }
    return {becameMet ? now : old.meetUpdateAt, becameNear ? now : old.nearUpdateAt};
}

TradeMeetStatus tradeMeetStatus(const std::optional<QString>& currentPrice,
                                const std::optional<QString>& planBuyPrice,
                                const std::optional<QString>& planSalePrice) {
    const auto current = readNumber(currentPrice);
    if (!current)
        return TradeMeetStatus::none;
    const auto buy = readNumber(planBuyPrice);
    const auto sell = readNumber(planSalePrice);
    // A plan price that is missing or gives no number never counts as reached. With current 10,
    // buy 12 and sell 9 both sides hold, which gives bs.
    const bool buyReached = buy && *current <= *buy;
    const bool sellReached = sell && *current >= *sell;
    if (buyReached && sellReached)
        return TradeMeetStatus::bs;
    if (buyReached)
        return TradeMeetStatus::b;
    if (sellReached)
        return TradeMeetStatus::s;
    return TradeMeetStatus::none;
}

} // namespace vantora
