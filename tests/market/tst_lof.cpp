/*
 * Checks when LofService raises, keeps and clears its arbitrage flag, with a local server playing
 * the remote one. A check goes from the switch in GlobalService or a direct call to an HTTP
 * request, through `parseReply` to the flag, and ends with `checkFinished`, which the tests wait
 * for. The host is static and shared by all instances, so a test sets it before it starts a check.
 */
#include "MarketTestSupport.h"

#include "common/core/GlobalService.h"
#include "common/services/LofService.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantora;

class TestLof : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Waits for the check in flight (or just started) to finish.
    static bool waitForCheck(QSignalSpy& finished, qsizetype count) {
        // Each round runs the event loop for up to 100 ms, so the wait ends after about 10 seconds
        // at most. The loop tests the count, not the result of `wait`, because the signal may have
        // come before the call.
        for (int i = 0; i < 100 && finished.size() < count; ++i)
            finished.wait(100);
        return finished.size() >= count;
    }

private Q_SLOTS:
    // Runs before the first test, so the settings locations are redirected before a GlobalService
    // is created. The temporary directory is a member and therefore lasts as long as the test
    // object.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("VANTORA_CONFIG_DIR", m_dir.path().toUtf8());
        qputenv("VANTORA_DATA_DIR", m_dir.path().toUtf8());
    }

    void parseReply_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("flag"); // -1: not JSON, the flag stays

        QTest::addRow("one fund flagged")
            << QByteArray(R"({"data":{"funds":[{"status":0},{"status":1},{"status":0}]}})") << 1;
        // JSON does not tell 1 from 1.0, so both raise the flag; the text "1" below is not a
        // number and does not.
        QTest::addRow("flagged as 1.0")
            << QByteArray(R"({"data":{"funds":[{"status":1.0}]}})") << 1;
        QTest::addRow("all zero") << QByteArray(R"({"data":{"funds":[{"status":0},{"status":0}]}})")
                                  << 0;
        QTest::addRow("status as text")
            << QByteArray(R"({"data":{"funds":[{"status":"1"}]}})") << 0;
        QTest::addRow("no funds") << QByteArray(R"({"data":{"funds":[]}})") << 0;
        // Valid JSON of an unexpected shape means "nothing flagged" (0), not a failure (-1). This
        // difference decides whether an old flag is cleared or kept.
        QTest::addRow("funds missing") << QByteArray(R"({"data":{}})") << 0;
        QTest::addRow("data is an array") << QByteArray(R"({"data":[{"status":1}]})") << 0;
        QTest::addRow("funds is an object")
            << QByteArray(R"({"data":{"funds":{"status":1}}})") << 0;
        // Entries that are not objects are passed over without ending the search: the third one
        // still raises the flag.
        QTest::addRow("non-object funds skipped")
            << QByteArray(R"({"data":{"funds":[1,[1],{"status":1}]}})") << 1;
        QTest::addRow("top level array") << QByteArray(R"([{"data":{}}])") << 0;
        QTest::addRow("not JSON") << QByteArray("<html>") << -1;
        QTest::addRow("empty body") << QByteArray() << -1;
    }

    void parseReply() {
        QFETCH(QByteArray, body);
        QFETCH(int, flag);
        const std::optional<bool> parsed = LofService::parseReply(body);
        // The optional has three outcomes: absent for text that is not JSON, false for nothing
        // flagged, true for at least one fund with status 1.
        QCOMPARE(parsed.has_value(), flag >= 0);
        if (parsed)
            QCOMPARE(int(*parsed), flag);
    }

    void followsSwitchAndReplies() {
        QByteArray body = R"({"data":{"funds":[{"status":1}]}})";
        LoopbackServer::Answer::Mode mode = LoopbackServer::Answer::Reply;
        // The handler captures `mode` and `body` by reference, so assigning to them later changes
        // what the next request gets.
        LoopbackServer server([&](const QByteArray&) {
            return LoopbackServer::Answer{mode, 200, body};
        });
        LofService::setHost(server.baseUrl());
        GlobalService settings;
        LofService lof(&settings);
        // Keeps the hanging server below from using up the wait in `waitForCheck`.
        lof.setTimeout(std::chrono::milliseconds(300));
        QSignalSpy finished(&lof, &LofService::checkFinished);

        // Switch off at start-up: no request, no flag.
        lof.onInit();
        // The signal comes even when the switch is off and nothing was requested.
        QVERIFY(waitForCheck(finished, 1));
        QCOMPARE(server.targets().size(), 0);
        QVERIFY(!lof.hasArbitrage());

        // Turning it on checks at once.
        settings.changeLofEnabled(true);
        QVERIFY(waitForCheck(finished, 2));
        QCOMPARE(server.targets(),
                 QList<QByteArray>{"/lof/api/v1/funds?start=0&limit=100&premium_rate=5&type=1"});
        QVERIFY(lof.hasArbitrage());

        // Failures leave the flag as it was.
        for (auto failing : {LoopbackServer::Answer::Hang, LoopbackServer::Answer::Close}) {
            mode = failing;
            lof.checkArbitrage();
            // The target count is read after the check was started, so this relies on
            // `checkFinished` being emitted later from the event loop, not inside
            // `checkArbitrage`.
            QVERIFY(waitForCheck(finished, finished.size() + 1));
            QVERIFY(lof.hasArbitrage());
        }
        mode = LoopbackServer::Answer::Reply;
        body = "not json";
        lof.checkArbitrage();
        QVERIFY(waitForCheck(finished, finished.size() + 1));
        QVERIFY(lof.hasArbitrage());

        // A reply of another shape clears it.
        body = R"({"data":[]})";
        lof.checkArbitrage();
        QVERIFY(waitForCheck(finished, finished.size() + 1));
        QVERIFY(!lof.hasArbitrage());

        // Turning it off clears the flag without a request.
        body = R"({"data":{"funds":[{"status":1}]}})";
        // Raises the flag again, as otherwise switching off would have nothing to clear.
        lof.checkArbitrage();
        QVERIFY(waitForCheck(finished, finished.size() + 1));
        QVERIFY(lof.hasArbitrage());
        const qsizetype requests = server.targets().size();
        settings.changeLofEnabled(false);
        // Tested without waiting: the flag must be cleared before `changeLofEnabled` returns.
        QVERIFY(!lof.hasArbitrage());
        QCOMPARE(server.targets().size(), requests);
    }

    void hostileReplies_data() {
        QTest::addColumn<int>("mode");
        QTest::addRow("endless") << int(LoopbackServer::Answer::Endless);
        QTest::addRow("trickling") << int(LoopbackServer::Answer::Trickle);
    }

    // A reply that never ends fails the check within the limits and leaves the flag alone.
    void hostileReplies() {
        QFETCH(int, mode);
        auto answer = LoopbackServer::Answer::ok(R"({"data":{"funds":[{"status":1}]}})");
        LoopbackServer server([&](const QByteArray&) { return answer; });
        LofService::setHost(server.baseUrl());
        GlobalService settings;
        // Switched on before the service exists, so the change starts no check and the request
        // count below covers just the two explicit ones.
        settings.changeLofEnabled(true);
        LofService lof(&settings);
        lof.setLimits({std::chrono::seconds(5), std::chrono::milliseconds(500), 64 * 1024});
        QSignalSpy finished(&lof, &LofService::checkFinished);
        lof.checkArbitrage();
        // A good reply raises the flag first; without it, a flag left alone could not be told from
        // one never set.
        QVERIFY(waitForCheck(finished, 1));
        QVERIFY(lof.hasArbitrage());

        answer = LoopbackServer::Answer{LoopbackServer::Answer::Mode(mode), 200, {}};
        lof.checkArbitrage();
        QVERIFY(waitForCheck(finished, 2));
        QCOMPARE(server.targets().size(), 2);
        QVERIFY(lof.hasArbitrage());
    }

    void switchedOffWhileChecking() {
        // The reply of a check that was still out when the user turned the switch off must not
        // bring the red dot back.
        LoopbackServer server([](const QByteArray&) {
            return LoopbackServer::Answer::ok(R"({"data":{"funds":[{"status":1}]}})");
        });
        LofService::setHost(server.baseUrl());
        GlobalService settings;
        settings.changeLofEnabled(true);
        LofService lof(&settings);
        QSignalSpy finished(&lof, &LofService::checkFinished);
        // No event loop runs between this call and the switch, so the reply cannot have been
        // handled when the switch goes off.
        lof.checkArbitrage();
        settings.changeLofEnabled(false);
        QVERIFY(waitForCheck(finished, 1));
        QVERIFY(!lof.hasArbitrage());
    }

    void pageUrl() {
        LofService::setHost(QStringLiteral("https://lof.example"));
        QCOMPARE(LofService::lofPageUrl().toString(),
                 QStringLiteral("https://lof.example/talicai/lof/index.html"));
    }
};

QTEST_GUILESS_MAIN(TestLof)
#include "tst_lof.moc"
