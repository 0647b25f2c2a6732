// The stock list controller against a real database file and a loopback quote server.

#include "StocklistSupport.h"

#include "common/database/DbConnection.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/langs/TranslationLibrary.h"
#include "modules/homestock/HomeListEarlyRead.h"
#include "modules/homestock/HomestockController.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using namespace vantora;
using namespace stocklisttest;

namespace {

const QDateTime kT0(QDate(2026, 1, 5), QTime(9, 0));
const QDateTime kToday(QDate(2026, 3, 2), QTime(10, 30));

qint64 addStock(AppDatabase& db, const QString& code, StockItemsCompanion rest = {}) {
    if (!rest.createdAt.present())
        rest.createdAt = kT0;
    if (!rest.updateAt.present())
        rest.updateAt = kT0;
    if (!rest.cMeetUpdateAt.present())
        rest.cMeetUpdateAt = kT0;
    if (!rest.cNearUpdateAt.present())
        rest.cNearUpdateAt = kT0;
    const QString name = rest.name.present() ? rest.name.value() : code;
    auto task =
        db.run(StockOps::addStock, stockItemsInsert(QStringLiteral("sh"), name, code, rest));
    return runValue(std::move(task));
}

QHash<QString, StockItem> storedByCode(AppDatabase& db) {
    QHash<QString, StockItem> out;
    for (const auto& s : runValue(db.run(StockOps::getAllStockItems)))
        out.insert(s.code, s);
    return out;
}

QList<MessageItem> messages(AppDatabase& db) {
    return runValue(db.run(MessageOps::getMessages));
}

QStringList shownCodes(const HomestockController& c) {
    QStringList out;
    for (const auto& row : c.items()->rows())
        out.append(row->stock.code);
    return out;
}

QList<qint64> operateIds(const HomestockController& c) {
    QList<qint64> out;
    for (const auto& s : c.operateItems())
        out.append(s.id);
    return out;
}

bool settle(HomestockController& c) {
    return waitUntil([&] { return !c.busy(); });
}

} // namespace

class TestHomestock : public QObject {
    Q_OBJECT

    Environment* env = nullptr;

    void load(HomestockController& c) { QVERIFY(runTask(c.getDatasTask())); }
    void refresh(HomestockController& c, bool loading = false) {
        QString error;
        QVERIFY2(runTask(c.dbSyncSerDataTask(loading), &error), qPrintable(error));
    }

private Q_SLOTS:
    void initTestCase() {
        env = new Environment;
        setCurrentLanguage(QStringLiteral("zh_CN"));
    }
    void cleanupTestCase() { delete env; }
    void init() {
        env->newDatabase();
        env->setNow(kToday);
        env->reply.clear();
        env->cache()->remove(QStringLiteral("homestockSelectedOrderIndexKey"));
        env->cache()->remove(QStringLiteral("homestockSelectedSortIndexKeyV2"));
        env->cache()->remove(QStringLiteral("homestockSortAscendingKey"));
    }

    // At start the page shows up while the first read runs: that one read serves both; later
    // resumes read again.
    void firstResumeSharesTheFirstRead() {
        addStock(*env->db, QStringLiteral("sh600000"));
        HomestockController c(env->listServices());
        c.setFirstRefreshDelayMs(600000);
        QSignalSpy loads(&c, &HomestockController::datasLoaded);
        // The database thread is held until the page has shown up, so the first read is still
        // under way then (jobs run in order).
        std::atomic<bool> release{false};
        auto hold = env->db->run([&release](DbConnection&) {
            while (!release)
                QThread::yieldCurrentThread();
        });
        c.onInit();
        c.onResume();
        release = true;
        QVERIFY(runTask(std::move(hold)));
        QVERIFY(settle(c));
        QCOMPARE(loads.size(), 1);
        QCOMPARE(c.items()->count(), 1);
        c.onResume();
        QVERIFY(settle(c));
        QCOMPARE(loads.size(), 2);
    }

    // The start reads the list once, whether the first read (the one started at start-up or the
    // list's own) is done or still running when the page shows up; a resume after a pause, or
    // after something was written meanwhile, reads again.
    void startReadsTheListOnce_data() {
        QTest::addColumn<bool>("early");
        QTest::addColumn<bool>("doneFirst");
        QTest::addColumn<bool>("hiddenFirst"); // the view reports "hidden" before "shown"
        QTest::addRow("early read, done before the page shows") << true << true << false;
        QTest::addRow("early read, done, hidden first") << true << true << true;
        QTest::addRow("early read, still running when the page shows") << true << false << false;
        QTest::addRow("own read, done before the page shows") << false << true << false;
        QTest::addRow("own read, still running, hidden first") << false << false << true;
    }
    void startReadsTheListOnce() {
        QFETCH(bool, early);
        QFETCH(bool, doneFirst);
        QFETCH(bool, hiddenFirst);
        addStock(*env->db, QStringLiteral("a"));
        // Holds the database thread until the page has shown up (jobs run in order).
        std::atomic<bool> release{doneFirst};
        auto hold = env->db->run([&release](DbConnection&) {
            while (!release)
                QThread::yieldCurrentThread();
        });
        HomeListEarlyRead earlyRead;
        HomestockServices services = env->listServices();
        if (early) {
            earlyRead.start(&env->databases, env->cache());
            services.earlyRead = &earlyRead;
        }
        const quint64 issuedBefore = env->db->issuedCount();
        HomestockController c(services);
        c.setFirstRefreshDelayMs(600000);
        QSignalSpy loads(&c, &HomestockController::datasLoaded);
        c.onInit();
        if (doneFirst)
            QVERIFY(settle(c));
        if (hiddenFirst)
            c.onPause();
        c.onResume();
        release = true;
        QVERIFY(runTask(std::move(hold)));
        QVERIFY(settle(c));
        QCOMPARE(loads.size(), 1);
        // The database reads the list made: none of its own when it took over the early one.
        QCOMPARE(env->db->issuedCount() - issuedBefore, early ? 0u : 1u);
        QCOMPARE(shownCodes(c), QStringList{"a"});

        c.onPause();
        c.onResume();
        QVERIFY(settle(c));
        QCOMPARE(loads.size(), 2);
    }

