#pragma once

#include "common/database/Records.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vantora {

// A trade record as a map, for QML and back: one key per column, a null column left out.
QVariantMap stockTradeToMap(const StockTrade& trade);
StockTrade stockTradeFromMap(const QVariantMap& map);
// The change set of the trade dialog and back; only the keys the dialog hands over.
QVariantMap stockTradesCompanionToMap(const StockTradesCompanion& companion);
StockTradesCompanion stockTradesCompanionFromMap(const QVariantMap& map);

// What a plan price is called, which depends on the side the trade was opened on: for a buy the
// lower price stops the loss and the upper one takes the profit, for a sale the other way round.
QString planBuyNameKey(qint64 tradeType);
QString planSaleNameKey(qint64 tradeType);
// Whether the plan price on that side is the one that takes a profit (drawn red).
bool planBuyTakesProfit(qint64 tradeType);

// Distance of a plan price from the current price as a ratio; 0 when either does not read as a
// number, the current price is 0, or the result is not a finite number.
double planPricePoints(const QString& currentPrice, const QString& planPrice);
// "12.3%" for 0.123; empty for 0.
QString planPointsText(double points);

// Earliest and latest day the trade date picker offers.
inline QDate firstTradeDay() {
    return QDate(2000, 1, 1);
}
inline QDate lastTradeDay() {
    return QDate(2100, 1, 1);
}

// State of the trade dialog, from its opening to its closing: the trade type, the date, the
// texts of the inputs and the distance of each plan price from the current price. The dialog
// binds its inputs to these properties; confirm() hands the change set over and the caller
// decides what happens to the dialog.
//
// The prices and share counts are numbers (normaliseNumberInput, none of them negative): they
// are handed over plain ("1,000" as 1000), and confirm() refuses to hand over a text that is no
// number, naming the input (`refused`).
//
// The date picker works on its own cursor day (pick*), which becomes the trade date only when
// a day is picked; the cursor stays within firstTradeDay() ... lastTradeDay().
class StockTradeForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing NOTIFY openedChanged FINAL)
    Q_PROPERTY(QString currentPrice READ currentPrice NOTIFY openedChanged FINAL)
    Q_PROPERTY(int tradeType READ tradeType WRITE setTradeType NOTIFY tradeTypeChanged FINAL)
    Q_PROPERTY(QString tradeDateText READ tradeDateText NOTIFY tradeDateChanged FINAL)
    Q_PROPERTY(QString openPrice READ openPrice WRITE setOpenPrice NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString openShares READ openShares WRITE setOpenShares NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString closePrice READ closePrice WRITE setClosePrice NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString closeShares READ closeShares WRITE setCloseShares NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString planBuyPrice READ planBuyPrice WRITE setPlanBuyPrice NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString planSalePrice READ planSalePrice WRITE setPlanSalePrice NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString remark READ remark WRITE setRemark NOTIFY inputsChanged FINAL)
    // Input name (openPrice, ..., planSalePrice) -> text key of why its text is refused; the
    // accepted inputs are not in it. `firstProblem` is the first refused one in dialog order.
    // Not FINAL: Qt 6.4's qmlcachegen compiles a look-up into it (`problems[key] ?? ""`) to
    // code that never sees the key, so the views read it in the interpreter.
    Q_PROPERTY(QVariantMap problems READ problems NOTIFY inputsChanged)
    Q_PROPERTY(QString firstProblem READ firstProblem NOTIFY inputsChanged FINAL)
    Q_PROPERTY(double planBuyPoints READ planBuyPoints NOTIFY pointsChanged FINAL)
    Q_PROPERTY(double planSalePoints READ planSalePoints NOTIFY pointsChanged FINAL)
    Q_PROPERTY(QString planBuyPointsText READ planBuyPointsText NOTIFY pointsChanged FINAL)
    Q_PROPERTY(QString planSalePointsText READ planSalePointsText NOTIFY pointsChanged FINAL)
    // Text keys of the two plan inputs' names, and which of them is the profit side.
    Q_PROPERTY(QString planBuyNameKey READ planBuyNameKey NOTIFY tradeTypeChanged FINAL)
    Q_PROPERTY(QString planSaleNameKey READ planSaleNameKey NOTIFY tradeTypeChanged FINAL)
    Q_PROPERTY(bool planBuyTakesProfit READ planBuyTakesProfit NOTIFY tradeTypeChanged FINAL)
    Q_PROPERTY(int pickYear READ pickYear NOTIFY pickChanged FINAL)
    Q_PROPERTY(int pickMonth READ pickMonth NOTIFY pickChanged FINAL)
    Q_PROPERTY(int pickDay READ pickDay NOTIFY pickChanged FINAL)
    Q_PROPERTY(QString pickMonthText READ pickMonthText NOTIFY pickChanged FINAL)
    Q_PROPERTY(bool canPickPreviousMonth READ canPickPreviousMonth NOTIFY pickChanged FINAL)
    Q_PROPERTY(bool canPickNextMonth READ canPickNextMonth NOTIFY pickChanged FINAL)
