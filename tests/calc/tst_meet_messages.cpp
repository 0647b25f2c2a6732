// Alert messages against a real database file: once per local day per stock, dimension and
// direction, suppression by hold status and hold filter, and the settings read at evaluation.
#include "../database/DbTestSupport.h"

#include "common/core/Clock.h"
#include "common/core/GlobalService.h"
#include "common/database/AppDatabase.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"
#include "common/plan/MeetMessageWriter.h"
#include "common/plan/QuoteRefresh.h"
#include "common/plan/StockConditions.h"
#include "common/plan/StockSave.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantora;

namespace {
const QString kCode = QStringLiteral("sh600519");
const QString kName = QStringLiteral("贵州茅台");
std::optional<QString> t(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

class TestMeetMessages : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppDatabase> m_db;
    QDateTime m_now;

    void setNow(const QDateTime& now) {
        m_now = now;
        clock::setNowForTesting([this] { return m_now; });
    }

    // One dimension of the stock through the alert writer, as one job; how many it wrote.
    int write(const MeetDimension& dimension, int holdStatus = 0, bool holdFilter = true,
              bool isHeld = true) {
        const MeetStockContext stock{kCode, kName, holdStatus, isHeld, holdFilter};
        const QList<MeetMessageDraft> drafts = MeetDecision::candidates(dimension, stock);
        auto job = m_db->run(
            [drafts](DbConnection& c) { return MeetMessageWriter(c, clock::now()).write(drafts); });
        return dbtest::await(std::move(job));
    }

    // Price dimension, buy point 10, sell point 20, current value 15.
    void evaluate(int flags, int holdStatus = 0, bool holdFilter = true, bool isHeld = true) {
        write({kCondKindPrice, t("10"), t("20"), t("15"), flags}, holdStatus, holdFilter, isHeld);
    }

    // Market cap dimension, buy point 1000, no sell point, current value 900, buy met.
    void evaluateMarketCap() {
        write({kCondKindMarketCap, t("1000"), std::nullopt, t("900"), kMeetBuy});
    }

    QList<MessageItem> messages() { return dbtest::await(m_db->run(MessageOps::getMessages)); }

    // A stock whose price 9 meets its buy point 10, not held: with the hold filter off it asks
    // for one buy message.
    static StockItem metStock() {
        StockItem s;
        s.code = kCode;
        s.name = kName;
        s.marketType = QStringLiteral("sh");
        s.currentPrice = t("9");
        s.pPriceBuy = t("10");
        s.rHoldShares = t("0");
        return s;
    }

    // The editor's save of metStock(), stored already or not.
    QCoro::Task<qint64> save(std::optional<qint64> storedId, QString remark = {}) {
        const StockItem s = metStock();
        StockSaveRequest request{
            .values = StockItemsCompanion{.marketType = s.marketType,
                                          .name = s.name,
                                          .code = s.code,
                                          .currentPrice = s.currentPrice,
                                          .pPriceBuy = s.pPriceBuy,
                                          .pPriceRemark = std::optional<QString>(remark),
                                          .rHoldShares = s.rHoldShares},
            .storedId = storedId,
            .alerts = StockSave::alertsOf({.priceBuy = s.pPriceBuy}, {.price = s.currentPrice},
                                          {.price = kMeetBuy}, {kCode, kName, 0, false, false}),
            .now = clock::now(),
        };
        return StockSave::run(*m_db, std::move(request));
    }

    // The quote refresh of the stored metStock(), as the refresher runs it.
    void refresh() {
        const std::optional<StockItem> stored =
            dbtest::await(m_db->run(StockOps::getStockItem, kCode));
        QVERIFY(stored);
        const SharedStock before = std::make_shared<const StockItem>(*stored);
        StockTxModel quote;
        quote.code = kCode;
        quote.name = kName;
        quote.currentPrice = t("9");
        const RefreshSettings settings{.holdFilter = false, .now = m_now};
        auto job = m_db->runInTransaction([before, quote, settings](DbConnection& c) {
            return applyQuoteRefresh(c, matchQuotes({before}, {quote}), settings, clock::now);
        });
        QCOMPARE(dbtest::await(std::move(job)).size(), 1);
    }

    // Makes every write of `table` fail inside its job.
    void refuseWrites(const char* table) {
        auto job = m_db->run([table = std::string(table)](DbConnection& c) {
            for (const char* when : {"INSERT", "UPDATE"})
                c.raw().exec(std::string("CREATE TRIGGER \"refuse_") + when + "_" + table +
                             "\" BEFORE " + when + " ON \"" + table +
                             "\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
        });
        dbtest::await(std::move(job));
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    void init() {
        static int n = 0;
        m_db = std::make_unique<AppDatabase>(m_dir.filePath(QStringLiteral("m%1.db").arg(++n)));
        setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    void cleanup() {
        dbtest::await(m_db->close());
        m_db.reset();
        clock::setNowForTesting({});
    }

    void messageContents() {
        evaluate(kMeetBuy | kMeetSell);
        const auto rows = messages();
        QCOMPARE(rows.size(), 2);
        // Newest first; both have the same second, so order by id to see buy before sell.
        const MessageItem& buy = rows[0].id < rows[1].id ? rows[0] : rows[1];
        const MessageItem& sell = rows[0].id < rows[1].id ? rows[1] : rows[0];
        QCOMPARE(buy.msgType, kMsgTypeBuy);
        QCOMPARE(buy.targetValue, t("10"));
        QCOMPARE(sell.msgType, kMsgTypeSell);
        QCOMPARE(sell.targetValue, t("20"));
        for (const auto& m : rows) {
            QCOMPARE(m.condKind, kCondKindPrice);
            QCOMPARE(m.currentValue, t("15"));
            QCOMPARE(m.stockCode, kCode);
            QCOMPARE(m.stockName, kName);
            QCOMPARE(m.isRead, false);
            QCOMPARE(m.createdAt, m_now);
            QCOMPARE(m.updateAt, m_now);
        }
    }

    void oncePerLocalDay() {
        setNow(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 0)));
        evaluate(kMeetBuy);
        setNow(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
        evaluate(kMeetBuy);
        QCOMPARE(messages().size(), 1);

        // Just after local midnight the day's check starts afresh.
        setNow(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 30)));
        evaluate(kMeetBuy);
        evaluate(kMeetBuy);
        QCOMPARE(messages().size(), 2);

        // A sell message and another dimension are counted on their own.
        evaluate(kMeetSell);
        evaluateMarketCap();
        QCOMPARE(messages().size(), 4);

        // A message the user deleted no longer counts.
        const auto rows = messages();
        for (const auto& m : rows)
            if (m.condKind == kCondKindMarketCap)
                dbtest::await(m_db->run(MessageOps::deleteMessage, m));
        evaluateMarketCap();
        QCOMPARE(messages().size(), 4);
    }

    void suppression_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("holdStatus");
        QTest::addColumn<bool>("holdFilter");
        QTest::addColumn<bool>("isHeld");
        QTest::addColumn<int>("count");
        QTest::addRow("no selling") << 8 << 3 << true << true << 0;
        QTest::addRow("no buying") << 4 << 2 << true << true << 0;
        QTest::addRow("filter on, not held") << 8 << 0 << true << false << 0;
        QTest::addRow("filter off, not held") << 8 << 0 << false << false << 1;
        QTest::addRow("near only") << 3 << 0 << false << true << 0;
    }
    void suppression() {
        QFETCH(int, flags);
        QFETCH(int, holdStatus);
        QFETCH(bool, holdFilter);
        QFETCH(bool, isHeld);
        QFETCH(int, count);
        evaluate(flags, holdStatus, holdFilter, isHeld);
        QCOMPARE(messages().size(), count);
    }

