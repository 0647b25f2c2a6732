// Opens the whole application on a seeded data file, the way a user starts it, and checks what
// the stock list draws, a swipe action and a refresh against a loopback quote server.
#include "LoopbackServer.h"
#include "QuickItems.h"
#include "RealApp.h"

#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"
#include "main/AppEntry.h"
#include "main/ServiceRegistry.h"
#include "routes/Navigator.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::LoopbackServer;

class TestAppEndToEnd : public QObject {
    Q_OBJECT

    testsupport::RealApp m_app;
    // Answers every request with the same recorded quote reply (GBK bytes).
    std::unique_ptr<LoopbackServer> m_quotes;
    QByteArray m_reply;

    QQuickView* view() const { return m_app.view(); }
    QQuickItem* item(const QString& name) const { return m_app.item(name); }
    int requests() const { return int(m_quotes->targets().size()); }

    QQuickItem* rowNamed(const QString& name) const {
        QQuickItem* list = item(QStringLiteral("stockList"));
        if (!list)
            return nullptr;
        auto* content = list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* row : content->childItems()) {
            QQuickItem* label = findItem(row, QStringLiteral("cellName"));
            if (row->isVisible() && label && label->property("text").toString() == name)
                return row;
        }
        return nullptr;
    }

    // True once the stock list has no load or refresh running.
    static bool listIdle() {
        QObject* controller =
            testsupport::RealApp::controller(QStringLiteral("HomestockController"));
        return controller && !controller->property("busy").toBool();
    }

    void dragOpen(QQuickItem* row) {
        const QPoint start =
            row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
        QTest::mousePress(view(), Qt::LeftButton, {}, start);
        for (int dx = 10; dx <= int(row->width()) - 40; dx += 10)
            QTest::mouseMove(view(), start - QPoint(dx, 0), 5);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, start - QPoint(int(row->width()) - 40, 0));
    }

private Q_SLOTS:
    void initTestCase() {
        QFile reply(
            QStringLiteral(VANTORA_TEST_DATA "/market/reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"));
        QVERIFY(reply.open(QIODevice::ReadOnly));
        m_reply = reply.readAll();
        m_quotes = std::make_unique<LoopbackServer>([this](const QByteArray&) {
            return LoopbackServer::Answer::ok(m_reply, "text/plain; charset=GBK");
        });
        m_quotes->setCloseAfterReply(true);
        m_app.setQuoteHost(m_quotes->baseUrl());
        // The stock directory is not this test's: its download goes to the same loopback
        // server, never out of the machine.
        m_app.setDirectoryHost(m_quotes->baseUrl());

        // The user's journal: three stocks with stale prices, one of them pinned.
        auto seed = [](AppDatabase& db) -> QCoro::Task<void> {
            co_await db.run(
                StockOps::addStock,
                stockItemsInsert("sh", "贵州茅台", "sh600519",
                                 {.currentPrice = QStringLiteral("1200.00"), .opTop = true}));
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sz", "平安银行", "sz000001",
                                             {.currentPrice = QStringLiteral("10.00")}));
            co_await db.run(StockOps::addStock, stockItemsInsert("sz", "宁德时代", "sz300750", {}));
        };
        QString error;
        QVERIFY2(m_app.seed(seed, &error), qPrintable(error));
    }

    void cleanupTestCase() { m_app.stop(); }

    // Start-up draws the seeded rows; the first refresh brings the quotes of the reply.
    void startShowsRowsAndRefreshes() {
        QVERIFY(m_app.start({420, 860}, false));

        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(QStringLiteral("贵州茅台")), 10000);
        QVERIFY(rowNamed(QStringLiteral("平安银行")));
        QVERIFY(rowNamed(QStringLiteral("宁德时代")));
        QTRY_COMPARE_WITH_TIMEOUT(item(QStringLiteral("stockList"))->property("count").toInt(), 3,
                                  5000);

        // The first refresh runs by itself shortly after the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(requests() >= 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            findItem(rowNamed(QStringLiteral("贵州茅台")), QStringLiteral("cellPrice"))
                ->property("text")
                .toString(),
            QStringLiteral("1309.88"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            findItem(rowNamed(QStringLiteral("宁德时代")), QStringLiteral("cellPrice"))
                ->property("text")
                .toString(),
            QStringLiteral("275.60"), 10000);

        // The refresh button asks again.
        const int before = requests();
        QQuickItem* refresh = item(QStringLiteral("refreshButton"));
        QVERIFY(refresh);
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(refresh));
        QTRY_VERIFY_WITH_TIMEOUT(requests() > before, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(listIdle(), 10000);
    }

    // Swiping a row open with the mouse and pressing "collect" stars the stock.
    void swipeCollects() {
        QQuickItem* row = rowNamed(QStringLiteral("平安银行"));
        QVERIFY(row);
        QQuickItem* star = findItem(row, QStringLiteral("markCollect"));
        QVERIFY(!star || !star->isVisible());

        // A slow machine may still be drawing the last reload: drag again until the row's
        // actions stay open.
        QQuickItem* collect = nullptr;
        for (int attempt = 0; attempt < 5 && !(collect && collect->isVisible()); ++attempt) {
            QTRY_VERIFY_WITH_TIMEOUT(listIdle(), 10000);
            row = rowNamed(QStringLiteral("平安银行"));
            QVERIFY(row);
            dragOpen(row);
            QTest::qWait(200);
            collect = findItem(row, QStringLiteral("action_collect"));
        }
        QVERIFY(collect && collect->isVisible());
        QTest::qWait(300); // let the swipe settle before pressing
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(collect));

        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QQuickItem* r = rowNamed(QStringLiteral("平安银行"));
                QQuickItem* s = r ? findItem(r, QStringLiteral("markCollect")) : nullptr;
                return s && s->isVisible();
            }(),
            5000);
    }
};

QTEST_MAIN(TestAppEndToEnd)
#include "tst_app_e2e.moc"
