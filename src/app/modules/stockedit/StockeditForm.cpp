#include "modules/stockedit/StockeditForm.h"

namespace vantora {

const std::array<StockeditForm::Field, 13>& StockeditForm::fields() {
    static const std::array<Field, 13> table{{
        {"pPriceBuy", &StockeditForm::Values::pPriceBuy},
        {"pPriceSale", &StockeditForm::Values::pPriceSale},
        {"pPriceRemark", &StockeditForm::Values::pPriceRemark},
        {"pMarketCapBuy", &StockeditForm::Values::pMarketCapBuy},
        {"pMarketCapSale", &StockeditForm::Values::pMarketCapSale},
        {"pMarketRemark", &StockeditForm::Values::pMarketRemark},
        {"pPeTtmBuy", &StockeditForm::Values::pPeTtmBuy},
        {"pPeTtmSale", &StockeditForm::Values::pPeTtmSale},
        {"pPeTtmRemark", &StockeditForm::Values::pPeTtmRemark},
        {"rAllRemark", &StockeditForm::Values::rAllRemark},
        {"rEventRemark", &StockeditForm::Values::rEventRemark},
        {"rBuyPrice", &StockeditForm::Values::rBuyPrice},
        {"rHoldShares", &StockeditForm::Values::rHoldShares},
    }};
    return table;
}

QStringList StockeditForm::names() {
    QStringList out;
    for (const Field& f : fields())
        out.append(QLatin1String(f.first));
    return out;
}

QString StockeditForm::valueOf(const Values& values, const QString& name) {
    for (const Field& f : fields())
        if (name == QLatin1String(f.first))
            return values.*(f.second);
    return {};
}

StockeditForm::StockeditForm(QObject* parent)
    : QObject(parent) {}

void StockeditForm::setValues(const Values& values) {
    if (values == m_values)
        return;
    m_values = values;
    Q_EMIT changed();
}

bool StockeditForm::setValue(const QString& name, const QString& text) {
    for (const Field& f : fields())
        if (name == QLatin1String(f.first))
            return set(f.second, text);
    return false;
}

bool StockeditForm::set(QString Values::*field, const QString& text) {
    if (m_values.*field == text)
        return false;
    m_values.*field = text;
    Q_EMIT changed();
    return true;
}

} // namespace vantora
