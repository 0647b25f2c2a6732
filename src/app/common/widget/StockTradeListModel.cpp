/*
 * Serves trades as list rows with figures worked out for each, and offers a proxy that lets only
 * the first rows of a model through. m_trades and m_rows run in parallel: one holds a row's trade,
 * the other its cached figures or nothing yet, so both must change in step. setTrades() turns the
 * present rows into the new list by removing, moving and inserting, and setCurrentPrice() drops
 * all cached figures. data() has them worked out again when a role needs them.
 */
#include "common/widget/StockTradeListModel.h"

#include "common/extension/NumberText.h"
#include "common/extension/StockTradeExt.h"
#include "common/plan/StockConditions.h"
#include "common/widget/StockTradeForm.h"

namespace vantora {

namespace {

// There is no default branch, so that a compiler can warn about a status added without a text.
QString meetTextOf(TradeMeetStatus status) {
    switch (status) {
    case TradeMeetStatus::b:
        return QStringLiteral("B");
    case TradeMeetStatus::s:
        return QStringLiteral("S");
    case TradeMeetStatus::bs:
        return QStringLiteral("BS");
    case TradeMeetStatus::none:
        break;
    }
    return QString();
}

// An empty text shows as nothing, like a missing one.
QString textOf(const std::optional<QString>& v) {
    return v.value_or(QString());
}

} // namespace

// Without a yield rate the text is "-" and the sign stays 0; a rate of 0.123 gives "12.3%" and
// sign 1. The sign is taken from the unrounded rate, so a very small gain still counts as one.
TradeCardFigures tradeCardFigures(const StockTrade& trade,
                                  const std::optional<QString>& currentPrice) {
    TradeCardFigures f;
    const QDateTime when = trade.tradeDate ? *trade.tradeDate : trade.createdAt;
    f.dateText = when.toString(QStringLiteral("yyyy-MM-dd"));
    const TradeEstimate estimate = StockTradeExt::estimate(trade, currentPrice);
    f.yieldText = estimate.yieldRate ? toFixedText(*estimate.yieldRate * 100, 1) + QLatin1Char('%')
                                     : QStringLiteral("-");
    if (estimate.profit)
        f.profitText = toFixedText(*estimate.profit, 2);
    if (estimate.yieldRate && *estimate.yieldRate > 0)
        f.estimateSign = 1;
    else if (estimate.yieldRate && *estimate.yieldRate < 0)
        f.estimateSign = -1;
    f.meetText = meetTextOf(StockTradeConditionExt::meetStatus(trade, currentPrice));
    f.completed = StockTradeExt::isCompleted(trade);
    return f;
}

StockTradeListModel::StockTradeListModel(QObject* parent)
    : QAbstractListModel(parent) {}

// A valid parent asks for the children of a row, and a flat list has none.
int StockTradeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> StockTradeListModel::roleNames() const {
    return {
        {TradeIdRole, "tradeId"},
        {StockIdRole, "stockId"},
        {TradeTypeRole, "tradeType"},
        {DateTextRole, "dateText"},
        {OpenPriceRole, "openPrice"},
        {OpenSharesRole, "openShares"},
        {ClosePriceRole, "closePrice"},
        {CloseSharesRole, "closeShares"},
        {PlanBuyPriceRole, "planBuyPrice"},
        {PlanSalePriceRole, "planSalePrice"},
        {PlanBuyNameKeyRole, "planBuyNameKey"},
        {PlanSaleNameKeyRole, "planSaleNameKey"},
        {PlanBuyTakesProfitRole, "planBuyTakesProfit"},
        {RemarkRole, "remark"},
        {CompletedRole, "completed"},
        {YieldTextRole, "yieldText"},
        {ProfitTextRole, "profitText"},
        {EstimateSignRole, "estimateSign"},
        {MeetTextRole, "meetText"},
    };
}

QVariant StockTradeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const StockTrade& t = m_trades[index.row()];
    // Wrapped in a lambda so that roles read straight from the trade do not set off the estimate.
    const auto f = [&]() -> const TradeCardFigures& { return figuresAt(index.row()); };
    switch (role) {
    case TradeIdRole:
        return t.id;
    case StockIdRole:
        return t.stockId;
    case TradeTypeRole:
        return int(t.tradeType);
    case DateTextRole:
        return f().dateText;
    case OpenPriceRole:
        return t.openPrice ? *t.openPrice : QStringLiteral("-");
    case OpenSharesRole:
        return textOf(t.openShares);
    case ClosePriceRole:
        return textOf(t.closePrice);
    case CloseSharesRole:
        return textOf(t.closeShares);
    case PlanBuyPriceRole:
        return textOf(t.planBuyPrice);
    case PlanSalePriceRole:
        return textOf(t.planSalePrice);
    case PlanBuyNameKeyRole:
        return planBuyNameKey(t.tradeType);
    case PlanSaleNameKeyRole:
        return planSaleNameKey(t.tradeType);
    case PlanBuyTakesProfitRole:
        return planBuyTakesProfit(t.tradeType);
    case RemarkRole:
        return textOf(t.remark);
    case CompletedRole:
        return f().completed;
    case YieldTextRole:
        return f().yieldText;
    case ProfitTextRole:
        return f().profitText;
    case EstimateSignRole:
        return f().estimateSign;
    case MeetTextRole:
        return f().meetText;
    default:
        return {};
    }
}

// The qualified name is needed: the member function of the same name would otherwise hide the free
// one.
int StockTradeListModel::indexOfId(qint64 id) const {
    return int(vantora::indexOfId(m_trades, id));
}

// A row out of range gives an empty map, which StockTradeForm::open() takes for a new trade.
QVariantMap StockTradeListModel::get(int row) const {
    if (row < 0 || row >= m_trades.size())
        return {};
    return stockTradeToMap(m_trades[row]);
}

