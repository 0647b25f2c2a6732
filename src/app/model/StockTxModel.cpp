/*
 * Converts a quote between its optional text fields and a JSON map, keeping absent apart from
 * empty. Reading passes each key through readText and writing passes each field through writeText,
 * so a null written by toJson comes back as an absent field.
 */
#include "model/StockTxModel.h"

#include <stdexcept>

namespace vantora {

namespace {

std::optional<QString> readText(const QVariantMap& json, const char* key) {
    const auto it = json.constFind(QLatin1String(key));
    if (it == json.constEnd() || it->isNull())
        return std::nullopt;
    // Numbers are refused rather than converted: a price sent as the number 12.5 throws, while the
    // text "12.5" is kept as it is.
    if (it->typeId() != QMetaType::QString)
        throw std::invalid_argument(std::string("quote field is not text: ") + key);
    return it->toString();
}

QVariant writeText(const std::optional<QString>& value) {
    // An invalid QVariant counts as null, so the key stays in the map without a value.
    return value ? QVariant(*value) : QVariant();
}

} // namespace

StockTxModel StockTxModel::fromJson(const QVariantMap& json) {
    using namespace quotekeys;
    StockTxModel model;
    model.marketType = readText(json, kMarketType);
    model.name = readText(json, kName);
    model.code = readText(json, kCode);
    model.currentPrice = readText(json, kCurrentPrice);
    model.peRatioTtm = readText(json, kPeRatioTtm);
    model.totalMarketCap = readText(json, kTotalMarketCap);
    model.pbRatio = readText(json, kPbRatio);
    return model;
}

QVariantMap StockTxModel::toJson() const {
    using namespace quotekeys;
    // QVariantMap sorts its keys; readers look keys up by name, so the order carries nothing.
    return {
        {kMarketType, writeText(marketType)},
        {kName, writeText(name)},
        {kCode, writeText(code)},
        {kCurrentPrice, writeText(currentPrice)},
        {kPeRatioTtm, writeText(peRatioTtm)},
        {kTotalMarketCap, writeText(totalMarketCap)},
        {kPbRatio, writeText(pbRatio)},
    };
}

} // namespace vantora
