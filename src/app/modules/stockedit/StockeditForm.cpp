/*
 * Keeps the typed texts and reaches them by name through one table of names and member pointers,
 * which the lookups and the number checks walk. Writes go through set or setValues, which emit
 * only on a real difference. The typed texts are the only state: problems and firstProblem are
 * worked out from them on each call, so a refused text stays as typed and can be corrected.
 */
#include "modules/stockedit/StockeditForm.h"

namespace vantora {

// The row order is the form order that names() and firstProblem() follow. A new member of Values
// needs a row here, or the named access and the number checks miss it. The array size must match
// too: with too few rows the rest would be null entries that the loops run into.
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

std::optional<NumberSign> StockeditForm::numberSign(const QString& name) {
    // These names repeat those of the table. A number input missing from both tests here is
    // treated like a remark and goes unchecked.
    static const char* const kNonNegative[] = {"pPriceBuy",      "pPriceSale", "pMarketCapBuy",
                                               "pMarketCapSale", "rBuyPrice",  "rHoldShares"};
    for (const char* n : kNonNegative)
        if (name == QLatin1String(n))
            return NumberSign::NonNegative;
    // A company making a loss has a negative P/E, so the sign is allowed here.
    if (name == QLatin1String("pPeTtmBuy") || name == QLatin1String("pPeTtmSale"))
        return NumberSign::Signed;
    return std::nullopt;
}

StockeditForm::Values StockeditForm::plainValues(const Values& values, bool dropRefused) {
    Values out = values;
    for (const Field& f : fields()) {
        const auto sign = numberSign(QLatin1String(f.first));
        // Remarks are copied untouched: "1,000" stays "1,000" in a remark but becomes "1000" in a
        // price.
        if (!sign)
            continue;
        const NumberInput number = normaliseNumberInput(values.*(f.second), *sign);
        if (number.ok())
            out.*(f.second) = number.text;
        else if (dropRefused)
            out.*(f.second) = QString();
    }
    return out;
}

QVariantMap StockeditForm::problems() const {
    QVariantMap out;
    for (const Field& f : fields()) {
        const QString name = QLatin1String(f.first);
        if (const auto sign = numberSign(name)) {
            const NumberInput number = normaliseNumberInput(m_values.*(f.second), *sign);
            if (!number.ok())
                out.insert(name, numberProblemKey(number.problem));
        }
    }
    return out;
}

// This cannot be read off problems(), because a QVariantMap sorts by key. With pPriceBuy and
// pMarketCapBuy both refused, the map begins with pMarketCapBuy, while this returns pPriceBuy.
QString StockeditForm::firstProblem() const {
    for (const Field& f : fields()) {
        const QString name = QLatin1String(f.first);
        if (const auto sign = numberSign(name))
            if (!normaliseNumberInput(m_values.*(f.second), *sign).ok())
                return name;
    }
    return {};
}

StockeditForm::StockeditForm(QObject* parent)
    : QObject(parent) {}

void StockeditForm::setValues(const Values& values) {
    // Filling in equal values stays silent, so a listener that writes back what it has read does
    // not start a loop.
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

// The text is stored before the signal, so listeners read the new one. Every property shares
// `changed`, so a single edit also refreshes `problems`.
bool StockeditForm::set(QString Values::*field, const QString& text) {
    if (m_values.*field == text)
        return false;
    m_values.*field = text;
    Q_EMIT changed();
    return true;
}

} // namespace vantora
