/*
 * Checks that starts sharing one data folder leave a single running instance, and that later
 * starts hand it their links. The key, a folder path, decides which instances meet:
 * forwardOrListen returns false in the one that stays to listen and true in one that has handed
 * over. The in-process tests keep the first instance on the test thread, which has to go on
 * handling events to serve the others, while the parallel test starts the real program and
 * compares its output.
 */
#include "SingleInstance.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A second start of the program, run on its own thread so this one can answer.
    bool forwardFromAnotherStart(const QString& key, const QStringList& links) {
        // The worker writes this through a captured reference; it is read only after wait() has
        // returned true, so the two threads never touch it at once.
        bool forwarded = false;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            SingleInstance second(key);
            forwarded = second.forwardOrListen(links);
        }));
        thread->start();
        // wait(10) gives false while the worker still runs, so short waits alternate with event
        // handling. One unbounded wait would keep the first instance, which lives on this thread,
        // from answering.
        while (!thread->wait(10))
            QCoreApplication::processEvents();
        return forwarded;
    }

private Q_SLOTS:
    void secondStartHandsItsLinksToTheFirst() {
        const QString key = m_dir.filePath("data");
        SingleInstance first(key);
        QVERIFY(!first.forwardOrListen({"vantora://open#/stockedit"}));
        QVERIFY(first.isListening());
        QCOMPARE(first.takePendingLinks(), QStringList{"vantora://open#/stockedit"});
        QVERIFY(first.takePendingLinks().isEmpty());

        QSignalSpy received(&first, &SingleInstance::linkReceived);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QVERIFY(forwardFromAnotherStart(key, {"a://1", "file:///tmp/vantora_x.db"}));
        // The worker may end before this thread has handled what it sent, so the count is awaited,
        // not compared once.
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(0).first().toString(), QStringLiteral("a://1"));
        QCOMPARE(received.at(1).first().toString(), QStringLiteral("file:///tmp/vantora_x.db"));
        // Two links but one activation: the request belongs to the start, not to each link.
        QCOMPARE(activated.count(), 1);

        // A start without links still brings the running one to the front.
        QVERIFY(forwardFromAnotherStart(key, {}));
        QTRY_COMPARE(activated.count(), 2);
        QCOMPARE(received.count(), 2);
    }

    // Many starts at the same moment on one data folder: exactly one runs, every other one hands
    // its link to it and quits.
    void parallelStartsLeaveOnePrimary() {
        constexpr int kStarts = 30;
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VANTORA_DATA_DIR", home.filePath("data"));
        env.insert("VANTORA_CONFIG_DIR", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        // Declared after home, so on an early failure the QProcess destructors kill what still
        // runs before the folder is removed.
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(QStringLiteral(VANTORA_BINARY_DIR "/vantora"),
                           {"--instance-probe", QStringLiteral("vantora://open#/n%1").arg(i)});
            starts.push_back(std::move(process));
        }
        for (auto& process : starts)
            QVERIFY(process->waitForStarted(60000));

        // Every start but one decides to hand over and ends by itself.
        const auto running = [&] {
            int count = 0;
            for (auto& process : starts)
                count += process->state() != QProcess::NotRunning;
            return count;
        };
        // Zero also ends the wait, so a run in which every start quit does not sit out the
        // timeout; the exact comparison below then tells zero from one.
        QTRY_VERIFY_WITH_TIMEOUT(running() <= 1, 120000);
        QCOMPARE(running(), 1);
        QProcess* primary = nullptr;
        for (auto& process : starts) {
            if (process->state() != QProcess::NotRunning) {
                primary = process.get();
                continue;
            }
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
            QCOMPARE(process->readAllStandardOutput(), QByteArray("forwarded\n"));
        }
        // The one left runs and got every link: its own and those of all the others.
        primary->closeWriteChannel();
        QVERIFY(primary->waitForFinished(60000));
        QCOMPARE(primary->exitCode(), 0);
        // With 30 starts, 29 forwarded links and the primary's own make the last line "received
        // 30".
        QCOMPARE(primary->readAllStandardOutput(),
                 QByteArray("primary\nreceived ") + QByteArray::number(kStarts) + '\n');
    }

    // A message that declares far more than it holds is refused before anything is allocated
    // for it, and the running instance goes on taking links.
    void hostileMessagesAreRefused_data() {
        QTest::addColumn<QByteArray>("body");
        // QDataStream writes big-endian by default, so be32(1) is the bytes 00 00 00 01, the form
        // of both the list count and each text length.
        const auto be32 = [](quint32 v) {
            QByteArray bytes;
            QDataStream(&bytes, QIODevice::WriteOnly) << v;
            return bytes;
        };
        QTest::addRow("count 0xFFFFFFFF") << be32(0xFFFFFFFFu);
        QTest::addRow("count beyond the bound") << be32(SingleInstance::kMaxLinks + 1);
        QTest::addRow("text longer than the body")
            << be32(1) + be32(SingleInstance::kMaxLinkBytes) + QByteArray(64, 'a');
        // Text travels as UTF-16, two bytes a unit, so three bytes cannot be a whole text.
        QTest::addRow("odd text length") << be32(1) + be32(3) + QByteArray(3, 'a');
        QTest::addRow("trailing bytes") << be32(0) + QByteArray("x");
        QTest::addRow("cut short") << QByteArray(2, '\0');
    }

    void hostileMessagesAreRefused() {
        QFETCH(QByteArray, body);
        QVERIFY(!SingleInstance::decodeLinks(body));

        const QString key = m_dir.filePath("hostile");
        // Every data row uses this same key; the listener of the row before was destroyed when its
        // call returned, so this one becomes the primary again.
        SingleInstance first(key);
        QVERIFY(!first.forwardOrListen({}));
        QSignalSpy received(&first, &SingleInstance::linkReceived);
        QLocalSocket socket;
        socket.connectToServer(first.socketName());
        QVERIFY(socket.waitForConnected(5000));
        {
            QDataStream out(&socket);
            out << quint32(body.size());
        }
        // Written raw, because streaming a QByteArray would put a second length in front of it.
        // The length sent above is correct, so only the content of the body can cause the refusal.
        socket.write(body);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        // The test never closes its end, so reaching this state shows that the listener dropped
        // the connection.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);

        QVERIFY(forwardFromAnotherStart(key, {"a://after"}));
        QTRY_COMPARE(received.count(), 1);
    }

    void linksDecodeAsSent() {
        // QDataStream sends a null QString as length 0xFFFFFFFF with no text after it, so the
        // decoder must read that value as null and not as an oversized length.
        const QStringList links{"vantora://x#/tabs", QString(), "", "file:///tmp/数据.db"};
        QByteArray body;
        QDataStream out(&body, QIODevice::WriteOnly);
        out << links;
        QCOMPARE(SingleInstance::decodeLinks(body), links);
    }

    void instancesOfOtherDataFoldersDoNotMeet() {
        SingleInstance one(m_dir.filePath("one"));
        SingleInstance two(m_dir.filePath("two"));
        QVERIFY(one.socketName() != two.socketName());
        QVERIFY(!one.forwardOrListen({}));
        QVERIFY(!two.forwardOrListen({}));
        QVERIFY(one.isListening() && two.isListening());
    }

    // An argument becomes a link when it is a URL or, as existingFileBecomesAFileLink shows, names
    // a file that exists; the other rows expect an empty list.
    void linksFromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("links");

        QTest::addRow("nothing") << QStringList{} << QStringList{};
        QTest::addRow("url kept as given") << QStringList{"vantora://x#/tabs?op=meetbs"}
                                           << QStringList{"vantora://x#/tabs?op=meetbs"};
        QTest::addRow("options are not links")
            << QStringList{"--platform", "offscreen", "-v"} << QStringList{};
        QTest::addRow("plain words are not links") << QStringList{"hello"} << QStringList{};
        QTest::addRow("a missing file is not a link")
            << QStringList{"/no/such/vantora_a.db"} << QStringList{};
    }

    void linksFromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, links);
        QCOMPARE(SingleInstance::linksFromArguments(arguments, {"--platform"}), links);
    }

    void existingFileBecomesAFileLink() {
        const QString path = m_dir.filePath("vantora_abc.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(SingleInstance::linksFromArguments({path}),
                 QStringList{QUrl::fromLocalFile(path).toString()});
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
