// Opens the whole application on a seeded data file, the way a user starts it, and checks what
// the stock list draws, a swipe action and a refresh against a loopback quote server.
#include "QuickItems.h"

#include "TaskWait.h"

#include "common/core/LxCache.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"
#include "main/AppEntry.h"
#include "routes/Navigator.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;

namespace {

// Answers every request with the same recorded quote reply (GBK bytes) and counts requests.
class QuoteServer : public QObject {
public:
    explicit QuoteServer(QByteArray body)
        : m_body(std::move(body)) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=GBK\r\n"
                             "Connection: close\r\nContent-Length: " +
                             QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

} // namespace

class TestAppEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QuoteServer> m_quotes;
    std::unique_ptr<QQuickView> m_view;

    QQuickItem* item(const QString& name) const { return findItem(m_view->contentItem(), name); }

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
        Navigator* nav = services().get<Navigator>();
        QObject* controller = nav ? nav->find(QStringLiteral("HomestockController")) : nullptr;
        return controller && !controller->property("busy").toBool();
    }

    void dragOpen(QQuickItem* row) {
        const QPoint start =
            row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
        for (int dx = 10; dx <= int(row->width()) - 40; dx += 10)
            QTest::mouseMove(m_view.get(), start - QPoint(dx, 0), 5);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {},
                            start - QPoint(int(row->width()) - 40, 0));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        qputenv("VANTORA_DATA_DIR", m_dir.filePath("data").toUtf8());
        qputenv("VANTORA_CONFIG_DIR", m_dir.filePath("config").toUtf8());
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toUtf8());
        QDir().mkpath(m_dir.filePath("data"));

        QFile reply(
            QStringLiteral(VANTORA_TEST_DATA "/market/reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"));
        QVERIFY(reply.open(QIODevice::ReadOnly));
        m_quotes = std::make_unique<QuoteServer>(reply.readAll());
        qputenv("VANTORA_QUOTE_HOST", m_quotes->url().toUtf8());
        // The stock directory is not this test's: its download goes to the same loopback
        // server, never out of the machine.
        qputenv("VANTORA_DIRECTORY_HOST", m_quotes->url().toUtf8());

        // The user's journal: three stocks with stale prices, one of them pinned.
        AppDatabase db(m_dir.filePath("data/stock_database.sqlite"));
        auto seed = [&]() -> QCoro::Task<void> {
            co_await db.run(
                StockOps::addStock,
                stockItemsInsert("sh", "贵州茅台", "sh600519",
                                 {.currentPrice = QStringLiteral("1200.00"), .opTop = true}));
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sz", "平安银行", "sz000001",
                                             {.currentPrice = QStringLiteral("10.00")}));
            co_await db.run(StockOps::addStock, stockItemsInsert("sz", "宁德时代", "sz300750", {}));
            co_await db.close();
        };
        QString error;
        QVERIFY2(testsupport::runTask(seed(), &error), qPrintable(error));
    }

    void cleanupTestCase() {
        m_view.reset();
        LxCache::getInstance()->flush();
    }

    // Start-up draws the seeded rows; the first refresh brings the quotes of the reply.
    void startShowsRowsAndRefreshes() {
        m_view = std::make_unique<QQuickView>();
        m_view->resize(420, 860);
        startApp(m_view.get());
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));

        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(QStringLiteral("贵州茅台")), 10000);
        QVERIFY(rowNamed(QStringLiteral("平安银行")));
        QVERIFY(rowNamed(QStringLiteral("宁德时代")));
        QTRY_COMPARE_WITH_TIMEOUT(item(QStringLiteral("stockList"))->property("count").toInt(), 3,
                                  5000);

        // The first refresh runs by itself shortly after the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(m_quotes->requests >= 1, 10000);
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
        const int before = m_quotes->requests;
        QQuickItem* refresh = item(QStringLiteral("refreshButton"));
        QVERIFY(refresh);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(refresh));
        QTRY_VERIFY_WITH_TIMEOUT(m_quotes->requests > before, 10000);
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
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(collect));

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