    // A write between the first read and the page showing up (nothing of the list told) is read
    // by the first resume.
    void firstResumeAfterAWriteReadsAgain() {
        addStock(*env->db, QStringLiteral("a"), {.updateAt = kT0.addDays(1)});
        HomestockController c(env->listServices());
        c.setFirstRefreshDelayMs(600000);
        QSignalSpy loads(&c, &HomestockController::datasLoaded);
        c.onInit();
        QVERIFY(settle(c));
        QCOMPARE(shownCodes(c), QStringList{"a"});
        addStock(*env->db, QStringLiteral("b"), {.updateAt = kT0.addDays(2)});
        c.onResume();
        QVERIFY(settle(c));
        QCOMPARE(loads.size(), 2);
        QCOMPARE(shownCodes(c), (QStringList{"b", "a"}));
    }

    // The read started at start-up serves the list's first read only when it is the read the
    // list makes: same database, same list and sort, and nothing issued to the database since.
    void earlyFirstRead_data() {
        QTest::addColumn<QString>("since");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("nothing") << "" << QStringList{"b", "a"};
        QTest::addRow("a stock added") << "write" << QStringList{"c", "b", "a"};
        QTest::addRow("the other sort direction chosen") << "sort" << QStringList{"a", "b"};
        QTest::addRow("another data source opened") << "database" << QStringList{"c"};
    }
    void earlyFirstRead() {
        QFETCH(QString, since);
        QFETCH(QStringList, shown);
        addStock(*env->db, QStringLiteral("a"), {.updateAt = kT0.addDays(1)});
        addStock(*env->db, QStringLiteral("b"), {.updateAt = kT0.addDays(2)});
        HomeListEarlyRead early;
        early.start(&env->databases, env->cache());
        if (since == QLatin1String("database"))
            env->newDatabase();
        if (since == QLatin1String("write") || since == QLatin1String("database"))
            addStock(*env->db, QStringLiteral("c"), {.updateAt = kT0.addDays(3)});
        if (since == QLatin1String("sort"))
            env->cache()->set(QStringLiteral("homestockSortAscendingKey"), true);
        HomestockServices services = env->listServices();
        services.earlyRead = &early;
        HomestockController c(services);
        load(c);
        QCOMPARE(shownCodes(c), shown);
        // Handed out once at most.
        QVERIFY(!early.take(env->db, savedHomeListQuery(env->cache())));
    }

