/*
 * Holds what the trade dialog edits, turns it into a change set, and converts trades and change
 * sets to and from maps for QML. open() fills the state from a stored trade or the defaults; the
 * setters keep the text as typed, and a changed plan price also recomputes the points. The texts
 * are normalised only when they are read for problems, points or the change set, so an input keeps
 * showing what was typed. confirm() checks the number inputs and sends either refused or
 * confirmed. The picker's cursor moves on its own until acceptPick() copies it into the trade
 * date.
 */
#include "common/widget/StockTradeForm.h"

#include "common/core/Clock.h"
#include "common/extension/NumberInput.h"
#include "common/extension/NumberText.h"

#include <cmath>

namespace vantora {

namespace {

// A missing key, an invalid value and a null value all become nullopt. An empty text stays a
// present value, so it still counts as a source in open().
std::optional<QString> optionalText(const QVariantMap& map, const char* key) {
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd() || !it->isValid() || it->isNull())
        return std::nullopt;
    return it->toString();
}

// The text a number input hands over: plain when it reads, else as typed (confirm refuses it).
QString plainOrTyped(const QString& typed) {
    // The sign rule has to match the one in problems() and firstProblem(), or confirm() could pass
    // on a text that is left here as typed.
    const NumberInput number = normaliseNumberInput(typed, NumberSign::NonNegative);
    return number.ok() ? number.text : typed;
}

// What the plan points read: a refused text counts as no number.
QString plainOrEmpty(const QString& typed) {
    return normaliseNumberInput(typed, NumberSign::NonNegative).text;
}

// A null column gets no key, which is how stockTradeFromMap tells it from an empty text.
void putText(QVariantMap& map, const char* key, const std::optional<QString>& text) {
    if (text)
        map.insert(QLatin1String(key), *text);
}

// A map may hold a bare date instead of a date with time; it is taken as the start of that day in
// local time.
QDateTime dateTimeOf(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

} // namespace

QVariantMap stockTradeToMap(const StockTrade& t) {
    QVariantMap m;
    m.insert(QStringLiteral("id"), t.id);
    m.insert(QStringLiteral("createdAt"), t.createdAt);
    m.insert(QStringLiteral("updateAt"), t.updateAt);
    m.insert(QStringLiteral("stockId"), t.stockId);
    m.insert(QStringLiteral("tradeType"), t.tradeType);
    putText(m, "price", t.price);
    putText(m, "shares", t.shares);
    putText(m, "remark", t.remark);
    if (t.tradeDate)
        m.insert(QStringLiteral("tradeDate"), *t.tradeDate);
    putText(m, "openPrice", t.openPrice);
    putText(m, "openShares", t.openShares);
    putText(m, "closePrice", t.closePrice);
    putText(m, "closeShares", t.closeShares);
    putText(m, "planBuyPrice", t.planBuyPrice);
    putText(m, "planSalePrice", t.planSalePrice);
    return m;
}

// Missing ids and types become 0 and a missing createdAt or updateAt an invalid QDateTime, while
// the optional columns go back to nullopt.
StockTrade stockTradeFromMap(const QVariantMap& m) {
    StockTrade t;
    t.id = m.value(QStringLiteral("id")).toLongLong();
    t.createdAt = dateTimeOf(m.value(QStringLiteral("createdAt")));
    t.updateAt = dateTimeOf(m.value(QStringLiteral("updateAt")));
    t.stockId = m.value(QStringLiteral("stockId")).toLongLong();
    t.tradeType = m.value(QStringLiteral("tradeType")).toLongLong();
    t.price = optionalText(m, "price");
    t.shares = optionalText(m, "shares");
    t.remark = optionalText(m, "remark");
    if (const QVariant d = m.value(QStringLiteral("tradeDate")); d.isValid() && !d.isNull())
        t.tradeDate = dateTimeOf(d);
    t.openPrice = optionalText(m, "openPrice");
    t.openShares = optionalText(m, "openShares");
    t.closePrice = optionalText(m, "closePrice");
    t.closeShares = optionalText(m, "closeShares");
    t.planBuyPrice = optionalText(m, "planBuyPrice");
    t.planSalePrice = optionalText(m, "planSalePrice");
    return t;
}

// Only fields the change set carries get a key. A text that is present but null is written as an
// empty text, and a trade date that is present but null gets no key.
QVariantMap stockTradesCompanionToMap(const StockTradesCompanion& c) {
    QVariantMap m;
    if (c.id.present())
        m.insert(QStringLiteral("id"), c.id.value());
    if (c.stockId.present())
        m.insert(QStringLiteral("stockId"), c.stockId.value());
    if (c.tradeType.present())
        m.insert(QStringLiteral("tradeType"), c.tradeType.value());
    if (c.tradeDate.present() && c.tradeDate.value())
        m.insert(QStringLiteral("tradeDate"), *c.tradeDate.value());
    const auto text = [&m](const char* key, const Value<std::optional<QString>>& v) {
        if (v.present())
            m.insert(QLatin1String(key), v.value().value_or(QString()));
    };
    text("openPrice", c.openPrice);
    text("openShares", c.openShares);
    text("closePrice", c.closePrice);
    text("closeShares", c.closeShares);
    text("planBuyPrice", c.planBuyPrice);
    text("planSalePrice", c.planSalePrice);
    text("remark", c.remark);
    return m;
}

// Expects the full set of the dialog's keys: a missing stock id or trade type is set to 0 and a
// missing text to an empty one, not left out of the change set. Only the id and the trade date can
// stay absent.
StockTradesCompanion stockTradesCompanionFromMap(const QVariantMap& m) {
    StockTradesCompanion c;
    if (const qint64 id = m.value(QStringLiteral("id")).toLongLong(); id > 0)
        c.id = id;
    c.stockId = m.value(QStringLiteral("stockId")).toLongLong();
    c.tradeType = m.value(QStringLiteral("tradeType")).toLongLong();
    if (const QVariant d = m.value(QStringLiteral("tradeDate")); d.isValid() && !d.isNull())
        c.tradeDate = std::optional<QDateTime>(dateTimeOf(d));
    // Every input is handed over as typed; an input left empty is an empty text.
    const auto text = [&m](const char* key) {
        return std::optional<QString>(m.value(QLatin1String(key)).toString());
    };
    c.openPrice = text("openPrice");
    c.openShares = text("openShares");
    c.closePrice = text("closePrice");
    c.closeShares = text("closeShares");
    c.planBuyPrice = text("planBuyPrice");
    c.planSalePrice = text("planSalePrice");
    c.remark = text("remark");
    return c;
}

// Type 1 is the sale side and every other value counts as a buy. planSaleNameKey and
// planBuyTakesProfit make the same test, so that the names and the profit side agree.
QString planBuyNameKey(qint64 tradeType) {
    return tradeType == 1 ? QStringLiteral("zhiyingjia_maihui") : QStringLiteral("zhisunjia");
}

QString planSaleNameKey(qint64 tradeType) {
    return tradeType == 1 ? QStringLiteral("zhisunjia") : QStringLiteral("zhiyingjia");
}

bool planBuyTakesProfit(qint64 tradeType) {
    return tradeType == 1;
}

// A current price of 10 and a plan price of 11 give (11 - 10) / 10 = 0.1; a plan price of 9 gives
// -0.1. Equal prices give 0 too, the same as a price that does not read.
double planPricePoints(const QString& currentPrice, const QString& planPrice) {
    const auto current = readNumber(currentPrice);
    const auto plan = readNumber(planPrice);
    if (!current || *current == 0 || !plan)
        return 0;
    const double points = (*plan - *current) / *current;
    // "NaN" and "Infinity" read as numbers; a ratio made of them means nothing to show.
    return std::isfinite(points) ? points : 0;
}

// The exact test for 0 matches what planPricePoints returns when it has no result; even a tiny
// ratio other than 0 gets a text.
QString planPointsText(double points) {
    if (points == 0)
        return QString();
    return toFixedText(points * 100, 1) + QLatin1Char('%');
}

// The cursor is built from m_tradeDate, which therefore has to stay declared before m_pick:
// members are initialised in the order of their declaration.
StockTradeForm::StockTradeForm(QObject* parent)
    : QObject(parent)
    , m_tradeDate(clock::now())
    , m_pick(m_tradeDate.date()) {}

// Replaces the whole state. Everything but the plan points is set before the first signal, so that
// a handler does not read a mix of two trades; the points come last with a signal of their own.
void StockTradeForm::open(const QString& currentPrice, const std::optional<StockTrade>& trade,
                          const Defaults& defaults) {
    m_trade = trade;
    m_currentPrice = currentPrice;
    // Each value from the first source that has one.
    m_tradeType = int(trade ? trade->tradeType : defaults.tradeType.value_or(0));
    // A stored trade without a date gets the current moment, just like a new trade.
    m_tradeDate = trade && trade->tradeDate ? *trade->tradeDate : clock::now();
    const auto first = [](std::initializer_list<std::optional<QString>> sources) {
        for (const auto& s : sources)
            if (s)
                return *s;
        return QString();
    };
    // With a null openPrice, a price of "12.5" and a default of "13" the input gets "12.5". An
    // openPrice that is present but empty wins over both, since only null is skipped.
    m_openPrice = trade ? first({trade->openPrice, trade->price, defaults.openPrice})
                        : defaults.openPrice.value_or(QString());
    m_openShares = trade ? first({trade->openShares, trade->shares, defaults.openShares})
                         : defaults.openShares.value_or(QString());
    m_closePrice = trade ? trade->closePrice.value_or(QString()) : QString();
    m_closeShares = trade ? trade->closeShares.value_or(QString()) : QString();
    m_planBuyPrice = trade ? trade->planBuyPrice.value_or(QString()) : QString();
    m_planSalePrice = trade ? trade->planSalePrice.value_or(QString()) : QString();
    m_remark =
        trade ? first({trade->remark, defaults.remark}) : defaults.remark.value_or(QString());
    // A trade date outside the picker's range is kept as it is; only the cursor is clamped.
    setPick(m_tradeDate.date());
    Q_EMIT openedChanged();
    Q_EMIT tradeTypeChanged();
    Q_EMIT tradeDateChanged();
    Q_EMIT inputsChanged();
    updatePlanPricePoints();
}

// Any map that is not empty counts as a stored trade, whatever keys it has, and makes editing()
// true.
void StockTradeForm::open(const QString& currentPrice, const QVariantMap& trade,
                          const QVariantMap& defaults) {
    Defaults d;
    d.openPrice = optionalText(defaults, "openPrice");
    d.openShares = optionalText(defaults, "openShares");
    d.remark = optionalText(defaults, "remark");
    if (const QVariant type = defaults.value(QStringLiteral("tradeType")); type.isValid())
        d.tradeType = type.toLongLong();
    std::optional<StockTrade> stored;
    if (!trade.isEmpty())
        stored = stockTradeFromMap(trade);
    open(currentPrice, stored, d);
}

void StockTradeForm::setTradeType(int type) {
    // Only buy and sale are offered.
    type = type == 1 ? 1 : 0;
    if (type == m_tradeType)
        return;
    m_tradeType = type;
    Q_EMIT tradeTypeChanged();
}

void StockTradeForm::setTradeDate(const QDateTime& date) {
    if (date == m_tradeDate)
        return;
    m_tradeDate = date;
    Q_EMIT tradeDateChanged();
}

QString StockTradeForm::tradeDateText() const {
    return m_tradeDate.toString(QStringLiteral("yyyy-MM-dd"));
}

// `field` refers to the member itself. An unchanged text returns early, so a bound input that
// writes the same text back causes no further signals. `plan` marks the two inputs the points
// depend on.
void StockTradeForm::setText(QString& field, const QString& text, bool plan) {
    if (field == text)
        return;
    field = text;
    Q_EMIT inputsChanged();
    if (plan)
        updatePlanPricePoints();
}

void StockTradeForm::setOpenPrice(const QString& t) {
    setText(m_openPrice, t, false);
}
void StockTradeForm::setOpenShares(const QString& t) {
    setText(m_openShares, t, false);
}
void StockTradeForm::setClosePrice(const QString& t) {
    setText(m_closePrice, t, false);
}
void StockTradeForm::setCloseShares(const QString& t) {
    setText(m_closeShares, t, false);
}
void StockTradeForm::setPlanBuyPrice(const QString& t) {
    setText(m_planBuyPrice, t, true);
}
void StockTradeForm::setPlanSalePrice(const QString& t) {
    setText(m_planSalePrice, t, true);
}
void StockTradeForm::setRemark(const QString& t) {
    setText(m_remark, t, false);
}

// The current price goes in as it was given to open(), while a plan text is normalised first. The
// signal is sent even when both results stay the same.
void StockTradeForm::updatePlanPricePoints() {
    m_planBuyPoints = planPricePoints(m_currentPrice, plainOrEmpty(m_planBuyPrice));
    m_planSalePoints = planPricePoints(m_currentPrice, plainOrEmpty(m_planSalePrice));
    Q_EMIT pointsChanged();
}

// The pointers lead to this form's members, so the list must not outlive the form. The order here
// decides which input firstProblem() names.
QList<std::pair<QString, const QString*>> StockTradeForm::numberInputs() const {
    return {
        {QStringLiteral("openPrice"), &m_openPrice},
        {QStringLiteral("openShares"), &m_openShares},
        {QStringLiteral("closePrice"), &m_closePrice},
        {QStringLiteral("closeShares"), &m_closeShares},
        {QStringLiteral("planBuyPrice"), &m_planBuyPrice},
        {QStringLiteral("planSalePrice"), &m_planSalePrice},
    };
}

QVariantMap StockTradeForm::problems() const {
    QVariantMap out;
    for (const auto& [name, text] : numberInputs()) {
        const NumberInput number = normaliseNumberInput(*text, NumberSign::NonNegative);
        if (!number.ok())
            out.insert(name, numberProblemKey(number.problem));
    }
    return out;
}

// Walks the list again instead of asking problems(), because a QVariantMap is sorted by key and
// loses the dialog order.
QString StockTradeForm::firstProblem() const {
    for (const auto& [name, text] : numberInputs())
        if (!normaliseNumberInput(*text, NumberSign::NonNegative).ok())
            return name;
    return {};
}

// The id stays absent for a new trade. The date and the texts are wrapped in std::optional because
// these fields can also be present and null, and here they always carry a value.
StockTradesCompanion StockTradeForm::companion() const {
    StockTradesCompanion c;
    if (m_trade)
        c.id = m_trade->id;
    c.stockId = m_trade ? m_trade->stockId : 0;
    c.tradeType = qint64(m_tradeType);
    c.tradeDate = std::optional<QDateTime>(m_tradeDate);
    c.openPrice = std::optional<QString>(plainOrTyped(m_openPrice));
    c.openShares = std::optional<QString>(plainOrTyped(m_openShares));
    c.closePrice = std::optional<QString>(plainOrTyped(m_closePrice));
    c.closeShares = std::optional<QString>(plainOrTyped(m_closeShares));
    c.planBuyPrice = std::optional<QString>(plainOrTyped(m_planBuyPrice));
    c.planSalePrice = std::optional<QString>(plainOrTyped(m_planSalePrice));
    c.remark = std::optional<QString>(m_remark);
    return c;
}

QVariantMap StockTradeForm::companionMap() const {
    return stockTradesCompanionToMap(companion());
}

// The check comes first because companion() would pass a refused text on as typed. If both
// openShares and closePrice are refused, only openShares is named, being earlier in the list.
void StockTradeForm::confirm() {
    if (const QString name = firstProblem(); !name.isEmpty()) {
        Q_EMIT refused(name);
        return;
    }
    Q_EMIT confirmed(companionMap());
}

// --- date picker ---------------------------------------------------------------------------

void StockTradeForm::setPick(QDate day) {
    // An invalid day, which date arithmetic can give when it leaves QDate's range, falls back to
    // today.
    if (!day.isValid())
        day = clock::now().date();
    // 2100-01-15 is pulled back to 2100-01-01, the only day offered in the last month.
    day = qBound(firstTradeDay(), day, lastTradeDay());
    if (day == m_pick)
        return;
    m_pick = day;
    Q_EMIT pickChanged();
}

QString StockTradeForm::pickMonthText() const {
    return m_pick.toString(QStringLiteral("yyyy-MM"));
}

// Compares the first of the cursor's month, not the cursor day: 2000-01-20 gives 2000-01-01, which
// is not after the first day, so there is no month before it.
bool StockTradeForm::canPickPreviousMonth() const {
    return QDate(m_pick.year(), m_pick.month(), 1) > firstTradeDay();
}

bool StockTradeForm::canPickNextMonth() const {
    const QDate last = lastTradeDay();
    // Year and month become one running number: 2099-12 is 25200 and 2100-01 is 25201, so December
    // 2099 still has a next month and January 2100 has none.
    return m_pick.year() * 12 + m_pick.month() < last.year() * 12 + last.month();
}

void StockTradeForm::beginPick() {
    setPick(m_tradeDate.date());
}

// A day that does not exist, such as 2023-02-30, leaves the cursor where it is; setPick() would
// send it to today.
void StockTradeForm::setPickDate(int year, int month, int day) {
    const QDate d(year, month, day);
    if (d.isValid())
        setPick(d);
}

void StockTradeForm::movePickDays(int days) {
    setPick(m_pick.addDays(days));
}

// One month on from 2024-01-31 is 2024-02-29, and one back from there is 2024-01-29, so the
// original day is not restored.
void StockTradeForm::movePickMonths(int months) {
    setPick(m_pick.addMonths(months));
}

// The time of day is dropped, so accepting the day already set can still change the trade date.
void StockTradeForm::acceptPick() {
    setTradeDate(m_pick.startOfDay());
}

// Uses the same limits as setPick(), so a day accepted here is reached without clamping.
bool StockTradeForm::isPickable(int year, int month, int day) const {
    const QDate d(year, month, day);
    return d.isValid() && d >= firstTradeDay() && d <= lastTradeDay();
}

} // namespace vantora
