/*
 * Decides which alert messages a stock asks for after a quote, without touching the database
 * itself. decideStockRefresh computes the flags first, derives the times from the old and new
 * flags, then gathers the candidates of the three dimensions. Whether a message already exists
 * today is a separate question, put by messagesToInsert or by the code that writes the candidates.
 */
#include "common/plan/MeetDecision.h"

#include "common/extension/NumberText.h"

namespace vantora {

namespace MeetDecision {

bool isHeld(const std::optional<QString>& holdShares) {
    const auto shares = readNumber(holdShares);
    return shares && *shares > 0;
}

bool buySuppressed(int holdStatus) {
    return holdStatus == kHoldStatusNoBuy;
}

bool sellSuppressed(int holdStatus, bool holdFilter, bool isHeld) {
    // The filter acts on sells alone: with it on, a stock without shares can still get buy
    // messages.
    return holdStatus == kHoldStatusNoSell || (holdFilter && !isHeld);
}

QList<MeetMessageDraft> candidates(const MeetDimension& dimension, const MeetStockContext& stock) {
    QList<MeetMessageDraft> out;
    const auto draft = [&](int msgType, const std::optional<QString>& target) {
        return MeetMessageDraft{dimension.condKind,     msgType, stock.code, stock.name,
                                dimension.currentValue, target};
    };
    // The two tests are separate, so flags 12 can give a buy and a sell draft, each with the point
    // of its own side as target.
    if ((dimension.flags & kMeetBuy) && !buySuppressed(stock.holdStatus))
        out.append(draft(kMsgTypeBuy, dimension.buyPoint));
    if ((dimension.flags & kMeetSell) &&
        !sellSuppressed(stock.holdStatus, stock.holdFilter, stock.isHeld))
        out.append(draft(kMsgTypeSell, dimension.sellPoint));
    return out;
}

QList<MeetMessageDraft> messagesToInsert(const MeetDimension& dimension,
                                         const MeetStockContext& stock,
                                         const HasMessageToday& hasMessageToday) {
    QList<MeetMessageDraft> out;
    // The predicate is given no stock code, so the caller has to bind it to the same stock as the
    // context.
    for (const auto& draft : candidates(dimension, stock)) {
        if (!hasMessageToday(draft.condKind, draft.msgType))
            out.append(draft);
    }
    return out;
}

QList<MeetDimension> dimensions(const PlanPointTexts& points, const CurrentValueTexts& values,
                                const ConditionFlags& flags) {
    return {
        {kCondKindPrice, points.priceBuy, points.priceSale, values.price, flags.price},
        {kCondKindMarketCap, points.marketCapBuy, points.marketCapSale, values.marketCap,
         flags.marketCap},
        {kCondKindPeTtm, points.peTtmBuy, points.peTtmSale, values.peTtm, flags.peTtm},
    };
}

} // namespace MeetDecision

StockRefreshDecision decideStockRefresh(const StockRefreshInput& input,
                                        const RefreshSettings& settings) {
    StockRefreshDecision out;
    out.flags = computeConditionFlags(input.points, input.values, settings.nearBSPoint);
    out.times =
        updatedConditionTimes(input.storedFlags, out.flags, input.storedTimes, settings.now);
    const MeetStockContext stock{input.code, input.name, input.holdStatus,
                                 MeetDecision::isHeld(input.holdShares), settings.holdFilter};
    // Candidates follow the fresh flags, not the change from the stored ones, so a stock that
    // stays met yields them again at each refresh.
    for (const auto& dimension : MeetDecision::dimensions(input.points, input.values, out.flags))
        out.candidates += MeetDecision::candidates(dimension, stock);
    return out;
}

} // namespace vantora