// Works the figures out on first use. The reference points into m_rows, so it must not be kept
// across a change of rows or price.
const TradeCardFigures& StockTradeListModel::figuresAt(int row) const {
    auto& cached = m_rows[row];
    if (!cached)
        cached = tradeCardFigures(m_trades[row], m_currentPrice);
    return *cached;
}

// The date text and the completed flag are not among the announced roles because they do not
// depend on the price.
void StockTradeListModel::setCurrentPrice(const std::optional<QString>& price) {
    if (price == m_currentPrice)
        return;
    m_currentPrice = price;
    for (auto& f : m_rows)
        f.reset();
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1),
                           {YieldTextRole, ProfitTextRole, EstimateSignRole, MeetTextRole});
}

// Changes rows step by step instead of resetting, so views can keep their state for the trades
// that stay. Rows 1, 2, 3 and a new list 3, 4, 1: 2 is removed, 3 moves from row 1 to row 0, 4
// goes in at row 1, and 1 is then in place. Each id is expected only once in `next`.
void StockTradeListModel::setTrades(const QList<StockTrade>& next) {
    const int before = count();
    QHash<qint64, int> wanted;
    wanted.reserve(next.size());
    for (int i = 0; i < next.size(); ++i)
        wanted.insert(next[i].id, i);

    // 1. Rows whose trade is gone, as runs from the end.
    for (int i = int(m_trades.size()) - 1; i >= 0;) {
        if (wanted.contains(m_trades[i].id)) {
            --i;
            continue;
        }
        // Working from the end keeps the lower indexes valid. If rows 2 and 3 of five are gone, i
        // is 3 and first drops to 2, so one removal takes both.
        int first = i;
        while (first > 0 && !wanted.contains(m_trades[first - 1].id))
            --first;
        beginRemoveRows({}, first, i);
        m_trades.remove(first, i - first + 1);
        m_rows.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // 2. Walk the new order: a kept row in place is compared, one further down is moved up,
    //    anything else is new. Every kept row is in `next`, so the rows end as `next`.
    QHash<qint64, int> at;
    // Only the keys are used, to tell kept trades from new ones; the positions go stale with the
    // first move or insert, which is why the row is searched for below.
    at.reserve(m_trades.size());
    for (int i = 0; i < m_trades.size(); ++i)
        at.insert(m_trades[i].id, i);
    for (int i = 0; i < next.size(); ++i) {
        const StockTrade& want = next[i];
        if (i < m_trades.size() && m_trades[i].id == want.id) {
            // An equal trade sends no signal and keeps its cached figures; a changed one must lose
            // them, as they were worked out from the old values.
            if (!(m_trades[i] == want)) {
                m_trades[i] = want;
                m_rows[i].reset();
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        const auto found = at.constFind(want.id);
        if (found != at.constEnd()) {
            // Kept rows before i are all in place, so the row is below i.
            int from = i;
            while (m_trades[from].id != want.id)
                ++from;
            // Row i has another id, so `from` is below it and the row never moves onto itself,
            // which beginMoveRows() would refuse.
            beginMoveRows({}, from, from, {}, i);
            m_trades.move(from, i);
            m_rows.move(from, i);
            endMoveRows();
            if (!(m_trades[i] == want)) {
                m_trades[i] = want;
                m_rows[i].reset();
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        // A run of new trades goes in at once.
        int last = i;
        while (last + 1 < next.size() && !at.contains(next[last + 1].id))
            ++last;
        beginInsertRows({}, i, last);
        for (int k = i; k <= last; ++k) {
            m_trades.insert(k, next[k]);
            m_rows.insert(k, std::nullopt);
        }
        endInsertRows();
        // The loop's own step then continues behind the inserted run.
        i = last;
    }
    // As many trades added as removed leaves the count alone, and no signal is sent.
    if (count() != before)
        Q_EMIT countChanged();
}

// --- first rows ------------------------------------------------------------------------------

FirstRowsModel::FirstRowsModel(QObject* parent)
    : QSortFilterProxyModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &FirstRowsModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &FirstRowsModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &FirstRowsModel::countChanged);
}

// A negative limit becomes 0, which lets no row through.
void FirstRowsModel::setLimit(int limit) {
    limit = std::max(0, limit);
    if (limit == m_limit)
        return;
    m_limit = limit;
    refilter();
    Q_EMIT limitChanged();
}

void FirstRowsModel::setSource(QAbstractItemModel* source) {
    if (source == sourceModel())
        return;
    // Without this, a replaced source that lives on would still make the proxy filter again.
    for (const auto& c : m_watch)
        disconnect(c);
    m_watch.clear();
    setSourceModel(source);
    // Connected after setSourceModel(), so the proxy has already dealt with the source's signal
    // when refilter() runs. With a limit of 3, a row inserted at 0 pushes the old row 2 to row 3,
    // where it has to disappear.
    if (source) {
        // A row coming or going above the limit moves others across it: the proxy only looks
        // at the rows that changed, so it has to look again.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            m_watch.append(connect(source, signal, this, &FirstRowsModel::refilter));
        m_watch.append(
            connect(source, &QAbstractItemModel::rowsMoved, this, &FirstRowsModel::refilter));
    }
    Q_EMIT sourceChanged();
    Q_EMIT countChanged();
}

// Depends on the position alone, so an answer can become outdated without any change to the row
// itself.
bool FirstRowsModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return sourceRow < m_limit;
}

// Sends countChanged even if the number of rows is the same, so one change in the source can send
// it more than once.
void FirstRowsModel::refilter() {
    invalidateRowsFilter();
    Q_EMIT countChanged();
}

} // namespace vantora
