#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vantora {

// One live quote. Every value is kept exactly as the quote service sent it (as text); a
// default-constructed record has every field absent and means "no quote found".
struct StockTxModel {
    Q_GADGET
    Q_PROPERTY(QString marketType READ marketTypeText)
    Q_PROPERTY(QString name READ nameText)
    Q_PROPERTY(QString code READ codeText)
    Q_PROPERTY(QString currentPrice READ currentPriceText)
    Q_PROPERTY(QString peRatioTtm READ peRatioTtmText)
    Q_PROPERTY(QString totalMarketCap READ totalMarketCapText)
    Q_PROPERTY(QString pbRatio READ pbRatioText)
    Q_PROPERTY(bool found READ found)

public:
    // "sh", "sz", "bj", "hk", "us" or "unknown".
    std::optional<QString> marketType;
    std::optional<QString> name;
    // The service's code, market prefix included (sh600519, hk00700).
    std::optional<QString> code;
    std::optional<QString> currentPrice;
    std::optional<QString> peRatioTtm;
    // In the unit the service sends.
    std::optional<QString> totalMarketCap;
    std::optional<QString> pbRatio;

    // Reads the seven JSON keys; a missing or null key gives an absent field. Throws
    // std::invalid_argument when a value is present but not text.
    static StockTxModel fromJson(const QVariantMap& json);
    // Writes all seven keys in a fixed order; absent fields are written as null.
    QVariantMap toJson() const;

    bool found() const { return code.has_value(); }

    // Views bind these; an absent field reads as an empty text.
    QString marketTypeText() const { return marketType.value_or(QString()); }
    QString nameText() const { return name.value_or(QString()); }
    QString codeText() const { return code.value_or(QString()); }
    QString currentPriceText() const { return currentPrice.value_or(QString()); }
    QString peRatioTtmText() const { return peRatioTtm.value_or(QString()); }
    QString totalMarketCapText() const { return totalMarketCap.value_or(QString()); }
    QString pbRatioText() const { return pbRatio.value_or(QString()); }

    friend bool operator==(const StockTxModel&, const StockTxModel&) = default;
};

// The longest text a quote field may hold. A reply is outside input: a name of millions of
// characters must never reach the database (it would be stored again with every message).
namespace quotelimits {
inline constexpr qsizetype kMaxCodeLength = 32;   // real codes have up to about 10
inline constexpr qsizetype kMaxNameLength = 64;   // real names have up to about 20
inline constexpr qsizetype kMaxNumberLength = 32; // prices and ratios
} // namespace quotelimits

// JSON keys of a quote, in the order toJson writes them.
namespace quotekeys {
inline constexpr auto kMarketType = "market_type";
inline constexpr auto kName = "name";
inline constexpr auto kCode = "code";
inline constexpr auto kCurrentPrice = "current_price";
inline constexpr auto kPeRatioTtm = "pe_ratio_ttm";
inline constexpr auto kTotalMarketCap = "total_market_cap";
inline constexpr auto kPbRatio = "pb_ratio";
} // namespace quotekeys

} // namespace vantora

Q_DECLARE_METATYPE(vantora::StockTxModel)
