// A data file written by a newer build (a schema this build does not know), opened the way a user
// opens it: the list shows its rows, the user is told it is read-only, and neither the start nor a
// quote refresh writes a byte into it.
#include "FileChecks.h"
#include "LoopbackServer.h"
#include "QuickItems.h"
#include "RealApp.h"

#include "common/database/AppDatabase.h"
#include "common/database/DatabaseError.h"
#include "common/database/StockOps.h"
#include "utils/hud/HudDialogModel.h"
#include "utils/hud/LxHud.h"

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace vantora;
using testsupport::LoopbackServer;
using testsupport::RealApp;

// Alters a seeded data file through plain SQLite, runs the application on it and compares the
// file's digest from before the start with the one after the stop. The setup slot has to finish
// first, because it points the application at the loopback server and prepares the file while
// nothing is running. The test then follows the program from outside, through the open dialogs,
// the server's list of requests and the controller's busy flag.
class TestNewerSchema : public QObject {
    Q_OBJECT

    RealApp m_app;
    // Destroyed before m_app, being declared after it; cleanupTestCase stops the application while
    // the server still exists.
    std::unique_ptr<LoopbackServer> m_quotes;

    // A missing controller counts as not idle, so a wait on this keeps polling instead of passing
    // early.
    static bool listIdle() {
        QObject* controller = RealApp::controller(QStringLiteral("HomestockController"));
        return controller && !controller->property("busy").toBool();
    }
    static QStringList dialogs() {
        QStringList out;
        const QAbstractItemModel* model = RealApp::hud()->dialogs();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex i = model->index(row, 0);
            if (!i.data(HudDialogModel::ClosingRole).toBool())
                out.append(i.data(HudDialogModel::ContentRole).toString());
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QFile reply(
            QStringLiteral(VANTORA_TEST_DATA "/market/reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"));
        QVERIFY(reply.open(QIODevice::ReadOnly));
        const QByteArray body = reply.readAll();
        // The reply is captured by value because the handler outlives this method's locals.
        m_quotes = std::make_unique<LoopbackServer>([body](const QByteArray&) {
            return LoopbackServer::Answer::ok(body, "text/plain; charset=GBK");
        });
        m_quotes->setCloseAfterReply(true);
        m_app.setQuoteHost(m_quotes->baseUrl());
        m_app.setDirectoryHost(m_quotes->baseUrl());
        // Stale prices and plan points the reply meets: a refresh would write prices and alerts.
        auto seed = [](AppDatabase& db) -> QCoro::Task<void> {
            // The reply quotes this stock at 1309.88: different from the stored 1200.00 and below
            // the 1400 buy point.
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sh", "贵州茅台", "sh600519",
                                             {.currentPrice = QStringLiteral("1200.00"),
                                              .pPriceBuy = QStringLiteral("1400")}));
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sz", "平安银行", "sz000001",
                                             {.currentPrice = QStringLiteral("10.00"),
                                              .pPriceSale = QStringLiteral("11")}));
        };
        QString error;
        QVERIFY2(m_app.seed(seed, &error), qPrintable(error));
        {
            // The inner scope closes this connection before the application opens the file.
            // Existing rows stay as they are and read the added column as NULL.
            SQLite::Database db(m_app.databasePath().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("ALTER TABLE stock_items ADD COLUMN later_column TEXT NULL");
            db.exec("PRAGMA user_version = 14");
        }
    }

    void cleanupTestCase() { m_app.stop(); }

    void startAndRefreshWriteNothing() {
        const QString path = m_app.databasePath();
        const QByteArray before = testsupport::digest(path);
        // Keeps two empty digests from passing as equal at the end.
        QVERIFY(!before.isEmpty());

        QVERIFY(m_app.start({420, 860}, false));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_app.item(QStringLiteral("stockList"))->property("count").toInt(), 2, 10000);
        // Told once, in a dialog that stays.
        const QString message = userMessage(DatabaseError::Kind::NewerSchema);
        // Compares the whole list, so a second open dialog fails as surely as a missing one.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs(), QStringList{message}, 10000);

        // The first refresh, then one asked for.
        QTRY_VERIFY_WITH_TIMEOUT(!m_quotes->targets().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(listIdle(), 10000);
        // Counted once the list is idle: if 1 request has arrived by now, the wait after the click
        // needs at least 2.
        const qsizetype asked = m_quotes->targets().size();
        RealApp::hud()->closeTopDialog();
        QTRY_COMPARE(RealApp::hud()->dialogCount(), 0);
        QQuickItem* refresh = m_app.item(QStringLiteral("refreshButton"));
        QVERIFY(refresh);
        QTest::mouseClick(m_app.view(), Qt::LeftButton, {}, testsupport::centreOf(refresh));
        QTRY_VERIFY_WITH_TIMEOUT(m_quotes->targets().size() > asked, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(listIdle(), 10000);
        // Leaves time for a late write to reach the file.
        QTest::qWait(300);

        // Stopping first brings writes made during shutdown into the comparison.
        m_app.stop();
        QCOMPARE(testsupport::digest(path), before);
        // In SQLite's WAL mode a change can sit in the side file while the main file's bytes stay
        // the same, which the digest alone would miss.
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }
};

QTEST_MAIN(TestNewerSchema)
#include "tst_newerschema.moc"
