#pragma once

#include "common/database/Records.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include <optional>

namespace vantora {

// What a trade card shows beside the stored values, worked out against a current price.
struct TradeCardFigures {
    QString dateText;       // trade date, or the creation time when it has none: "yyyy-MM-dd"
    QString yieldText;      // "12.3%", or "-" without an estimate
    QString profitText;     // "123.45", or empty without a profit
    int estimateSign = 0;   // 1 above 0 (red), -1 below (green), 0 at 0 or missing (grey)
    QString meetText;       // "", "B", "S" or "BS"
    bool completed = false; // all opened shares closed
};

TradeCardFigures tradeCardFigures(const StockTrade& trade,
                                  const std::optional<QString>& currentPrice);

// The trades shown as cards, with their estimate and met status at one current price.
//
// setTrades() moves the model to a new list by trade id with the smallest signals it can find:
// removals, moves, insertions and data changes of the rows that changed; never a reset, so a
// view keeps its place when one trade is added, edited or deleted. The figures of a row are
// worked out when a view first asks for them, so only the rows on screen cost anything; a new
// current price drops them and marks the figure roles changed.
class StockTradeListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        TradeIdRole = Qt::UserRole + 1,
        StockIdRole,
        TradeTypeRole,
        DateTextRole,
        OpenPriceRole, // "-" when it has none
        OpenSharesRole,
        ClosePriceRole,
        CloseSharesRole,
        PlanBuyPriceRole,
        PlanSalePriceRole,
        PlanBuyNameKeyRole,
        PlanSaleNameKeyRole,
        PlanBuyTakesProfitRole,
        RemarkRole,
        CompletedRole,
        YieldTextRole,
        ProfitTextRole,
        EstimateSignRole,
        MeetTextRole,
    };
    Q_ENUM(Role)

    explicit StockTradeListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<StockTrade>& trades() const { return m_trades; }
    void setTrades(const QList<StockTrade>& trades);

    std::optional<QString> currentPrice() const { return m_currentPrice; }
    void setCurrentPrice(const std::optional<QString>& price);

    int indexOfId(qint64 id) const;
    // The trade of a row as a map (stockTradeToMap), empty when out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    const TradeCardFigures& figuresAt(int row) const;

    QList<StockTrade> m_trades;
    mutable QList<std::optional<TradeCardFigures>> m_rows;
    std::optional<QString> m_currentPrice;
};

// The first `limit` rows of another model, kept right while the other model changes.
class FirstRowsModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(int sourceCount READ sourceCount NOTIFY countChanged FINAL)
    Q_PROPERTY(
        QAbstractItemModel* source READ sourceModel WRITE setSource NOTIFY sourceChanged FINAL)
public:
    explicit FirstRowsModel(QObject* parent = nullptr);

    int limit() const { return m_limit; }
    void setLimit(int limit);
    void setSource(QAbstractItemModel* source);
    int count() const { return rowCount(); }
    int sourceCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

Q_SIGNALS:
    void limitChanged();
    void countChanged();
    void sourceChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void refilter();
    int m_limit = 3;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace vantora