    // A large list shows its first screenful first, in the order the whole list has on top; the
    // rest then comes as rows added below them (nothing above is reset, moved or redrawn), and
    // the end is the list one read gives. Sorts computed from several columns show the whole
    // read at once.
    void largeListShowsItsTopFirst_data() {
        QTest::addColumn<int>("sortField");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("topFirst");
        QTest::addRow("edit time, newest first") << int(kSortEditDate) << false << true;
        QTest::addRow("edit time, oldest first") << int(kSortEditDate) << true << true;
        QTest::addRow("code") << int(kSortCode) << true << true;
        QTest::addRow("code, last first") << int(kSortCode) << false << true;
        QTest::addRow("price") << int(kSortPrice) << false << false;
    }
    void largeListShowsItsTopFirst() {
        QFETCH(int, sortField);
        QFETCH(bool, ascending);
        QFETCH(bool, topFirst);
        constexpr int kStocks = 5000;
        // Many stocks share an edit time, a few are pinned, codes are not in the order of
        // either: ties are decided by the list's own order.
        QVERIFY(runTask(env->db->runInTransaction([](DbConnection& c) {
            for (int i = 0; i < kStocks; ++i) {
                const QDateTime t = kT0.addSecs(qint64(i) * 7919 % 397 * 60);
                StockOps::addStock(
                    c, stockItemsInsert(QStringLiteral("sh"), QStringLiteral("S%1").arg(i),
                                        QStringLiteral("sh%1").arg(600000 + i * 37 % kStocks),
                                        {.createdAt = t,
                                         .updateAt = t,
                                         .currentPrice = QString::number(i % 50),
                                         .opTop = i % 250 == 0,
                                         .cMeetUpdateAt = t,
                                         .cNearUpdateAt = t}));
            }
        })));
        env->cache()->set(QStringLiteral("homestockSelectedSortIndexKeyV2"), sortField);
        env->cache()->set(QStringLiteral("homestockSortAscendingKey"), ascending);

        HomeListEarlyRead early;
        early.start(&env->databases, env->cache());
        HomestockServices services = env->listServices();
        services.earlyRead = &early;
        HomestockController c(services);
        QAbstractItemModelTester tester(c.items(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<QStringList> published;
        connect(&c, &HomestockController::datasLoaded, this,
                [&] { published.append(shownCodes(c)); });
        QSignalSpy resets(c.items(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(c.items(), &QAbstractItemModel::dataChanged);
        QSignalSpy moved(c.items(), &QAbstractItemModel::layoutChanged);
        QSignalSpy inserted(c.items(), &QAbstractItemModel::rowsInserted);
        load(c);

        HomestockController once(env->listServices());
        load(once);
        const QStringList whole = shownCodes(once);
        QCOMPARE(whole.size(), kStocks);
        QCOMPARE(shownCodes(c), whole);
        QCOMPARE(published.size(), topFirst ? 2 : 1);
        if (topFirst) {
            QCOMPARE(published[0], whole.mid(0, kFirstScreenRows));
            QCOMPARE(inserted.size(), 2);
            QCOMPARE(inserted[1][1].toInt(), kFirstScreenRows);
            QCOMPARE(inserted[1][2].toInt(), kStocks - 1);
        }
        QCOMPARE(resets.size(), 0);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(moved.size(), 0);
    }

    // A reload keeps the rows that did not change (the same objects) and tells the view only
    // about the changed one.
    void reloadKeepsUnchangedRows() {
        addStock(*env->db, QStringLiteral("a"), {.updateAt = kT0.addDays(2)});
        addStock(*env->db, QStringLiteral("b"), {.updateAt = kT0.addDays(1)});
        HomestockController c(env->listServices());
        QAbstractItemModelTester tester(c.items(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        load(c);
        const QList<HomeRowPtr> before = c.dbItems();
        QCOMPARE(before.size(), 2);
        StockItem b = before[1]->stock;
        QCOMPARE(b.code, QStringLiteral("b"));
        QVERIFY(
            runValue(env->db->run(StockOps::updateStockWithOp, b.copyWith({.opCollect = true}))));
        QSignalSpy changed(c.items(), &QAbstractItemModel::dataChanged);
        load(c);
        QCOMPARE(c.dbItems()[0], before[0]);
        QVERIFY(c.dbItems()[1] != before[1]);
        QVERIFY(c.dbItems()[1]->stock.opCollect);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);

        // A row edited since sorts by its new edit time.
        QVERIFY(
            runValue(env->db->run(StockOps::updateStockWithOp,
                                  c.dbItems()[1]->stock.copyWith({.updateAt = kT0.addDays(3)}))));
        load(c);
        QCOMPARE(shownCodes(c), (QStringList{"b", "a"}));
    }

    // A list that comes and goes (each return to the tab frame builds a new one) leaves no
    // subscription behind.
    void subscriptionsEndWithTheList() {
        const auto count = [&] {
            return env->events.listenerCount(QLatin1String(kEventBusDbChanged)) +
                   env->events.listenerCount(QLatin1String(kEventBusFamous));
        };
        const int before = count();
        for (int i = 0; i < 3; ++i) {
            HomestockController c(env->listServices());
            c.setFirstRefreshDelayMs(0);
            c.onInit();
            QCOMPARE(count(), before + 2);
            QVERIFY(settle(c));
        }
        QCOMPARE(count(), before);
        env->events.emit(QLatin1String(kEventBusDbChanged)); // nobody left to call
    }

    // Stored codes are the service's own (US tickers, letter-coded indexes): a list refresh
    // sends them back unchanged and every row gets its quote, with the real service's replies.
    void refreshOfStoredServiceCodes() {
        const QHash<QString, QByteArray> records =
            fixtureRecords(QStringLiteral("reply_20261001_us_usidx_hk_hkidx_shidx.gbk"));
        env->answer = [&](const QByteArray& target) { return quoteServiceAnswer(target, records); };
        const QStringList codes{"usAAPL", "usBRK.B", "us.INX", "hkHSI", "hk00700", "sh000001"};
        for (const QString& code : codes)
            addStock(*env->db, code, {.currentPrice = QStringLiteral("1")});

        HomestockController c(env->listServices());
        load(c);
        refresh(c);
        env->answer = {};

        const auto after = storedByCode(*env->db);
        for (const QString& code : codes)
            QVERIFY2(after[code].currentPrice != QStringLiteral("1"), qPrintable(code));
        QCOMPARE(after[QStringLiteral("usAAPL")].currentPrice, QStringLiteral("333.02"));
        QCOMPARE(after[QStringLiteral("hkHSI")].name, QStringLiteral("恒生指数"));
    }

    // A long list goes out in batches a server accepts; a batch the server refuses fails only
    // its own codes.
    void refreshOfALongList() {
        const int count = 6000;
        auto seed = env->db->runInTransaction([count](DbConnection& c) {
            for (int i = 0; i < count; ++i)
                StockOps::addStock(
                    c, stockItemsInsert(QStringLiteral("sh"), QStringLiteral("S%1").arg(i),
                                        QStringLiteral("sh6%1").arg(i, 5, 10, QLatin1Char('0')),
                                        {.currentPrice = QStringLiteral("1")}));
            return 0;
        });
        runValue(std::move(seed));
        const QString refused = QStringLiteral("sh600007");
        env->answer = [&](const QByteArray& target) {
            if (target.size() > 2048)
                return LoopbackServer::Answer::status_(414);
            const QStringList asked = requestedCodes(target);
            if (asked.contains(refused))
                return LoopbackServer::Answer::status_(500);
            QMap<QString, FakeQuote> quotes;
            for (const QString& code : asked)
                quotes.insert(code, {QStringLiteral("N"), QStringLiteral("2"), {}, {}, {}});
            return LoopbackServer::Answer::ok(quoteReply(quotes));
        };

        HomestockController c(env->listServices());
        load(c);
        refresh(c);
        env->answer = {};

        const auto after = storedByCode(*env->db);
        int updated = 0;
        for (const auto& s : after)
            updated += s.currentPrice == QStringLiteral("2") ? 1 : 0;
        QCOMPARE(after[refused].currentPrice, QStringLiteral("1"));
        QVERIFY(updated > count - 1000); // all but the refused batch
        QVERIFY(updated < count);
    }

    // A refresh writes the quote columns, flags and change times, and nothing else: not the
    // edit time, not the plan or the user's own fields. A quote is applied only to the stock
    // whose stored code equals the quote's code.
    void refreshWritesOnlyQuoteColumns() {
        AppDatabase& db = *env->db;
        addStock(db, QStringLiteral("sh600519"),
                 {.name = QStringLiteral("Old name"),
                  .alias = QStringLiteral("MT"),
                  .currentPrice = QStringLiteral("1"),
                  .dividendRatio = QStringLiteral("1.5"),
                  .opTop = true,
                  .pPriceBuy = QStringLiteral("2000"),
                  .pPriceRemark = QStringLiteral("cheap"),
                  .rAllRemark = QStringLiteral("keep"),
                  .rHoldStatus = 1});
        // Stored without the market prefix: requested as sh600000, but the reply's code differs.
        addStock(db, QStringLiteral("600000"), {.currentPrice = QStringLiteral("7")});
        env->reply = quoteReply({
            {QStringLiteral("sh600519"), {"Moutai", "1309.88", "20.11", "16374.57", "6.52"}},
            {QStringLiteral("sh600000"), {"Bank", "9.99", "5.5", "2000", "0.6"}},
        });
        const auto before = storedByCode(db);

        HomestockController c(env->listServices());
        load(c);
        refresh(c);

        const auto after = storedByCode(db);
        const StockItem& old = before[QStringLiteral("sh600519")];
        const StockItem expected = old.copyWith({
            .name = QStringLiteral("Moutai"),
            .currentPrice = QStringLiteral("1309.88"),
            .peRatioTtm = QStringLiteral("20.11"),
            .totalMarketCap = QStringLiteral("16374.57"),
            .pbRatio = QStringLiteral("6.52"),
            .cMeetUpdateAt = kToday,
            .cPriceCondition = 4,
        });
        QCOMPARE(after[QStringLiteral("sh600519")], expected);
        QCOMPARE(after[QStringLiteral("600000")], before[QStringLiteral("600000")]);
        QVERIFY(env->server->targets().last().contains("sh600519"));

        // The reload shows the new values and the condition text.
        const int row = c.items()->indexOfId(old.id);
        QVERIFY(row >= 0);
        QCOMPARE(c.items()->get(row).value(QStringLiteral("currentPrice")).toString(),
                 QStringLiteral("1309.88"));
        QCOMPARE(c.items()->get(row).value(QStringLiteral("conditionLines")).toStringList(),
                 QStringList{QStringLiteral("价格:满足B")});
    }

    // Met points write one message per stock, dimension and direction per day; sell reminders
    // need a held stock (hold filter on by default), "no buying" silences buy reminders.
    void messagesOncePerDayPerPoint() {
        AppDatabase& db = *env->db;
        addStock(db, QStringLiteral("sh600519"),
                 {.pPriceBuy = QStringLiteral("2000"),
                  .pPriceSale = QStringLiteral("1000"),
                  .pMarketCapBuy = QStringLiteral("20000"),
                  .rHoldShares = QStringLiteral("100")});
        addStock(db, QStringLiteral("sh600000"), {.pPriceSale = QStringLiteral("5")});
        addStock(db, QStringLiteral("sh601318"),
                 {.pPriceBuy = QStringLiteral("100"), .rHoldStatus = 2});
        env->reply = quoteReply({
            {QStringLiteral("sh600519"), {"Moutai", "1309.88", "20.11", "16374.57", "6.52"}},
            {QStringLiteral("sh600000"), {"Bank", "9.99", "5.5", "2000", "0.6"}},
            {QStringLiteral("sh601318"), {"Ping", "50", "8", "9000", "1"}},
        });
        HomestockController c(env->listServices());
        load(c);
        refresh(c);

        QList<MessageItem> first = messages(db);
        QCOMPARE(first.size(), 3);
        QSet<QString> seen;
        for (const auto& m : first) {
            QCOMPARE(m.stockCode, QStringLiteral("sh600519"));
            QCOMPARE(m.stockName, QStringLiteral("Moutai"));
            QVERIFY(!m.isRead);
            seen.insert(
                QStringLiteral("%1/%2/%3/%4")
                    .arg(m.condKind)
                    .arg(m.msgType)
                    .arg(m.currentValue.value_or(QString()), m.targetValue.value_or(QString())));
        }
        QCOMPARE(seen, (QSet<QString>{QStringLiteral("1/1/1309.88/2000"),
                                      QStringLiteral("1/2/1309.88/1000"),
                                      QStringLiteral("2/1/16374.57/20000")}));
        QCOMPARE(c.unreadMessageCount(), 3);

        refresh(c); // same day: nothing new
        QCOMPARE(messages(db).size(), 3);

        env->setNow(kToday.addDays(1));
        refresh(c); // next day: the same points again
        QCOMPARE(messages(db).size(), 6);
        QCOMPARE(c.unreadMessageCount(), 6);
    }

    // Change times move only when a dimension newly becomes met (or near).
    void changeTimesMoveOnTransitions() {
        AppDatabase& db = *env->db;
        const qint64 id =
            addStock(db, QStringLiteral("sh600036"), {.pPriceBuy = QStringLiteral("10")});
        HomestockController c(env->listServices());
        load(c);

        struct Step {
            const char* price;
            int flags;
            int meetDay; // day offset of the expected times, -1: still the initial time
            int nearDay;
        };
        const Step steps[] = {
            {"10.2", 1, -1, 0},  // near: near time moves
            {"10.25", 1, -1, 0}, // still near: nothing moves
            {"9.9", 4, 2, 0},    // met: meet time moves, near time stays
            {"9.8", 4, 2, 0},    // still met
            {"10.2", 1, 2, 4},   // near again after met: near time moves
            {"12", 0, 2, 4},     // nothing: nothing moves
        };
        int day = 0;
        for (const Step& step : steps) {
            env->setNow(kToday.addDays(day));
            env->reply =
                quoteReply({{QStringLiteral("sh600036"), {"CMB", step.price, "6", "9000", "1"}}});
            refresh(c);
            const StockItem s = storedByCode(db)[QStringLiteral("sh600036")];
            QCOMPARE(s.id, id);
            QCOMPARE(int(s.cPriceCondition), step.flags);
            QCOMPARE(s.cMeetUpdateAt, step.meetDay < 0 ? kT0 : kToday.addDays(step.meetDay));
            QCOMPARE(s.cNearUpdateAt, step.nearDay < 0 ? kT0 : kToday.addDays(step.nearDay));
            ++day;
        }
    }

    // Search is a substring of name, code or alias, whatever the case; the model follows with
    // range signals, not resets.
    void search_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("codes");
        QTest::addRow("alias only") << "MT" << QStringList{"sh600519"};
        QTest::addRow("alias lower case") << "mt" << QStringList{"sh600519"};
        QTest::addRow("code part") << "600" << QStringList{"sh600519", "sh600000"};
        QTest::addRow("name, case differs") << "apple" << QStringList{"usAAPL"};
        QTest::addRow("name") << "Apple" << QStringList{"usAAPL"};
        QTest::addRow("empty") << "" << QStringList{"sh600519", "sh600000", "usAAPL"};
    }
    void search() {
        QFETCH(QString, keyword);
        QFETCH(QStringList, codes);
        AppDatabase& db = *env->db;
        addStock(db, QStringLiteral("usAAPL"),
                 {.name = QStringLiteral("Apple"), .alias = QStringLiteral("fruit")});
        addStock(db, QStringLiteral("sh600000"),
                 {.updateAt = kT0.addDays(1), .name = QStringLiteral("bank")});
        addStock(db, QStringLiteral("sh600519"),
                 {.updateAt = kT0.addDays(2),
                  .name = QStringLiteral("Moutai"),
                  .alias = QStringLiteral("MT")});
        HomestockController c(env->listServices());
        QAbstractItemModelTester tester(c.items(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        load(c);
        QSignalSpy resets(c.items(), &QAbstractItemModel::modelReset);
        c.filterItems(keyword);
        QCOMPARE(shownCodes(c), codes);
        QCOMPARE(c.searchKeyword(), keyword);
        QCOMPARE(resets.size(), 0);
        // Back to everything, still without a reset.
        c.filterItems(QString());
        QCOMPARE(c.items()->count(), 3);
        QCOMPARE(resets.size(), 0);
    }

    // Typing on narrows the rows found so far and Backspace goes back to earlier ones: after every
    // key the rows are those one search over the whole list gives, also once the list was read
    // again.
    void searchAsTyped() {
        AppDatabase& db = *env->db;
        for (int i = 0; i < 24; ++i)
            addStock(db, QStringLiteral("sh%1").arg(600000 + i * 7),
                     {.updateAt = kT0.addDays(i % 5),
                      .name = QStringLiteral("S%1").arg(i),
                      .alias = i % 4 == 0 ? std::optional<QString>(QStringLiteral("A%1").arg(i))
                                          : std::nullopt});
        HomestockController c(env->listServices());
        load(c);
        const auto expect = [&](const QString& keyword) {
            HomestockController once(env->listServices());
            load(once);
            once.filterItems(keyword);
            return shownCodes(once);
        };
        const QStringList keys = {"6", "60", "600", "6001", "600", "60", "0",  "01", "1",
                                  "",  "s",  "S1",  "s",    "s2",  "a",  "A1", "x",  "60"};
        for (const QString& key : keys) {
            c.filterItems(key);
            QCOMPARE(shownCodes(c), expect(key));
        }
        // A stock added while "60" is typed shows on the next read.
        addStock(db, QStringLiteral("sh600600"), {.updateAt = kT0.addDays(9)});
        load(c);
        QCOMPARE(shownCodes(c), expect(QStringLiteral("60")));
        c.filterItems(QStringLiteral("6006"));
        QCOMPARE(shownCodes(c), expect(QStringLiteral("6006")));
        c.filterItems(QStringLiteral("60"));
        QCOMPARE(shownCodes(c), expect(QStringLiteral("60")));
    }

    // Case and full-width forms count for nothing, on either side: what is typed and what is
    // stored.
    void searchIgnoresCaseAndWidth_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("codes");
        QTest::addRow("code in lower case") << "aapl" << QStringList{"usAAPL"};
        QTest::addRow("prefix in upper case") << "HK00700" << QStringList{"hk00700"};
        QTest::addRow("mixed case, part of the code") << "Sh6005" << QStringList{"sh600519"};
        QTest::addRow("full-width letters typed") << "ａａｐｌ" << QStringList{"usAAPL"};
        QTest::addRow("full-width digits typed") << "００７００" << QStringList{"hk00700"};
        QTest::addRow("stored full-width name, half-width typed")
            << "tesla" << QStringList{"usTSLA"};
        QTest::addRow("stored full-width alias, upper case typed")
            << "MT" << QStringList{"sh600519"};
        QTest::addRow("ideographic space typed as a space") << "a b" << QStringList{"usTSLA"};
        QTest::addRow("Chinese name") << "腾讯" << QStringList{"hk00700"};
        QTest::addRow("no match") << "aaplx" << QStringList{};
    }
    void searchIgnoresCaseAndWidth() {
        QFETCH(QString, keyword);
        QFETCH(QStringList, codes);
        AppDatabase& db = *env->db;
        addStock(db, QStringLiteral("usAAPL"), {.name = QStringLiteral("Apple")});
        addStock(db, QStringLiteral("hk00700"),
                 {.updateAt = kT0.addDays(1), .name = QStringLiteral("腾讯控股")});
        addStock(db, QStringLiteral("sh600519"),
                 {.updateAt = kT0.addDays(2),
                  .name = QStringLiteral("贵州茅台"),
                  .alias = QStringLiteral("ｍｔ")});
        addStock(db, QStringLiteral("usTSLA"),
                 {.updateAt = kT0.addDays(3), .name = QStringLiteral("Ｔｅｓｌａ　Ａ　Ｂ")});
        HomestockController c(env->listServices());
        load(c);
        c.filterItems(keyword);
        QCOMPARE(shownCodes(c), codes);
        // The field keeps the text as typed.
        QCOMPARE(c.searchKeyword(), keyword);
    }

    // The six sorts through the controller, each direction: missing values and stocks not held
    // stay last.
    void sorts_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("codes");
        // a: held, price 10, cost 8, 100 shares (1000, +200, +25%), edited day 1
        // b: price 5, edited day 3;  c: held, no price, edited day 2
        // d: unreadable price, edited day 4;  e: held, price 30, cost 40, 10 shares (300, -100)
        QTest::addRow("date desc") << 0 << false << QStringList{"d", "b", "c", "a", "e"};
        QTest::addRow("date asc") << 0 << true << QStringList{"e", "a", "c", "b", "d"};
        QTest::addRow("price desc") << 1 << false << QStringList{"e", "a", "b", "d", "c"};
        QTest::addRow("price asc") << 1 << true << QStringList{"b", "a", "e", "d", "c"};
        QTest::addRow("amount desc") << 2 << false << QStringList{"a", "e", "c", "d", "b"};
        QTest::addRow("amount asc") << 2 << true << QStringList{"e", "a", "c", "d", "b"};
        QTest::addRow("yield desc") << 3 << false << QStringList{"a", "e", "c", "d", "b"};
        QTest::addRow("yield asc") << 3 << true << QStringList{"e", "a", "c", "d", "b"};
        QTest::addRow("profit desc") << 4 << false << QStringList{"a", "e", "c", "d", "b"};
        QTest::addRow("profit asc") << 4 << true << QStringList{"e", "a", "c", "d", "b"};
        QTest::addRow("code asc") << 5 << true << QStringList{"a", "b", "c", "d", "e"};
        QTest::addRow("code desc") << 5 << false << QStringList{"e", "d", "c", "b", "a"};
    }
    void sorts() {
        QFETCH(int, field);
        QFETCH(bool, ascending);
        QFETCH(QStringList, codes);
        AppDatabase& db = *env->db;
        const auto day = [](int d) { return kT0.addDays(d); };
        addStock(db, "a",
                 {.updateAt = day(1),
                  .currentPrice = QStringLiteral("10"),
                  .opBuy = true,
                  .rBuyPrice = QStringLiteral("8"),
                  .rHoldShares = QStringLiteral("100")});
        addStock(db, "b", {.updateAt = day(3), .currentPrice = QStringLiteral("5")});
        addStock(db, "c",
                 {.updateAt = day(2),
                  .opBuy = true,
                  .rBuyPrice = QStringLiteral("20"),
                  .rHoldShares = QStringLiteral("10")});
        addStock(db, "d", {.updateAt = day(4), .currentPrice = QStringLiteral("abc")});
        addStock(db, "e",
                 {.updateAt = day(0),
                  .currentPrice = QStringLiteral("30"),
                  .opBuy = true,
                  .rBuyPrice = QStringLiteral("40"),
                  .rHoldShares = QStringLiteral("10")});
        HomestockController c(env->listServices());
        load(c);
        c.onSortChanged(field);
        QCOMPARE(c.sortAscending(), field == 5); // only "Code" starts ascending
        if (c.sortAscending() != ascending)
            c.toggleSortDirection();
        QCOMPARE(shownCodes(c), codes);
        // The choice survives a new controller.
        HomestockController again(env->listServices());
        QCOMPARE(again.selectedSortIndex(), field);
        QCOMPARE(again.sortAscending(), ascending);
    }

    // Each direction of both condition filters over the stored flags; switching the filter
    // resets the direction.
    void conditionFilter_data() {
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QStringList>("codes");
        // flags: p4 price 4, m8 market cap 8, e1 P/E 1, p2 price 2, p12 price 12, z none,
        // p9 price 9 (near buy and met sell)
        QTest::addRow("meet all") << 0 << "all" << QStringList{"m8", "p12", "p4", "p9"};
        QTest::addRow("meet buy") << 0 << "bug" << QStringList{"p12", "p4"};
        QTest::addRow("meet sell") << 0 << "sale" << QStringList{"m8", "p12", "p9"};
        QTest::addRow("near all") << 1 << "all" << QStringList{"e1", "p2", "p9"};
        QTest::addRow("near buy") << 1 << "bug" << QStringList{"e1", "p9"};
        QTest::addRow("near sell") << 1 << "sale" << QStringList{"p2"};
    }
    void conditionFilter() {
        QFETCH(int, condition);
        QFETCH(QString, segment);
        QFETCH(QStringList, codes);
        AppDatabase& db = *env->db;
        addStock(db, "p4", {.cPriceCondition = 4});
        addStock(db, "m8", {.cMarketCapCondition = 8});
        addStock(db, "e1", {.cPeTtmCondition = 1});
        addStock(db, "p2", {.cPriceCondition = 2});
        addStock(db, "p12", {.cPriceCondition = 12});
        addStock(db, "z", {});
        addStock(db, "p9", {.cPriceCondition = 9});
        HomestockController c(env->listServices());
        c.onSortChanged(5); // by code, for a stable expectation
        c.onTapSelCondition(c.conditionTitles()[condition]);
        QVERIFY(settle(c));
        c.onTapSelConditionSegment(segment);
        QVERIFY(settle(c));
        QCOMPARE(shownCodes(c), codes);
        QCOMPARE(c.selConditionIndex(), condition);

        c.onTapSelCondition(c.conditionTitles()[1 - condition]);
        QCOMPARE(c.selConditionSegment(), QStringLiteral("all"));
        c.onTapSelCondition(c.conditionTitles()[1 - condition]); // same title again: off
        QVERIFY(settle(c));
        QCOMPARE(c.selConditionIndex(), -1);
        QCOMPARE(c.items()->count(), 7);
    }

    // The tag bar chooses one tag (again: none); the pop-up chooses several, shown with either.
    void tagFilter() {
        AppDatabase& db = *env->db;
        const qint64 a = addStock(db, "a"), b = addStock(db, "b"), cc = addStock(db, "c");
        addStock(db, "d");
        QList<StockItemTag> tags;
        for (const char* name : {"t1", "t2", "t3"}) {
            const qint64 id =
                runValue(db.run(StockOps::addStockItemTag, stockItemTagsInsert(name)));
            tags.append({.id = id, .name = QString::fromLatin1(name)});
        }
        QVERIFY(runTask(db.run(StockOps::updateStockTagsByStockItemId, a, {tags[0]})));
        QVERIFY(runTask(db.run(StockOps::updateStockTagsByStockItemId, b, {tags[1]})));
        QVERIFY(runTask(db.run(StockOps::updateStockTagsByStockItemId, cc, {tags[0], tags[2]})));

        HomestockController c(env->listServices());
        c.onSortChanged(5);
        load(c);
        QSignalSpy scrolls(&c, &HomestockController::requestScrollTagIntoView);

        c.onTapTagTab(tags[0].id);
        QCOMPARE(shownCodes(c), (QStringList{"a", "c"}));
        QCOMPARE(scrolls.last().at(0).toString(), QString::number(tags[0].id));
        c.onTapTagTab(tags[0].id); // chosen already: back to all
        QCOMPARE(c.items()->count(), 4);

        c.onTapSelTag(tags[0].id);
        c.onTapSelTag(tags[1].id);
        QVERIFY(settle(c));
        QCOMPARE(c.selTags().size(), 2);
        QCOMPARE(shownCodes(c), (QStringList{"a", "b", "c"}));
        QCOMPARE(scrolls.last().at(0).toString(), QStringLiteral("all"));
        QCOMPARE(c.items()->get(0).value(QStringLiteral("tagNames")).toStringList(),
                 QStringList{QStringLiteral("t1")});

        c.clickFilterClose();
        QVERIFY(settle(c));
        QVERIFY(c.selTags().isEmpty());
        QCOMPARE(c.items()->count(), 4);
    }

    // Long press enters operation mode with that row; taps toggle; "all" adds only the rows not
    // chosen yet; leaving empties the choice.
    void operationModeSelection() {
        AppDatabase& db = *env->db;
        const qint64 a = addStock(db, "a"), b = addStock(db, "b"), cc = addStock(db, "c");
        HomestockController c(env->listServices());
        c.onSortChanged(5);
        load(c);
        const auto selectedRole = [&](qint64 id) {
            return c.items()
                ->get(c.items()->indexOfId(id))
                .value(QStringLiteral("selected"))
                .toBool();
        };

        c.longPressCell(b);
        QVERIFY(c.isOperate());
        QCOMPARE(operateIds(c), QList<qint64>{b});
        QVERIFY(selectedRole(b));
        c.longPressCell(b); // already chosen: stays once
        QCOMPARE(operateIds(c), QList<qint64>{b});
        c.clickCell(a);
        QCOMPARE(operateIds(c), (QList<qint64>{b, a}));
        c.clickCell(a);
        QCOMPARE(operateIds(c), QList<qint64>{b});
        QVERIFY(!selectedRole(a));

        c.clickTabOpAllCheck();
        QCOMPARE(operateIds(c), (QList<qint64>{b, a, cc}));
        c.clickCell(b);
        QCOMPARE(operateIds(c), (QList<qint64>{a, cc}));

        c.clickTabOpBack();
        QVERIFY(!c.isOperate());
        QVERIFY(c.operateItems().isEmpty());
        QVERIFY(!selectedRole(a));
        // Out of operation mode a long press starts from an empty choice.
        c.longPressCell(cc);
        QCOMPARE(operateIds(c), QList<qint64>{cc});
    }

    // Deleting outside the deleted list only marks; inside it removes rows for good.
    void batchDelete() {
        AppDatabase& db = *env->db;
        const qint64 a = addStock(db, "a"), b = addStock(db, "b");
        addStock(db, "c");
        HomestockController c(env->listServices());
        load(c);
        c.longPressCell(a);
        c.clickCell(b);
        c.clickTabOpBatchDelete();
        QVERIFY(settle(c));
        QVERIFY(!c.isOperate());
        QCOMPARE(shownCodes(c), QStringList{"c"});
        auto stored = storedByCode(db);
        QCOMPARE(stored.size(), 3);
        QVERIFY(stored["a"].opDelete && stored["b"].opDelete);

        c.changeSelectedOrderIndex(3);
        QVERIFY(settle(c));
        QCOMPARE(c.items()->count(), 2);
        // For good only after a question that names the count; cancelled, nothing goes.
        const auto answerQuestion = [&](bool confirmed, const QString& count) {
            QTRY_COMPARE(env->hud.dialogCount(), 1);
            const QString text =
                env->hud.dialogs()->index(0).data(HudDialogModel::ContentRole).toString();
            QVERIFY2(text.contains(count), qPrintable(text));
            if (confirmed)
                env->hud.acceptTopDialog();
            else
                env->hud.closeTopDialog();
            QVERIFY(settle(c));
            QTRY_COMPARE(env->hud.dialogs()->rowCount(), 0); // gone, not just closing
        };
        c.longPressCell(a);
        c.clickCell(b);
        c.clickTabOpBatchDelete();
        answerQuestion(false, QStringLiteral("2"));
        QCOMPARE(storedByCode(db).size(), 3);
        c.clickTabOpBack();
        c.longPressCell(a);
        c.clickTabOpBatchDelete();
        answerQuestion(true, QStringLiteral("1"));
        stored = storedByCode(db);
        QVERIFY(!stored.contains("a"));
        QVERIFY(stored.contains("b"));

        c.clickOpDelete(b); // a single row, also for good, also asked
        answerQuestion(true, QStringLiteral("1"));
        QCOMPARE(storedByCode(db).keys(), QList<QString>{"c"});
        QCOMPARE(c.items()->count(), 0);
    }

    // Row switches write the whole row without touching the edit time.
    void rowSwitchesKeepEditTime() {
        AppDatabase& db = *env->db;
        const qint64 a = addStock(db, "a");
        HomestockController c(env->listServices());
        load(c);
        c.clickOpTop(a);
        QVERIFY(settle(c));
        c.clickOpCollect(a);
        QVERIFY(settle(c));
        const StockItem s = storedByCode(db)["a"];
        QVERIFY(s.opTop && s.opCollect && !s.opBuy);
        QCOMPARE(s.updateAt, kT0);
        QVERIFY(c.items()->get(0).value(QStringLiteral("opTop")).toBool());
    }

    // Tag names are unique; new tags go last; a move to a later place lands before it.
    void tagManager() {
        HomestockController c(env->listServices());
        load(c);
        const int n0 = int(c.tags().size()); // a new file comes with a few tags
        const auto lastNames = [&] {
            QStringList names;
            for (const auto& t : c.tags().mid(n0))
                names.append(t.name);
            return names;
        };
        QVERIFY(runTask(c.createNewTagTask(QStringLiteral("  x "))));
        QVERIFY(runTask(c.createNewTagTask(QStringLiteral("y"))));
        QVERIFY(runTask(c.createNewTagTask(QStringLiteral("z"))));
        QVERIFY(runTask(c.createNewTagTask(QStringLiteral("   "))));
        QCOMPARE(lastNames(), (QStringList{"x", "y", "z"}));

        QVERIFY(runTask(c.createNewTagTask(QStringLiteral("y"))));
        QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("biaoqianmingyicunzai")));
        QCOMPARE(c.tags().size(), n0 + 3);

        QVERIFY(runTask(c.reorderTagTask(n0, n0 + 2)));
        QCOMPARE(lastNames(), (QStringList{"y", "x", "z"}));

        const qint64 x = c.tags()[n0 + 1].id;
        c.onTapSelTag(x);
        QVERIFY(settle(c));
        QVERIFY(runTask(c.renameTagTask(x, QStringLiteral("z")))); // taken
        QCOMPARE(lastNames(), (QStringList{"y", "x", "z"}));
        QVERIFY(runTask(c.renameTagTask(x, QStringLiteral("w"))));
        QCOMPARE(lastNames(), (QStringList{"y", "w", "z"}));
        QCOMPARE(c.selTags().first().name, QStringLiteral("w"));
        QVERIFY(runTask(c.deleteTagTask(x)));
        QCOMPARE(lastNames(), (QStringList{"y", "z"}));
        QVERIFY(c.selTags().isEmpty());
    }

    // An empty list with the loading indicator asks nothing and says so; a database failure
    // during a refresh is explained in a dialog that stays and takes the loading indicator down.
    void refreshFailures() {
        HomestockController c(env->listServices());
        load(c);
        const int requests = int(env->server->targets().size());
        QVERIFY(runTask(c.dbSyncSerDataTask(true)));
        QCOMPARE(env->hud.toastText(), vantora::tr(QStringLiteral("noData")));
        QCOMPARE(env->server->targets().size(), requests);

        addStock(*env->db, QStringLiteral("sh600519"));
        load(c);
        env->reply = quoteReply(
            {{QStringLiteral("sh600519"), {"Moutai", "1309.88", "20.11", "16374.57", "6.52"}}});
        QVERIFY(runTask(env->db->close()));
        c.clickRefresh();
        QVERIFY(settle(c));
        QVERIFY(!env->hud.loadingVisible());
        QCOMPARE(env->hud.dialogCount(), 1);
        QCOMPARE(env->hud.topDialogKind(), QStringLiteral("error"));
        const QString shown =
            env->hud.dialogs()->index(0).data(HudDialogModel::ContentRole).toString();
        QCOMPARE(shown,
                 userMessage(DatabaseError::Kind::Other, QStringLiteral("Database is closed")));
        env->hud.closeTopDialog();
    }

    // A refresh asked for on a list that read nothing (a failed or too early load) reads the
    // database again, then refreshes what it found.
    void refreshRereadsAnEmptyList() {
        HomestockController c(env->listServices());
        load(c);
        QCOMPARE(c.items()->rowCount(), 0);
        addStock(*env->db, QStringLiteral("sh600519"));
        env->reply = quoteReply(
            {{QStringLiteral("sh600519"), {"Moutai", "1309.88", "20.11", "16374.57", "6.52"}}});
        const auto requests = env->server->targets().size();
        refresh(c, true);
        QCOMPARE(c.items()->rowCount(), 1);
        QCOMPARE(env->server->targets().size(), requests + 1);
        QCOMPARE(c.items()->get(0).value(QStringLiteral("currentPrice")).toString(),
                 QStringLiteral("1309.88"));
        QVERIFY(!env->hud.loadingVisible());
    }
};

QTEST_GUILESS_MAIN(TestHomestock)
#include "tst_homestock.moc"
