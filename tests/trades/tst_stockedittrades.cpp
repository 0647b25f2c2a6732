// The editor's trades against a real database file: loading and the derived lists, add, edit,
// the check that keeps the dialog open, delete after the question, the stored filter, and jobs
// that end after their owner is gone.
#include "TradesSupport.h"

#include "common/langs/TranslationLibrary.h"
#include "common/widget/StockTradeForm.h"
#include "modules/stockedit/StockeditTrades.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantora;
using testsupport::waitUntil;

namespace {

QList<qint64> idsOf(const StockTradeListModel* m) {
    QList<qint64> out;
    for (int i = 0; i < m->rowCount(); ++i)
        out.append(m->data(m->index(i), StockTradeListModel::TradeIdRole).toLongLong());
    return out;
}

QVariantMap dialogCompanion(const QString& openPrice, const QVariantMap& trade = {}) {
    StockTradeForm form;
    form.open(QStringLiteral("10"), trade, {});
    form.setOpenPrice(openPrice);
    form.setOpenShares(QStringLiteral("100"));
    form.setPlanSalePrice(QStringLiteral("12"));
    return form.companionMap();
}

} // namespace

class TestStockeditTrades : public QObject {
    Q_OBJECT

    std::unique_ptr<tradestest::Environment> env;
    std::unique_ptr<StockeditTrades> trades;

    void loadedFresh() {
        QSignalSpy loaded(trades.get(), &StockeditTrades::loaded);
        trades->setStockId(env->stockId);
        // The read may be answered before the call returns.
        QVERIFY(waitUntil([&] { return loaded.size() >= 1 && !trades->busy(); }));
    }

private Q_SLOTS:
    void initTestCase() {
        setCurrentLanguage(QStringLiteral("zh_CN"));
        env = std::make_unique<tradestest::Environment>();
    }
    void init() {
        env->newDatabase();
        env->cache()->remove(QLatin1String(StockeditTrades::kFilterKey));
        trades = std::make_unique<StockeditTrades>(env->tradesServices());
        connect(trades.get(), &BaseController::failed, this,
                [](const QString& m) { qWarning() << "job failed:" << m; });
    }
    void cleanup() {
        trades.reset();
        while (env->hud.dialogCount() > 0)
            env->hud.closeTopDialog();
    }
    void cleanupTestCase() { env.reset(); }

    // The read splits into incomplete and completed trades, in the order of the read; the
    // filtered list follows the filter.
    void loadsAndDerives() {
        const qint64 open1 = env->addTrade({.openShares = "100", .closeShares = "50"});
        const qint64 done = env->addTrade({.openShares = "100", .closeShares = "100.0"});
        const qint64 open2 = env->addTrade({.tradeType = 1, .openShares = "0", .closeShares = "0"});
        loadedFresh();
        QCOMPARE(trades->count(), 3);
        const QList<qint64> all = idsOf(trades->allTrades());
        QCOMPARE(all.size(), 3);
        QCOMPARE(idsOf(trades->completedTrades()), QList<qint64>{done});
        QList<qint64> incomplete = all;
        incomplete.removeOne(done);
        QCOMPARE(idsOf(trades->incompleteTrades()), incomplete);
        QVERIFY(incomplete.contains(open1) && incomplete.contains(open2));

        QCOMPARE(trades->filter(), QStringLiteral("trade"));
        QCOMPARE(idsOf(trades->filteredTrades()), incomplete);
        trades->setFilter(QStringLiteral("history"));
        QCOMPARE(idsOf(trades->filteredTrades()), QList<qint64>{done});
        trades->setFilter(QStringLiteral("all"));
        QCOMPARE(idsOf(trades->filteredTrades()), all);

        // The current price reaches every card.
        trades->setCurrentPrice(QStringLiteral("11"));
        QCOMPARE(trades->allTrades()->currentPrice(), std::optional<QString>("11"));
        trades->setCurrentPrice(QString());
        QCOMPARE(trades->allTrades()->currentPrice(), std::nullopt);
    }

