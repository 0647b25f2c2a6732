// Alert messages against a real database file: once per local day per stock, dimension and
// direction, suppression by hold status and hold filter, and the settings read at evaluation.
#include "../database/DbTestSupport.h"

#include "common/core/Clock.h"
#include "common/core/GlobalService.h"
#include "common/database/AppDatabase.h"
#include "common/plan/MeetMessageHelper.h"
#include "common/plan/StockConditions.h"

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

    // Price dimension, buy point 10, sell point 20, current value 15.
    void evaluate(int flags, int holdStatus = 0, bool holdFilter = true, bool isHeld = true) {
        dbtest::await(MeetMessageHelper::addMeetMessageIfNeeded(m_db.get(), t("10"), kCondKindPrice,
                                                                t("15"), holdFilter, isHeld, flags,
                                                                holdStatus, t("20"), kCode, kName));
    }

    QList<MessageItem> messages() { return dbtest::await(m_db->getMessages()); }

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
        dbtest::await(MeetMessageHelper::addMeetMessageIfNeeded(
            m_db.get(), t("1000"), kCondKindMarketCap, t("900"), true, true, kMeetBuy, 0,
            std::nullopt, kCode, kName));
        QCOMPARE(messages().size(), 4);

        // A message the user deleted no longer counts.
        const auto rows = messages();
        for (const auto& m : rows)
            if (m.condKind == kCondKindMarketCap)
                dbtest::await(m_db->deleteMessage(m));
        dbtest::await(MeetMessageHelper::addMeetMessageIfNeeded(
            m_db.get(), t("1000"), kCondKindMarketCap, t("900"), true, true, kMeetBuy, 0,
            std::nullopt, kCode, kName));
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
        auto first = m_db->run([drafts](DbConnection& c) {
            return MeetMessageHelper::insertMissingMessages(c, drafts);
        });
        QCOMPARE(dbtest::await(std::move(first)), 1);
        auto second = m_db->run([drafts](DbConnection& c) {
            return MeetMessageHelper::insertMissingMessages(c, drafts);
        });
        QCOMPARE(dbtest::await(std::move(second)), 0);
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
