/*
 * Carries fetched quotes into the stored stocks. matchQuotes pairs stocks with quotes by code, and
 * applyQuoteRefresh takes the pairs, lets decideStockRefresh judge each one, writes the messages
 * not yet written today and then the stock's columns. It belongs inside a transaction of the
 * caller: the day's messages are read once at the start and from then on tracked in memory.
 */
#include "modules/homestock/QuoteRefresh.h"

#include "common/core/Clock.h"
#include "common/plan/StockConditions.h"

#include <QHash>
#include <QSet>

namespace vantora {

QList<QuoteRefreshItem> matchQuotes(const QList<StockItem>& stocks,
                                    const QList<StockTxModel>& quotes) {
    // Holds pointers into `quotes`, valid as long as the caller's list is, which covers this
    // function.
    QHash<QString, QList<const StockTxModel*>> byCode;
    for (const auto& quote : quotes)
        if (quote.code)
            byCode[*quote.code].append(&quote);
    QList<QuoteRefreshItem> out;
    out.reserve(stocks.size());
    for (const auto& stock : stocks) {
        // A stock without a quote gives no item, so the refresh leaves it as it is.
        const auto it = byCode.constFind(stock.code);
        if (it == byCode.constEnd())
            continue;
        // Two quotes for one code give two items for the stock, in the order of the quotes.
        for (const StockTxModel* quote : *it) {
            out.append({stock.copyWith({.currentPrice = quote->currentPrice,
                                        .peRatioTtm = quote->peRatioTtm,
                                        .totalMarketCap = quote->totalMarketCap,
                                        .pbRatio = quote->pbRatio}),
                        // The name column cannot be empty: a quote without a name keeps ours.
                        quote->name.value_or(stock.name)});
        }
    }
    return out;
}

// The numbers come from item.stock, which matchQuotes has already given the quote's values; the
// name travels beside it. The edit time is not among the columns, since a refresh is no edit by
// the user.
StockItemsCompanion refreshColumns(const QuoteRefreshItem& item,
                                   const StockRefreshDecision& decision) {
    const StockItem& s = item.stock;
    return StockItemsCompanion{
        .name = item.quoteName,
        .code = s.code,
        .currentPrice = s.currentPrice,
        .peRatioTtm = s.peRatioTtm,
        .totalMarketCap = s.totalMarketCap,
        .pbRatio = s.pbRatio,
        .cMeetUpdateAt = decision.times.meetUpdateAt,
        .cNearUpdateAt = decision.times.nearUpdateAt,
        .cPriceCondition = qint64(decision.flags.price),
        .cMarketCapCondition = qint64(decision.flags.marketCap),
        .cPeTtmCondition = qint64(decision.flags.peTtm),
    };
}

namespace {

// The messages written today, as (code, type, kind) keys: one query instead of one per check.
// "Today" is the once-a-day rule's: [local midnight, local midnight + 86400 s).
class TodaysMessages {
public:
    explicit TodaysMessages(DbConnection& c) {
        const QDateTime midnight(clock::now().toLocalTime().date(), QTime(0, 0));
        const qint64 from = toStoredSeconds(midnight);
        auto& st = c.prepare("SELECT \"stock_code\", \"msg_type\", \"cond_kind\" "
                             "FROM \"message_items\" "
                             "WHERE \"created_at\" >= ? AND \"created_at\" < ?");
        // Parameters count from 1, the columns read below from 0.
        sqlbind::bind(st, 1, from);
        sqlbind::bind(st, 2, from + 86400);
        while (st.executeStep()) {
            QString code;
            sqlbind::read(st.getColumn(0), code);
            m_keys.insert(key(code, st.getColumn(1).getInt64(), st.getColumn(2).getInt64()));
        }
    }
    bool has(const MeetMessageDraft& m) const {
        return m_keys.contains(key(m.stockCode, m.msgType, m.condKind));
    }
    // Must follow each insert; the table is not queried again.
    void add(const MeetMessageDraft& m) { m_keys.insert(key(m.stockCode, m.msgType, m.condKind)); }

private:
    struct Key {
        QString code;
        qint64 msgType;
        qint64 condKind;
        // Equality and qHash cover the same three fields; a field added to one belongs in the
        // other, or equal keys could be missed.
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.code, k.msgType, k.condKind);
        }
    };
    static Key key(const QString& code, qint64 msgType, qint64 condKind) {
        return {code, msgType, condKind};
    }
    QSet<Key> m_keys;
};

} // namespace

QList<QuoteRefreshOutcome> applyQuoteRefresh(DbConnection& c, const QList<QuoteRefreshItem>& items,
                                             const RefreshSettings& settings) {
    QList<QuoteRefreshOutcome> out;
    out.reserve(items.size());
    // Read inside the caller's transaction, and kept up to date with our own inserts, so each
    // check answers exactly as a query at that point would.
    TodaysMessages today(c);
    for (const auto& item : items) {
        // The conditions are judged on the new quote values, which item.stock already holds, and
        // messages carry the quote's name.
        StockRefreshInput input = StockItemExt::refreshInput(item.stock);
        input.name = item.quoteName;
        const StockRefreshDecision decision = decideStockRefresh(input, settings);
        for (const MeetMessageDraft& m : decision.candidates) {
            // Skips the message alone; the stock's columns are still written below.
            if (today.has(m))
                continue;
            // Stamped with the app's clock, the same clock the once-a-day check reads.
            c.addMessage(messageItemsInsert(m.stockCode, m.stockName, m.msgType, m.condKind,
                                            {.createdAt = clock::now(),
                                             .currentValue = m.currentValue,
                                             .targetValue = m.targetValue}));
            // If a second item yields the same code, type and kind, has() now finds the key and no
            // second message is written.
            today.add(m);
        }
        c.updateStock(refreshColumns(item, decision));
        // One outcome per item, in the order of the items, whether or not a message was written.
        out.append({item.stock.id, decision.flags});
    }
    return out;
}

} // namespace vantora