public:
    explicit StockTradeForm(QObject* parent = nullptr);

    // What a new trade starts with when the caller has values for it.
    struct Defaults {
        std::optional<QString> openPrice;
        std::optional<QString> openShares;
        std::optional<QString> remark;
        std::optional<qint64> tradeType;
    };

    // Fills the state for `trade` (a stored one to edit) or for a new trade.
    void open(const QString& currentPrice, const std::optional<StockTrade>& trade,
              const Defaults& defaults = {});
    // The same from QML: `trade` empty for a new trade; `defaults` may hold openPrice,
    // openShares, remark and tradeType.
    Q_INVOKABLE void open(const QString& currentPrice, const QVariantMap& trade,
                          const QVariantMap& defaults);

    bool editing() const { return m_trade.has_value(); }
    QString currentPrice() const { return m_currentPrice; }
    int tradeType() const { return m_tradeType; }
    void setTradeType(int type);
    QDateTime tradeDate() const { return m_tradeDate; }
    void setTradeDate(const QDateTime& date);
    QString tradeDateText() const;
    QString openPrice() const { return m_openPrice; }
    QString openShares() const { return m_openShares; }
    QString closePrice() const { return m_closePrice; }
    QString closeShares() const { return m_closeShares; }
    QString planBuyPrice() const { return m_planBuyPrice; }
    QString planSalePrice() const { return m_planSalePrice; }
    QString remark() const { return m_remark; }
    void setOpenPrice(const QString& text);
    void setOpenShares(const QString& text);
    void setClosePrice(const QString& text);
    void setCloseShares(const QString& text);
    void setPlanBuyPrice(const QString& text);
    void setPlanSalePrice(const QString& text);
    void setRemark(const QString& text);

    double planBuyPoints() const { return m_planBuyPoints; }
    double planSalePoints() const { return m_planSalePoints; }
    QString planBuyPointsText() const { return planPointsText(m_planBuyPoints); }
    QString planSalePointsText() const { return planPointsText(m_planSalePoints); }
    QString planBuyNameKey() const { return vantora::planBuyNameKey(m_tradeType); }
    QString planSaleNameKey() const { return vantora::planSaleNameKey(m_tradeType); }
    bool planBuyTakesProfit() const { return vantora::planBuyTakesProfit(m_tradeType); }

    QVariantMap problems() const;
    QString firstProblem() const;

    // The change set of the state: the numbers made plain (a refused one as typed), the remark
    // as typed, the stored trade's stock and id when one is edited (stock 0 for a new trade:
    // the caller sets it).
    StockTradesCompanion companion() const;
    Q_INVOKABLE QVariantMap companionMap() const;
    // Hands the change set to whoever listens; the dialog stays as it is. With a refused number
    // nothing is handed over and `refused` names the input.
    Q_INVOKABLE void confirm();

    // --- the date picker's cursor ---
    int pickYear() const { return m_pick.year(); }
    int pickMonth() const { return m_pick.month(); }
    int pickDay() const { return m_pick.day(); }
    QString pickMonthText() const;
    bool canPickPreviousMonth() const;
    bool canPickNextMonth() const;
    QDate pickDate() const { return m_pick; }
    // The cursor starts on the trade date.
    Q_INVOKABLE void beginPick();
    Q_INVOKABLE void setPickDate(int year, int month, int day);
    Q_INVOKABLE void movePickDays(int days);
    // The same day of another month, or that month's last day when it is shorter.
    Q_INVOKABLE void movePickMonths(int months);
    // The cursor day becomes the trade date.
    Q_INVOKABLE void acceptPick();
    Q_INVOKABLE bool isPickable(int year, int month, int day) const;

Q_SIGNALS:
    void openedChanged();
    void tradeTypeChanged();
    void tradeDateChanged();
    void inputsChanged();
    void pointsChanged();
    void pickChanged();
    // Sent by confirm(): the change set as a map (stockTradesCompanionFromMap reads it back).
    void confirmed(const QVariantMap& companion);
    // confirm() found the input `name` refused (see problems).
    void refused(const QString& name);

private:
    void updatePlanPricePoints();
    void setPick(QDate day);
    void setText(QString& field, const QString& text, bool plan);
    // The number inputs in dialog order, by name.
    QList<std::pair<QString, const QString*>> numberInputs() const;

    std::optional<StockTrade> m_trade;
    QString m_currentPrice;
    int m_tradeType = 0;
    QDateTime m_tradeDate;
    QString m_openPrice;
    QString m_openShares;
    QString m_closePrice;
    QString m_closeShares;
    QString m_planBuyPrice;
    QString m_planSalePrice;
    QString m_remark;
    double m_planBuyPoints = 0;
    double m_planSalePoints = 0;
    QDate m_pick;
};

} // namespace vantora