    // The batch form on the database thread follows the same day rule.
    void batchOnWorker() {
        const StockItem stock = [] {
            StockItem s;
            s.id = 1;
            s.code = kCode;
            s.name = kName;
            s.currentPrice = t("9");
            s.pPriceBuy = t("10");
            s.rHoldShares = t("0");
            return s;
        }();
        // The settings are handed in as the user set them, with the injected clock's time.
        GlobalService settings;
        settings.changeMsgHoldFilterEnabled(false);
        settings.changeNearBSPoint(0.2);
        const RefreshSettings now{.nearBSPoint = settings.nearBSPoint(),
                                  .holdFilter = settings.msgHoldFilterEnabled(),
                                  .now = clock::now()};
        QCOMPARE(now.holdFilter, false);
        QCOMPARE(now.nearBSPoint, 0.2);
        QCOMPARE(now.now, m_now);

        const auto decision = StockItemExt::decideStockRefresh(stock, now);
        const auto drafts = decision.candidates;
        auto first = m_db->run([drafts, now = m_now](DbConnection& c) {
            return MeetMessageWriter(c, now).write(drafts);
        });
        QCOMPARE(dbtest::await(std::move(first)), 1);
        auto second = m_db->run([drafts, now = m_now](DbConnection& c) {
            return MeetMessageWriter(c, now).write(drafts);
        });
        QCOMPARE(dbtest::await(std::move(second)), 0);
    }

