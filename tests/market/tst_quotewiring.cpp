// The quote client reports failures by a signal; the composition root turns them into the
// server-error toast.
#include "MarketTestSupport.h"

#include "common/https/LxApi.h"
#include "main/AppEntry.h"
#include "pages/AppContext.h"
#include "utils/hud/LxHud.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantora;

class TestQuoteWiring : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("VANTORA_CONFIG_DIR", m_dir.path().toUtf8());
        qputenv("VANTORA_DATA_DIR", m_dir.path().toUtf8());
        qputenv("XDG_CACHE_HOME", m_dir.path().toUtf8());
    }

    void failureShowsOneToast() {
        LoopbackServer server(
            [](const QByteArray&) { return LoopbackServer::Answer::status_(502); });
        LxApi::setHost(server.baseUrl());
        AppContext app;
        QVERIFY(!app.quotes);
        appStartupHooks(app).createLofService();
        QVERIFY(app.quotes);

        // Without a feedback layer a failure still ends with an absent result.
        auto first = waitForTask(app.quotes->requestStockData({"600519"}));
        QVERIFY(first.has_value() && !first->has_value());

        // One toast per request, however many of its batches failed.
        LxHud hud;
        app.hud = &hud;
        QSignalSpy shown(&hud, &LxHud::toastShown);
        QStringList many;
        for (int i = 0; i < 600; ++i)
            many << QStringLiteral("sh%1").arg(600000 + i);
        auto second = waitForTask(app.quotes->requestStockData(many));
        app.hud = nullptr;
        QVERIFY(second.has_value() && !second->has_value());
        QVERIFY(server.targets().size() > 2);
        QCOMPARE(shown.size(), 1);
        QVERIFY(hud.toastText().startsWith(QStringLiteral("Tx")));
        QVERIFY(hud.toastText().size() > 2);
    }
};

QTEST_GUILESS_MAIN(TestQuoteWiring)
#include "tst_quotewiring.moc"