    // Add: stored for the stock, saved() before "success", then the lists are read again.
    void addsTrade() {
        loadedFresh();
        QSignalSpy saved(trades.get(), &StockeditTrades::saved);
        QSignalSpy loaded(trades.get(), &StockeditTrades::loaded);
        trades->save(dialogCompanion(QStringLiteral("10.5")), 0);
        QVERIFY(waitUntil([&] { return saved.size() >= 1; }));
        QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("success")));
        QVERIFY(waitUntil([&] { return loaded.size() >= 1 && !trades->busy(); }));
        const QList<StockTrade> stored = env->storedTrades();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].stockId, env->stockId);
        QCOMPARE(stored[0].openPrice, std::optional<QString>("10.5"));
        QCOMPARE(stored[0].closePrice, std::optional<QString>(""));
        QCOMPARE(stored[0].planSalePrice, std::optional<QString>("12"));
        QCOMPARE(idsOf(trades->incompleteTrades()), QList<qint64>{stored[0].id});
    }

    // A second press of "Sure" while the first trade is being stored stores nothing more.
    void secondSureWhileSavingIsIgnored() {
        loadedFresh();
        QSignalSpy saved(trades.get(), &StockeditTrades::saved);
        const QVariantMap companion = dialogCompanion(QStringLiteral("10"));
        // The second press comes while the first one is being stored.
        bool pressedAgain = false;
        auto again = connect(trades.get(), &StockeditTrades::savingChanged, this, [&] {
            if (trades->saving() && !pressedAgain) {
                pressedAgain = true;
                trades->save(companion, 0);
            }
        });
        trades->save(companion, 0);
        disconnect(again);
        QVERIFY(pressedAgain);
        QVERIFY(waitUntil([&] { return saved.size() >= 1; }));
        QVERIFY(waitUntil([&] { return !trades->busy(); }));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(env->storedTrades().size(), 1);
        // Once done, the next one goes through.
        trades->save(companion, 0);
        QVERIFY(waitUntil([&] { return saved.size() == 2 && !trades->busy(); }));
        QCOMPARE(env->storedTrades().size(), 2);
    }

    // Without an open price: the toast, no saved(), nothing stored, for a new and an edited
    // trade alike.
    void openPriceRequired_data() {
        QTest::addColumn<QString>("openPrice");
        QTest::addColumn<bool>("edit");
        QTest::addRow("new, empty") << "" << false;
        QTest::addRow("edited, emptied") << "" << true;
    }
    void openPriceRequired() {
        QFETCH(QString, openPrice);
        QFETCH(bool, edit);
        const qint64 id = env->addTrade({.openPrice = "9"});
        loadedFresh();
        QSignalSpy saved(trades.get(), &StockeditTrades::saved);
        trades->save(dialogCompanion(openPrice, edit ? trades->tradeMap(id) : QVariantMap()),
                     edit ? id : 0);
        QVERIFY(waitUntil([&] { return !trades->busy(); }));
        QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("qingshuru")) +
                                           vantora::tr(QStringLiteral("kaicang")) +
                                           vantora::tr(QStringLiteral("jiage")));
        QCOMPARE(env->hud.toastText(), QStringLiteral("请输入开仓价格"));
        QCOMPARE(saved.size(), 0);
        const QList<StockTrade> stored = env->storedTrades();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].openPrice, std::optional<QString>("9"));
    }

    // Edit: the dialog's values for the stored trade replace it; an older trade's price moves
    // into its open price.
    void editsTrade() {
        const qint64 id = env->addTrade({.price = "8.8", .shares = "200", .remark = "old"});
        const qint64 other = env->addTrade({.openPrice = "1"});
        loadedFresh();
        StockTradeForm form;
        form.open(QStringLiteral("10"), trades->tradeMap(id), {});
        QCOMPARE(form.openPrice(), QStringLiteral("8.8"));
        form.setClosePrice(QStringLiteral("9.9"));
        form.setCloseShares(QStringLiteral("200"));
        QSignalSpy saved(trades.get(), &StockeditTrades::saved);
        trades->save(form.companionMap(), id);
        QVERIFY(waitUntil([&] { return saved.size() >= 1; }));
        QVERIFY(waitUntil([&] { return !trades->busy(); }));
        QList<StockTrade> stored = env->storedTrades();
        QCOMPARE(stored.size(), 2);
        const StockTrade edited = stored[indexOfId(stored, id)];
        QCOMPARE(edited.stockId, env->stockId);
        QCOMPARE(edited.openPrice, std::optional<QString>("8.8"));
        QCOMPARE(edited.openShares, std::optional<QString>("200"));
        QCOMPARE(edited.closePrice, std::optional<QString>("9.9"));
        QCOMPARE(edited.remark, std::optional<QString>("old"));
        // Now complete: it left the incomplete list for the completed one, and the toast says
        // where it went rather than a bare "success".
        QCOMPARE(idsOf(trades->incompleteTrades()), QList<qint64>{other});
        QCOMPARE(idsOf(trades->completedTrades()), QList<qint64>{id});
        QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("jiaoyiyipingcang")));

        // Still open after an edit: the usual toast.
        form.open(QStringLiteral("10"), trades->tradeMap(other), {});
        form.setRemark(QStringLiteral("kept"));
        trades->save(form.companionMap(), other);
        QVERIFY(waitUntil([&] { return saved.size() >= 2 && !trades->busy(); }));
        QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("success")));
    }

    // Delete asks first ("Are you sure to delete?"); cancelling keeps the trade, confirming
    // deletes it and reads again, without a toast.
    void deleteAsksFirst() {
        const qint64 id = env->addTrade({.openPrice = "9"});
        const qint64 kept = env->addTrade({.openPrice = "10"});
        loadedFresh();
        trades->deleteTrade(id);
        QCOMPARE(env->hud.dialogCount(), 1);
        QCOMPARE(env->hud.topDialogKind(), QStringLiteral("confirm"));
        const QModelIndex top = env->hud.dialogs()->index(env->hud.dialogs()->rowCount() - 1);
        QCOMPARE(top.data(HudDialogModel::TitleRole).toString(), QStringLiteral("确定删除?"));
        env->hud.tapButton(env->hud.topDialogId(), 0); // cancel
        QTest::qWait(100);
        QCOMPARE(env->storedTrades().size(), 2);

        const QString toastBefore = env->hud.toastText();
        QSignalSpy loaded(trades.get(), &StockeditTrades::loaded);
        trades->deleteTrade(id);
        env->hud.acceptTopDialog();
        QVERIFY(waitUntil([&] { return loaded.size() >= 1 && !trades->busy(); }));
        QCOMPARE(env->storedTrades().size(), 1);
        QCOMPARE(idsOf(trades->allTrades()), QList<qint64>{kept});
        QCOMPARE(env->hud.toastText(), toastBefore);
    }

    // The sheet's filter is kept in the cache; a value the app does not know reads as "trade".
    void filterStored_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addRow("absent") << QVariant() << "trade";
        QTest::addRow("all") << QVariant("all") << "all";
        QTest::addRow("history") << QVariant("history") << "history";
        QTest::addRow("unknown text") << QVariant("HISTORY") << "trade";
        QTest::addRow("not a text") << QVariant(3) << "trade";
    }
    void filterStored() {
        QFETCH(QVariant, stored);
        auto* cache = env->cache();
        if (stored.isValid())
            cache->set(QLatin1String(StockeditTrades::kFilterKey), stored);
        trades->restoreFilter();
        QTEST(trades->filter(), "expected");
    }
    void filterChosenIsRemembered() {
        trades->setFilter(QStringLiteral("history"));
        trades->setFilter(QStringLiteral("nonsense")); // ignored
        QCOMPARE(trades->filter(), QStringLiteral("history"));
        env->cache()->flush();
        StockeditTrades later(env->tradesServices());
        QCOMPARE(later.filter(), QStringLiteral("trade"));
        later.restoreFilter();
        QCOMPARE(later.filter(), QStringLiteral("history"));
    }

    // Only the newest read counts, and a job whose owner is gone ends without touching it.
    void jobsEndQuietly() {
        env->addTrade({.openPrice = "9"});
        trades->setStockId(env->stockId);
        trades->save(dialogCompanion(QStringLiteral("10")), 0);
        trades.reset();
        QTest::qWait(300);
        QCOMPARE(env->storedTrades().size(), 2);
    }
};

QTEST_MAIN(TestStockeditTrades)
#include "tst_stockedittrades.moc"