    // The refresh and the editor's save write through the one writer: on one day one message per
    // point, whichever comes first, stamped with the app's clock in both columns.
    void refreshAndSaveShareTheDay_data() {
        QTest::addColumn<bool>("saveFirst");
        QTest::addRow("refresh, then save") << false;
        QTest::addRow("save, then refresh") << true;
    }
    void refreshAndSaveShareTheDay() {
        QFETCH(bool, saveFirst);
        if (saveFirst) {
            const qint64 id = dbtest::await(save(std::nullopt));
            setNow(m_now.addSecs(600));
            refresh();
            QVERIFY(!QTest::currentTestFailed());
            setNow(m_now.addSecs(600));
            dbtest::await(save(id));
        } else {
            const StockItem s = metStock();
            dbtest::await(
                m_db->run(StockOps::addStock, stockItemsInsert(s.marketType, s.name, s.code,
                                                               {.currentPrice = s.currentPrice,
                                                                .pPriceBuy = s.pPriceBuy,
                                                                .rHoldShares = s.rHoldShares})));
            refresh();
            QVERIFY(!QTest::currentTestFailed());
            setNow(m_now.addSecs(600));
            dbtest::await(save(std::nullopt));
        }
        const QList<MessageItem> rows = messages();
        QCOMPARE(rows.size(), 1);
        const QDateTime first = saveFirst ? m_now.addSecs(-1200) : m_now.addSecs(-600);
        QCOMPARE(rows[0].msgType, kMsgTypeBuy);
        QCOMPARE(rows[0].createdAt, first);
        QCOMPARE(rows[0].updateAt, first);

        // The next day both ask again, and again only once.
        setNow(m_now.addDays(1));
        refresh();
        dbtest::await(save(std::nullopt));
        QCOMPARE(messages().size(), 2);
    }

    // The save is one transaction: when any write of it fails, neither the row nor its message
    // is stored (a stored row keeps what it had).
    void saveIsAtomic_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("refused");
        QTest::addRow("new stock, its message refused") << false << "message_items";
        QTest::addRow("new stock, its row refused") << false << "stock_items";
        QTest::addRow("stored stock, its row refused") << true << "stock_items";
    }
    void saveIsAtomic() {
        QFETCH(bool, stored);
        QFETCH(QString, refused);
        std::optional<qint64> id;
        if (stored) {
            id = dbtest::await(save(std::nullopt, QStringLiteral("kept")));
            dbtest::await(m_db->run(MessageOps::deleteAllMessages));
        }
        refuseWrites(refused.toUtf8().constData());
        QVERIFY(dbtest::failure(save(id, QStringLiteral("changed"))).contains("refused"));
        QCOMPARE(messages().size(), 0);
        const std::optional<StockItem> row =
            dbtest::await(m_db->run(StockOps::getStockItem, kCode));
        QCOMPARE(row.has_value(), stored);
        if (row)
            QCOMPARE(row->pPriceRemark, t("kept"));
    }

    void databaseFailurePassesToCaller() {
        dbtest::await(m_db->close());
        bool failed = false;
        try {
            evaluate(kMeetBuy);
        } catch (...) {
            failed = true;
        }
        QVERIFY(failed);
        m_db = std::make_unique<AppDatabase>(m_dir.filePath(QStringLiteral("after-close.db")));
    }
};

QTEST_GUILESS_MAIN(TestMeetMessages)
#include "tst_meet_messages.moc"
