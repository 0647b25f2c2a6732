#pragma once

#include "common/database/ExtraState.h"
#include "common/database/Records.h"
#include "common/extension/Holdings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantora {

// Tag names of a list row: joined by " · ", empty for no tags.
template <typename Tag> QString joinTagNames(const QList<Tag>& tags) {
    QStringList names;
    names.reserve(tags.size());
    for (const auto& tag : tags)
        names.append(tag.name);
    return names.join(QStringLiteral(" \u00B7 "));
}

// Calculations on a stock. The side state belongs to the stock's id, so every copy of the record
// sees the same tags and flags.
namespace StockItemExt {

StockItemExtraState& extra(const StockItem& stock);
QList<StockItemTag> tagList(const StockItem& stock);
void setTagList(const StockItem& stock, QList<StockItemTag> tags);
QString homeCellShowTagNames(const StockItem& stock);

// Held stocks only (opBuy): amount = price × shares, profit = (price - cost) × shares,
// yield = (price - cost) / cost.
Holdings holdings(const StockItem& stock);
std::optional<double> holdingAmount(const StockItem& stock);
std::optional<double> holdingProfit(const StockItem& stock);
std::optional<double> holdingYieldRate(const StockItem& stock);
std::optional<QString> holdingAmountText(const StockItem& stock);
std::optional<QString> holdingProfitText(const StockItem& stock);
std::optional<QString> holdingYieldRateText(const StockItem& stock);

// Date of a list row: "m" + meet date when isMeet, else "n" + near date when isNear, else the
// date of the last save.
QString homeCellShowTime(const StockItem& stock, bool isMeet, bool isNear);

} // namespace StockItemExt

namespace NoteItemExt {
NoteItemExtraState& extra(const NoteItem& note);
QList<NoteItemTag> tagList(const NoteItem& note);
void setTagList(const NoteItem& note, QList<NoteItemTag> tags);
QList<NoteAsset> assetList(const NoteItem& note);
void setAssetList(const NoteItem& note, QList<NoteAsset> assets);
QString homeCellShowTagNames(const NoteItem& note);
} // namespace NoteItemExt

namespace NoteAssetExt {
std::optional<double> profit(const NoteAsset& asset);
std::optional<double> profitRate(const NoteAsset& asset);
std::optional<QString> profitRateText(const NoteAsset& asset);
} // namespace NoteAssetExt

} // namespace vantora
