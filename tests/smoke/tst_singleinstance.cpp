#include "SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A second start of the program, run on its own thread so this one can answer.
    bool forwardFromAnotherStart(const QString& key, const QStringList& links) {
        bool forwarded = false;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            SingleInstance second(key);
            forwarded = second.forwardOrListen(links);
        }));
        thread->start();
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
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(0).first().toString(), QStringLiteral("a://1"));
        QCOMPARE(received.at(1).first().toString(), QStringLiteral("file:///tmp/vantora_x.db"));
        QCOMPARE(activated.count(), 1);

        // A start without links still brings the running one to the front.
        QVERIFY(forwardFromAnotherStart(key, {}));
        QTRY_COMPARE(activated.count(), 2);
        QCOMPARE(received.count(), 2);
    }

    void instancesOfOtherDataFoldersDoNotMeet() {
        SingleInstance one(m_dir.filePath("one"));
        SingleInstance two(m_dir.filePath("two"));
        QVERIFY(one.socketName() != two.socketName());
        QVERIFY(!one.forwardOrListen({}));
        QVERIFY(!two.forwardOrListen({}));
        QVERIFY(one.isListening() && two.isListening());
    }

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
