#pragma once

#include "common/core/BaseController.h"
#include "common/database/Records.h"
#include "common/widget/StockTradeListModel.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QVariantMap>

namespace vantora {

class DatabaseManager;
class LxCache;

// What the editor's trades work with.
struct StockeditTradesServices {
    DatabaseManager* databases = nullptr; // the current database
    LxCache* cache = nullptr;             // the sheet's filter
    UserFeedback* feedback = nullptr;     // toasts and questions
};

// The trades of the stock open in the editor: all of them, the incomplete ones (shown in the
// editor), the completed ones and those of the sheet's filter ("all", "trade" = incomplete,
// "history" = completed), each a model of cards at the stock's current price. Saving and
// deleting run as jobs of this object and reload afterwards; a job never resumes into it once
// it is gone.
class StockeditTrades : public vantora::BaseController {
    Q_OBJECT
    Q_PROPERTY(qint64 stockId READ stockId NOTIFY stockIdChanged FINAL)
    Q_PROPERTY(QString currentPrice READ currentPrice WRITE setCurrentPrice NOTIFY
                   currentPriceChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY tradesChanged FINAL)
    Q_PROPERTY(vantora::StockTradeListModel* allTrades READ allTrades CONSTANT FINAL)
    Q_PROPERTY(vantora::StockTradeListModel* incompleteTrades READ incompleteTrades CONSTANT FINAL)
    Q_PROPERTY(vantora::StockTradeListModel* completedTrades READ completedTrades CONSTANT FINAL)
    Q_PROPERTY(vantora::StockTradeListModel* filteredTrades READ filteredTrades CONSTANT FINAL)
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged FINAL)
public:
    static constexpr auto kFilterKey = "stockedit_trade_list_filter";

    explicit StockeditTrades(StockeditTradesServices services, QObject* parent = nullptr);
    ~StockeditTrades() override;

    qint64 stockId() const { return m_stockId; }
    // The stored stock whose trades are shown (0: none); loads them.
    Q_INVOKABLE void setStockId(qint64 stockId);
    Q_INVOKABLE void reload();
    QCoro::Task<void> loadTrades();

    QString currentPrice() const { return m_currentPrice; }
    void setCurrentPrice(const QString& price);

    int count() const { return int(m_trades.size()); }
    const QList<StockTrade>& trades() const { return m_trades; }
    // Takes a fresh read of the trades and derives the lists.
    void applyTrades(QList<StockTrade> trades);

    StockTradeListModel* allTrades() const { return m_all; }
    StockTradeListModel* incompleteTrades() const { return m_incomplete; }
    StockTradeListModel* completedTrades() const { return m_completed; }
    StockTradeListModel* filteredTrades() const { return m_filtered; }

    QString filter() const { return m_filter; }
    // "all", "trade" or "history"; anything else is ignored. Written to the cache.
    Q_INVOKABLE void setFilter(const QString& filter);
    // The filter as stored: "trade" when absent or not one of the three.
    QString storedFilter() const;
    // The sheet opens on the stored filter.
    Q_INVOKABLE void restoreFilter();

    // The stored trade as a map for the dialog; empty when it is not among the trades.
    Q_INVOKABLE QVariantMap tradeMap(qint64 tradeId) const;

    bool saving() const { return m_saving.isSet(); }
    // Stores what the dialog handed over: a new trade of the stock when `editedId` is 0, else
    // the edited one. Without an open price nothing is stored and the user is told; otherwise
    // saved() follows the write, then "success" and a reload. A save while one runs is ignored.
    Q_INVOKABLE void save(const QVariantMap& companion, qint64 editedId);
    QCoro::Task<void> saveTask(StockTradesCompanion companion, qint64 editedId);
    // Asks, then deletes the trade and reloads.
    Q_INVOKABLE void deleteTrade(qint64 tradeId);
    QCoro::Task<void> deleteTask(StockTrade trade);
    QCoro::Task<void> askThenDelete(StockTrade trade);

Q_SIGNALS:
    void stockIdChanged();
    void currentPriceChanged();
    void tradesChanged();
    void filterChanged();
    void savingChanged();
    // A trade was stored: the dialog that handed it over closes.
    void saved();
    // A read of the trades was taken.
    void loaded();

private:
    void deriveFiltered();

    StockeditTradesServices m_services;
    qint64 m_stockId = 0;
    QString m_currentPrice;
    QList<StockTrade> m_trades;
    QList<StockTrade> m_incompleteList;
    QList<StockTrade> m_completedList;
    StockTradeListModel* m_all;
    StockTradeListModel* m_incomplete;
    StockTradeListModel* m_completed;
    StockTradeListModel* m_filtered;
    QString m_filter = QStringLiteral("trade");
    JobFlag m_saving;
    // Only the newest read is taken: an older one that ends later is dropped.
    quint64 m_loadSerial = 0;
};

} // namespace vantora
