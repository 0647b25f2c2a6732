// Reading links handed to the app from outside, before anything acts on them: the known forms,
// and whatever else a browser or a file manager may pass.
#include "routes/DeepLink.h"

#include <QTest>

using namespace vantora;
using Kind = DeepLinkRequest::Kind;

// Each row is one link as text, turned into a URL by deepLinkUrl() and then classified by
// readDeepLink(), so both steps are tested together.
class TestDeepLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        // An empty detail on a ReplaceWithTabs row means the arguments are not compared; for
        // Nothing, ImportFile and BadFile the detail is not looked at.
        QTest::addColumn<QString>("detail"); // route, text, or "key=value" of the arguments

        QTest::newRow("editor") << "vantora://open#/stockedit" << int(Kind::OpenRoute)
                                << "/stockedit";
        QTest::newRow("settings") << "vantora://x#/setting" << int(Kind::OpenRoute) << "/setting";
        QTest::newRow("tabs filter")
            << "vantora://x#/tabs?op=meetbs" << int(Kind::ReplaceWithTabs) << "op=meetbs";
        QTest::newRow("repeated key: last wins")
            << "vantora://x#/tabs?op=meetbs&op=search" << int(Kind::ReplaceWithTabs) << "op=search";
        // The escapes are the UTF-8 bytes of the two Chinese characters, so this also checks that
        // decoding yields text and not single bytes.
        QTest::newRow("shared text, + is a space")
            << "vantora://x#/sharetext?text=%E8%8C%85%E5%8F%B0+600519" << int(Kind::ShareText)
            << "茅台 600519";
        QTest::newRow("stock link")
            << "vantora://stock/sh600519" << int(Kind::OpenStock) << "sh600519";
        QTest::newRow("stock link, US code")
            << "vantora://stock/BRK.B" << int(Kind::OpenStock) << "BRK.B";
        QTest::newRow("stock link without a code")
            << "vantora://stock/" << int(Kind::Nothing) << "";
        QTest::newRow("stock link with a path inside")
            << "vantora://stock/sh600519/../x" << int(Kind::Nothing) << "";
        QTest::newRow("stock link with a query")
            << "vantora://stock/sh600519?x=1" << int(Kind::Nothing) << "";
        // %2F is an escaped slash; it must not slip into a code just because the raw link shows no
        // further path separator.
        QTest::newRow("stock link, escaped slash")
            << "vantora://stock/a%2Fb" << int(Kind::Nothing) << "";
        // Forty digits are made of allowed characters, so only the length can be the reason to
        // refuse them.
        QTest::newRow("stock link, too long")
            << "vantora://stock/" + QString(40, QLatin1Char('1')) << int(Kind::Nothing) << "";
        QTest::newRow("about is left alone") << "vantora://x#/about" << int(Kind::Nothing) << "";
        QTest::newRow("unknown fragment") << "vantora://x#/nowhere" << int(Kind::Nothing) << "";
        QTest::newRow("no fragment") << "https://example.com/" << int(Kind::Nothing) << "";
        QTest::newRow("empty") << "" << int(Kind::Nothing) << "";
        // A plain path without a scheme is accepted as a file; its name starts with vantora_ and
        // ends in .db, while the two rows below miss one or both of these.
        QTest::newRow("data file") << "/home/u/vantora_2026.db" << int(Kind::ImportFile) << "";
        QTest::newRow("other file") << "/home/u/notes.txt" << int(Kind::BadFile) << "";
        QTest::newRow("db without the app's prefix")
            << "file:///tmp/other.db" << int(Kind::BadFile) << "";
        QTest::newRow("broken escapes")
            << "vantora://x#/tabs?op=%ZZ%&&==" << int(Kind::ReplaceWithTabs) << "";
        QTest::newRow("fragment with a scheme inside")
            << "vantora://x#javascript:alert(1)" << int(Kind::Nothing) << "";
        // Only the kind is required here, so the row pins that a huge value still gets through the
        // reader, not what becomes of the value.
        QTest::newRow("very long") << "vantora://x#/tabs?op=" + QString(200000, QLatin1Char('a'))
                                   << int(Kind::ReplaceWithTabs) << "";
    }
    void read() {
        QFETCH(QString, link);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        const DeepLinkRequest request = readDeepLink(deepLinkUrl(link, QStringLiteral("/tmp")));
        // Compared first, since QCOMPARE leaves the function on a mismatch; the switch below then
        // runs on the expected kind.
        QCOMPARE(int(request.kind), kind);
        switch (request.kind) {
        case Kind::OpenRoute:
            QCOMPARE(request.route, detail);
            break;
        case Kind::ShareText:
        case Kind::OpenStock:
            QCOMPARE(request.text, detail);
            break;
        case Kind::ReplaceWithTabs:
            // Splits at the first equals sign: "op=search" gives the key "op" and the value
            // "search". Taking the sections from 1 to the end keeps a value whole if it contains
            // another equals sign.
            if (!detail.isEmpty()) {
                const QString key = detail.section(QLatin1Char('='), 0, 0);
                QCOMPARE(request.arguments.value(key).toString(),
                         detail.section(QLatin1Char('='), 1));
            }
            break;
        case Kind::ImportFile:
            QVERIFY(request.uri.isLocalFile());
            break;
        // Nothing and BadFile carry no detail to compare; the kind was the whole check.
        default:
            break;
        }
    }
};

QTEST_GUILESS_MAIN(TestDeepLink)
#include "tst_deeplink.moc"
