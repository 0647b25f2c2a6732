/*
 * Derives display values for stocks, notes and note assets from a record's own fields and from
 * side state reached through extra(). Tags and a note's assets live in that side state, so the
 * setters take a const record and still change what later reads return. Getters for holdings and
 * asset results recalculate from the record's fields on each call, and the text variants format
 * those same numbers, so text and number follow the record together.
 */
#include "common/extension/StockItemExt.h"

#include "common/extension/DateTimeExtension.h"

namespace vantora {

namespace StockItemExt {

StockItemExtraState& extra(const StockItem& stock) {
    return stockItemExtra(stock);
}

QList<StockItemTag> tagList(const StockItem& stock) {
    return extra(stock).tagList;
}

void setTagList(const StockItem& stock, QList<StockItemTag> tags) {
    // A stock without state reads as one without tags: a long untagged list makes none.
    if (tags.isEmpty()) {
        // Looks the state up by id instead of calling extra(), and clears only the tags, so
        // anything else kept in an existing state survives.
        if (StockItemExtraState* state = findStockItemExtra(stock.id))
            state->tagList.clear();
        return;
    }
    extra(stock).tagList = std::move(tags);
}

QString homeCellShowTagNames(const StockItem& stock) {
    return joinTagNames(extra(stock).tagList);
}

Holdings holdings(const StockItem& stock) {
    return calculateHoldings(stock.opBuy, stock.currentPrice, stock.rBuyPrice, stock.rHoldShares);
}

std::optional<double> holdingAmount(const StockItem& stock) {
    return holdings(stock).amount;
}
std::optional<double> holdingProfit(const StockItem& stock) {
    return holdings(stock).profit;
}
std::optional<double> holdingYieldRate(const StockItem& stock) {
    return holdings(stock).yieldRate;
}

std::optional<QString> holdingAmountText(const StockItem& stock) {
    // The qualifier is needed: inside this namespace the plain name finds the function taking a
    // StockItem, which hides the outer one taking the number.
    return vantora::holdingAmountText(holdingAmount(stock));
}

std::optional<QString> holdingProfitText(const StockItem& stock) {
    return vantora::holdingProfitText(holdingProfit(stock));
}

std::optional<QString> holdingYieldRateText(const StockItem& stock) {
    return rateText(holdingYieldRate(stock));
}

QString homeCellShowTime(const StockItem& stock, bool isMeet, bool isNear) {
    if (isMeet)
        return QLatin1Char('m') + DateTimeExtension::toDateString(stock.cMeetUpdateAt);
    if (isNear)
        return QLatin1Char('n') + DateTimeExtension::toDateString(stock.cNearUpdateAt);
    return DateTimeExtension::toDateString(stock.updateAt);
}

} // namespace StockItemExt

namespace NoteItemExt {

NoteItemExtraState& extra(const NoteItem& note) {
    return noteItemExtra(note);
}
QList<NoteItemTag> tagList(const NoteItem& note) {
    return extra(note).tagList;
}
void setTagList(const NoteItem& note, QList<NoteItemTag> tags) {
    // Unlike the stock setter, an empty list also goes through extra() here and replaces the old
    // tags.
    extra(note).tagList = std::move(tags);
}
QList<NoteAsset> assetList(const NoteItem& note) {
    return extra(note).assetList;
}
void setAssetList(const NoteItem& note, QList<NoteAsset> assets) {
    extra(note).assetList = std::move(assets);
}
QString homeCellShowTagNames(const NoteItem& note) {
    return joinTagNames(extra(note).tagList);
}

} // namespace NoteItemExt

namespace NoteAssetExt {

std::optional<double> profit(const NoteAsset& asset) {
    return calculateAssetResult(asset.buyAmount, asset.sellAmount).profit;
}

std::optional<double> profitRate(const NoteAsset& asset) {
    return calculateAssetResult(asset.buyAmount, asset.sellAmount).profitRate;
}

std::optional<QString> profitRateText(const NoteAsset& asset) {
    return rateText(profitRate(asset));
}

} // namespace NoteAssetExt

} // namespace vantora
