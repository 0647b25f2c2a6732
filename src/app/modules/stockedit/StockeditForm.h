#pragma once

#include "common/extension/NumberInput.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <optional>
#include <utility>

namespace vantora {

// The editor's form: the plan inputs (price, market cap and PE TTM, each a buy point, a sale
// point and a remark) and the holding record (remarks, cost price, shares), as typed. The view
// binds each input to its property; `changed` follows every change, typed or filled.
//
// The points, the cost and the shares are numbers: what is typed there is read through
// normaliseNumberInput, so "1,000" or "２８０" count as 1000 and 280 and are stored plain, and a
// text that is no number (or a negative price or share count) is refused, with its reason in
// `problems`.
class StockeditForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString pPriceBuy READ pPriceBuy WRITE setPPriceBuy NOTIFY changed)
    Q_PROPERTY(QString pPriceSale READ pPriceSale WRITE setPPriceSale NOTIFY changed)
    Q_PROPERTY(QString pPriceRemark READ pPriceRemark WRITE setPPriceRemark NOTIFY changed)
    Q_PROPERTY(QString pMarketCapBuy READ pMarketCapBuy WRITE setPMarketCapBuy NOTIFY changed)
    Q_PROPERTY(QString pMarketCapSale READ pMarketCapSale WRITE setPMarketCapSale NOTIFY changed)
    Q_PROPERTY(QString pMarketRemark READ pMarketRemark WRITE setPMarketRemark NOTIFY changed)
    Q_PROPERTY(QString pPeTtmBuy READ pPeTtmBuy WRITE setPPeTtmBuy NOTIFY changed)
    Q_PROPERTY(QString pPeTtmSale READ pPeTtmSale WRITE setPPeTtmSale NOTIFY changed)
    Q_PROPERTY(QString pPeTtmRemark READ pPeTtmRemark WRITE setPPeTtmRemark NOTIFY changed)
    Q_PROPERTY(QString rAllRemark READ rAllRemark WRITE setRAllRemark NOTIFY changed)
    Q_PROPERTY(QString rEventRemark READ rEventRemark WRITE setREventRemark NOTIFY changed)
    Q_PROPERTY(QString rBuyPrice READ rBuyPrice WRITE setRBuyPrice NOTIFY changed)
    Q_PROPERTY(QString rHoldShares READ rHoldShares WRITE setRHoldShares NOTIFY changed)
    // Input name -> text key of why its text is refused; accepted inputs are not in it.
    Q_PROPERTY(QVariantMap problems READ problems NOTIFY changed)
public:
    struct Values {
        QString pPriceBuy;
        QString pPriceSale;
        QString pPriceRemark;
        QString pMarketCapBuy;
        QString pMarketCapSale;
        QString pMarketRemark;
        QString pPeTtmBuy;
        QString pPeTtmSale;
        QString pPeTtmRemark;
        QString rAllRemark;
        QString rEventRemark;
        QString rBuyPrice;
        QString rHoldShares;
        bool operator==(const Values&) const = default;
    };
    // The inputs' names (their column names), in form order, with their fields.
    using Field = std::pair<const char*, QString Values::*>;
    static const std::array<Field, 13>& fields();
    static QStringList names();
    // The value of the input `name`; empty for an unknown name.
    static QString valueOf(const Values& values, const QString& name);
    // Whether the input `name` holds a number, and whether that number may be negative (only a
    // P/E may); none for the remarks and unknown names.
    static std::optional<NumberSign> numberSign(const QString& name);
    // `values` with every number input made plain; a refused one is left as typed, or emptied
    // when `dropRefused` (so it counts as no number).
    static Values plainValues(const Values& values, bool dropRefused);

    explicit StockeditForm(QObject* parent = nullptr);

    const Values& values() const { return m_values; }
    // Takes every value at once (one `changed`).
    void setValues(const Values& values);
    QString value(const QString& name) const { return valueOf(m_values, name); }
    // Sets the input `name`; false when there is none or it holds `text` already.
    bool setValue(const QString& name, const QString& text);

    QVariantMap problems() const;
    // The first refused input in form order, or empty when every input is accepted.
    QString firstProblem() const;

    QString pPriceBuy() const { return m_values.pPriceBuy; }
    QString pPriceSale() const { return m_values.pPriceSale; }
    QString pPriceRemark() const { return m_values.pPriceRemark; }
    QString pMarketCapBuy() const { return m_values.pMarketCapBuy; }
    QString pMarketCapSale() const { return m_values.pMarketCapSale; }
    QString pMarketRemark() const { return m_values.pMarketRemark; }
    QString pPeTtmBuy() const { return m_values.pPeTtmBuy; }
    QString pPeTtmSale() const { return m_values.pPeTtmSale; }
    QString pPeTtmRemark() const { return m_values.pPeTtmRemark; }
    QString rAllRemark() const { return m_values.rAllRemark; }
    QString rEventRemark() const { return m_values.rEventRemark; }
    QString rBuyPrice() const { return m_values.rBuyPrice; }
    QString rHoldShares() const { return m_values.rHoldShares; }
    void setPPriceBuy(const QString& text) { set(&Values::pPriceBuy, text); }
    void setPPriceSale(const QString& text) { set(&Values::pPriceSale, text); }
    void setPPriceRemark(const QString& text) { set(&Values::pPriceRemark, text); }
    void setPMarketCapBuy(const QString& text) { set(&Values::pMarketCapBuy, text); }
    void setPMarketCapSale(const QString& text) { set(&Values::pMarketCapSale, text); }
    void setPMarketRemark(const QString& text) { set(&Values::pMarketRemark, text); }
    void setPPeTtmBuy(const QString& text) { set(&Values::pPeTtmBuy, text); }
    void setPPeTtmSale(const QString& text) { set(&Values::pPeTtmSale, text); }
    void setPPeTtmRemark(const QString& text) { set(&Values::pPeTtmRemark, text); }
    void setRAllRemark(const QString& text) { set(&Values::rAllRemark, text); }
    void setREventRemark(const QString& text) { set(&Values::rEventRemark, text); }
    void setRBuyPrice(const QString& text) { set(&Values::rBuyPrice, text); }
    void setRHoldShares(const QString& text) { set(&Values::rHoldShares, text); }

Q_SIGNALS:
    void changed();

private:
    bool set(QString Values::*field, const QString& text);

    Values m_values;
};

} // namespace vantora
