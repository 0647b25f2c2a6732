// The editor's notes section on a real window: a stored note drawn read-only, links followed by
// mouse and keyboard, text that is not a note shown as "No data", images from files, the app's
// resources and a loopback web server, a 1 MB note read in the background.

#include "common/delta/NotePreviewDocument.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include "LoopbackServer.h"
#include "QuickItems.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include <memory>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::LoopbackServer;

namespace {

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VANTORA_TEST_DATA "/web/quill/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// A 40×20 picture saved as chart.png in `dir`: its path, empty when it cannot be written.
QString savedChart(const QTemporaryDir& dir) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath("chart.png");
    return picture.save(file) ? file : QString();
}

// The process's resident memory and its peak since the last reset (kB, Linux).
qint64 statusKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Serves the PNG at /chart.png and "not found" for anything else.
std::unique_ptr<LoopbackServer> imageServer(QByteArray png) {
    auto server = std::make_unique<LoopbackServer>([png](const QByteArray& target) {
        return target == "/chart.png"
                   ? LoopbackServer::Answer::ok(png, "image/png")
                   : LoopbackServer::Answer{LoopbackServer::Answer::Reply, 404, "not found", {}};
    });
    server->setCloseAfterReply(true);
    return server;
}

} // namespace

class TestNotePreview : public QObject {
    Q_OBJECT

    AppStyle m_style;
    LxHud m_hud;
    std::unique_ptr<QQuickView> m_view;

    QQuickItem* section() const { return findItem(m_view->rootObject(), "section"); }
    QQuickItem* item(const char* name) const { return findItem(m_view->rootObject(), name); }
    QQuickItem* textArea() const { return item("notePreviewText"); }
    NotePreviewDocument* notes() const { return section()->findChild<NotePreviewDocument*>(); }
    QString shownText() const {
        return textArea()
            ->property("textDocument")
            .value<QQuickTextDocument*>()
            ->textDocument()
            ->toPlainText();
    }
    // Sets the note and waits until the preview holds it and is left alone: a width or font the
    // view settles on late fills it once more, which on a busy machine can come a while after.
    bool setNote(const QByteArray& json) {
        QSignalSpy filled(notes(), &NotePreviewDocument::documentFilled);
        section()->setProperty("noteText", QString::fromUtf8(json));
        for (int quiet = 0; quiet < 50; ++quiet) {
            if (!QTest::qWaitFor([this] { return !notes()->loading(); }))
                return false;
            const qsizetype seen = filled.count();
            QTest::qWait(50);
            if (filled.count() == seen && !notes()->loading())
                return true;
        }
        return false;
    }
    // Where the character at `index` of the preview's text is drawn, in the window.
    QPoint characterPoint(int index) const {
        QRectF rect;
        QMetaObject::invokeMethod(textArea(), "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                  Q_ARG(int, index));
        return textArea()->mapToScene(rect.center() + QPointF(rect.height() / 3, 0)).toPoint();
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void showsNote();
    void linkClicks_data();
    void linkClicks();
    void keyboardReachesLinks();
    void noPreview_data();
    void noPreview();
    void images();
    void webImagesAreBounded_data();
    void webImagesAreBounded();
    void largeNoteInBackground();
    void largeNoteLocalImagesInPlace();
    void longTextInBoundedSlices_data();
    void longTextInBoundedSlices();
    void webImagesWaitForTheUser();
};

void TestNotePreview::initTestCase() {
    setCurrentLanguage(QStringLiteral("en_US"));
}

void TestNotePreview::init() {
    m_view = std::make_unique<QQuickView>();
    registerHudQml(m_view->engine(), &m_hud, &m_style);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(375, 640);
    // The views' module, as the application finds it.
    m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_view->setSource(QUrl::fromLocalFile(QStringLiteral(NOTE_SECTION_HARNESS_QML)));
    for (const auto& e : m_view->errors())
        qWarning().noquote() << e.toString();
    QVERIFY(m_view->status() == QQuickView::Ready);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
}

void TestNotePreview::cleanup() {
    m_view.reset();
}

void TestNotePreview::showsNote() {
    QVERIFY(setNote(fixture("links-vantora-allowed.json")));
    QVERIFY(section()->property("hasPreview").toBool());
    QCOMPARE(shownText(),
             QStringLiteral("买入示例：贵州茅台600519，招商银行600036。详见上交所网站。"));
    QVERIFY(textArea()->isVisible());
    QVERIFY(!item("noteNoData")->isVisible());
    QCOMPARE(item("noteEditButton")->property("text").toString(), QStringLiteral("Modify"));

    // The button asks the owner to edit, by mouse and by keyboard.
    QSignalSpy edit(section(), SIGNAL(editRequested()));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(item("noteEditButton")));
    QCOMPARE(edit.count(), 1);
}

void TestNotePreview::linkClicks_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("target");
    QTest::newRow("stock link") << "茅台"
                                << "vantora://stock/sh600519";
    QTest::newRow("web link") << "网站"
                              << "https://www.sse.com.cn/disclosure/";
    QTest::newRow("web link in capitals") << "HTTPS"
                                          << " HTTPS://Example.com/A ";
    QTest::newRow("mail link is left alone") << "写信"
                                             << "";
    QTest::newRow("plain text") << "示例"
                                << "";
}

void TestNotePreview::linkClicks() {
    QFETCH(QString, word);
    QFETCH(QString, target);
    const QJsonArray ops = QJsonDocument::fromJson(fixture("links-vantora-allowed.json")).array();
    QJsonArray more = ops;
    more.append(QJsonObject{{"insert", "HTTPS"},
                            {"attributes", QJsonObject{{"link", " HTTPS://Example.com/A "}}}});
    more.append(QJsonObject{{"insert", " "}});
    more.append(
        QJsonObject{{"insert", "写信"}, {"attributes", QJsonObject{{"link", "mailto:a@b.c"}}}});
    more.append(QJsonObject{{"insert", "\n"}});
    QVERIFY(setNote(QJsonDocument(more).toJson()));

    QSignalSpy taps(section(), SIGNAL(linkTapped(QString)));
    const int index = shownText().indexOf(word);
    QVERIFY(index >= 0);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, characterPoint(index));
    if (target.isEmpty()) {
        QTest::qWait(50);
        QCOMPARE(taps.count(), 0);
    } else {
        QTRY_COMPARE(taps.count(), 1);
        QCOMPARE(taps.first().first().toString(), target);
    }
}

void TestNotePreview::keyboardReachesLinks() {
    QVERIFY(setNote(fixture("links-vantora-allowed.json")));
    // Tab: the edit button, then the preview.
    for (int i = 0; i < 4 && !textArea()->hasActiveFocus(); ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
    QVERIFY(textArea()->hasActiveFocus());
    QVERIFY(item("notePreview")->property("visualFocus").toBool());

    QSignalSpy taps(section(), SIGNAL(linkTapped(QString)));
    // The note is read from its start.
    QCOMPARE(textArea()->property("cursorPosition").toInt(), 0);
    QTest::keyClick(m_view.get(), Qt::Key_Return); // no link there
    QCOMPARE(taps.count(), 0);
    const int inLink = shownText().indexOf("茅台");
    for (int i = 0; i < inLink; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Right);
    QCOMPARE(textArea()->property("cursorPosition").toInt(), inLink);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QCOMPARE(taps.count(), 1);
    QCOMPARE(taps.first().first().toString(), QStringLiteral("vantora://stock/sh600519"));
}

void TestNotePreview::noPreview_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("white space") << QByteArray("  \n");
    QTest::newRow("not JSON") << QByteArray("买入<b>茅台</b>");
    QTest::newRow("not an array") << QByteArray(R"({"ops":[{"insert":"a\n"}]})");
    QTest::newRow("wrong types") << QByteArray(R"([{"insert":7}])");
}

void TestNotePreview::noPreview() {
    QFETCH(QByteArray, json);
    // A note shown before goes away.
    QVERIFY(setNote(fixture("mixed-formats.json")));
    QVERIFY(section()->property("hasPreview").toBool());

    QVERIFY(setNote(json));
    QVERIFY(!section()->property("hasPreview").toBool());
    QVERIFY(item("noteNoData")->isVisible());
    QVERIFY(!item("notePreview")->isVisible());
    QCOMPARE(shownText(), QString());
    QCOMPARE(item("noteEditButton")->property("text").toString(), QStringLiteral("Add"));
}

// Images come from files, the app's resources and the web (once allowed), each within its
// bounds; what cannot be read keeps a placeholder. A time stamp is a clock and its time as text.
void TestNotePreview::images() {
    QTemporaryDir dir;
    const QString file = savedChart(dir);
    QVERIFY(!file.isEmpty());
    QFile png(file);
    QVERIFY(png.open(QIODevice::ReadOnly));
    const std::unique_ptr<LoopbackServer> server = imageServer(png.readAll());
    QVERIFY(server->isListening());
    QFile big(dir.filePath("big.png"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(NotePreviewDocument::kMaxImageBytes + 1));
    big.close();

    const QMap<QString, bool> expected = {
        {file, true},
        {"file://" + file, true},
        {server->url("chart.png"), true},
        {server->url("gone.png"), false},
        {dir.filePath("missing.png"), false},
        {big.fileName(), false},
        {"assets/images/none.png", false},
        {"data:image/png;base64,AAAA", false},
    };
    QJsonArray ops;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        ops.append(QJsonObject{{"insert", QJsonObject{{"image", it.key()}}}});
    ops.append(QJsonObject{{"insert", QJsonObject{{"timeStamp", "2024-05-06 09:15:00"}}}});
    ops.append(QJsonObject{{"insert", "\n"}});

    QSignalSpy settled(notes(), &NotePreviewDocument::imageSettled);
    section()->setProperty("webImagesAllowed", true);
    QVERIFY(setNote(QJsonDocument(ops).toJson()));
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), expected.size(), 20000);
    QMap<QString, bool> got;
    for (const QList<QVariant>& s : settled)
        got.insert(s.at(0).toString(), s.at(1).toBool());
    QCOMPARE(got, expected);

    // Drawn at the picture's own size; the stamp's clock is about as wide as tall, its time text.
    QTextDocument* doc =
        textArea()->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    QCOMPARE(doc->toPlainText(), QString(expected.size() + 1, QChar::ObjectReplacementCharacter) +
                                     QStringLiteral("2024-05-06 09:15:00"));
    QTextCursor cursor(doc);
    cursor.setPosition(expected.keys().indexOf(file) + 1);
    QCOMPARE(cursor.charFormat().toImageFormat().width(), 40.0);
    QCOMPARE(cursor.charFormat().toImageFormat().height(), 20.0);
    cursor.setPosition(expected.size() + 1);
    const QTextImageFormat stamp = cursor.charFormat().toImageFormat();
    QVERIFY(stamp.isValid());
    QVERIFY(stamp.width() < 2 * stamp.height());
    QVERIFY(
        !doc->resource(QTextDocument::ImageResource, QUrl(stamp.name())).value<QImage>().isNull());
}

void TestNotePreview::webImagesAreBounded_data() {
    QTest::addColumn<int>("answer");
    QTest::addRow("endless reply (size)") << int(LoopbackServer::Answer::Endless);
    QTest::addRow("trickling reply (time)") << int(LoopbackServer::Answer::Trickle);
    QTest::addRow("no reply (time)") << int(LoopbackServer::Answer::Hang);
}

// A web image that never ends, comes in a byte at a time or never comes is given up within its
// bounds: the placeholder stays, and the preview waits no longer than the time allowed.
void TestNotePreview::webImagesAreBounded() {
    QFETCH(int, answer);
    LoopbackServer server([answer](const QByteArray&) {
        return LoopbackServer::Answer{LoopbackServer::Answer::Mode(answer), 200, {}};
    });
    constexpr int kTimeoutMs = 600;
    notes()->setImageTimeoutMs(kTimeoutMs);
    section()->setProperty("webImagesAllowed", true);
    const QJsonArray ops = {QJsonObject{{"insert", QJsonObject{{"image", server.url("slow.png")}}}},
                            QJsonObject{{"insert", "\n"}}};

    QSignalSpy settled(notes(), &NotePreviewDocument::imageSettled);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(setNote(QJsonDocument(ops).toJson()));
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 20000);
    QCOMPARE(settled.first().at(1).toBool(), false);
    QVERIFY2(clock.elapsed() < kTimeoutMs + 5000, qPrintable(QString::number(clock.elapsed())));
}

// A 1 MB note is read on a worker and its start shown, then "…": the window keeps handling events
// meanwhile. A short note is shown whole.
void TestNotePreview::largeNoteInBackground() {
    QJsonArray ops;
    const QString line = QStringLiteral("今天大盘震荡上行，白酒板块整体走强，贵州茅台放量上涨。");
    while (QJsonDocument(ops).toJson(QJsonDocument::Compact).size() < 1024 * 1024) {
        for (int i = 0; i < 500; ++i) {
            ops.append(
                QJsonObject{{"insert", line}, {"attributes", QJsonObject{{"bold", i % 2 == 0}}}});
            ops.append(QJsonObject{{"insert", "\n"}});
        }
    }
    section()->setProperty("noteText", QString::fromUtf8(QJsonDocument(ops).toJson()));
    QVERIFY(notes()->loading());
    QTRY_VERIFY_WITH_TIMEOUT(!notes()->loading(), 30000);
    QVERIFY(section()->property("hasPreview").toBool());
    QVERIFY(shownText().startsWith(line + "\n" + line));
    QVERIFY(notes()->truncated());
    QVERIFY(shownText().endsWith(QStringLiteral("\n…")));
    QVERIFY(shownText().size() < 2 * NotePreviewDocument::kMaxPreviewCharacters);

    QVERIFY(setNote(fixture("plain-chinese.json")));
    QVERIFY(!notes()->truncated());
    QVERIFY(shownText().endsWith(QStringLiteral("则继续持有。")));
}

// A large note's local images go in with its text, at their own size (a missing one as the
// broken mark): the note is not changed, and so not laid out again, as each comes in. Each is
// still reported settled.
void TestNotePreview::largeNoteLocalImagesInPlace() {
    QTemporaryDir dir;
    const QString file = savedChart(dir);
    QVERIFY(!file.isEmpty());
    const QString missing = dir.filePath("missing.png");
    QJsonArray ops{QJsonObject{{"insert", QJsonObject{{"image", file}}}},
                   QJsonObject{{"insert", QJsonObject{{"image", missing}}}},
                   QJsonObject{{"insert", "\n"}}};
    while (QJsonDocument(ops).toJson(QJsonDocument::Compact).size() <
           2 * NotePreviewDocument::kInlineDecodeBytes)
        ops.append(QJsonObject{{"insert", QStringLiteral("白酒板块整体走强，放量上涨。\n")}});

    // The read-ahead is bounded in wall time; a busy machine must not push the images past it.
    notes()->setImageReadAheadMs(60000);
    QSignalSpy settled(notes(), &NotePreviewDocument::imageSettled);
    section()->setProperty("noteText", QString::fromUtf8(QJsonDocument(ops).toJson()));
    QVERIFY(notes()->loading());
    QTRY_VERIFY_WITH_TIMEOUT(!notes()->loading(), 30000);
    // A width or font the view settles on late fills the note once more: let that pass first.
    QTest::qWait(100);
    QTRY_VERIFY_WITH_TIMEOUT(!notes()->loading(), 30000);
    QTextDocument* doc =
        textArea()->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    int changes = 0;
    connect(doc, &QTextDocument::contentsChange, this, [&] { ++changes; });

    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 10000);
    QMap<QString, bool> got;
    for (const QList<QVariant>& s : settled)
        got.insert(s.at(0).toString(), s.at(1).toBool());
    QCOMPARE(got, (QMap<QString, bool>{{file, true}, {missing, false}}));
    QTest::qWait(50);
    QCOMPARE(changes, 0);

    QTextCursor cursor(doc);
    cursor.setPosition(1);
    const QTextImageFormat drawn = cursor.charFormat().toImageFormat();
    QCOMPARE(drawn.width(), 40.0);
    QCOMPARE(drawn.height(), 20.0);
    QCOMPARE(doc->resource(QTextDocument::ImageResource, QUrl(drawn.name())).value<QImage>().size(),
             QSize(40, 20));
    cursor.setPosition(2);
    const QTextImageFormat broken = cursor.charFormat().toImageFormat();
    QVERIFY(broken.name() != drawn.name());
    QVERIFY(
        !doc->resource(QTextDocument::ImageResource, QUrl(broken.name())).value<QImage>().isNull());
}

void TestNotePreview::longTextInBoundedSlices_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("shownStart");
    QTest::addColumn<int>("stamps"); // time stamps expected in the part shown, at least

    const QString words = QStringLiteral("白酒板块整体走强 Revenue +12.5% ");
    const qsizetype repeats = 5 * 1024 * 1024 / words.toUtf8().size() + 1; // 5 MB of UTF-8
    const QString oneLine = words.repeated(repeats);
    QTest::addRow("one line of 5 MB") << QJsonDocument(QJsonArray{QJsonObject{{"insert", oneLine}},
                                                                  QJsonObject{{"insert", "\n"}}})
                                             .toJson(QJsonDocument::Compact)
                                      << words + words << 0;

    QJsonArray stamps;
    for (qsizetype size = 0; size < 1024 * 1024; size += 46)
        stamps.append(QJsonObject{{"insert", QJsonObject{{"timeStamp", "2024-05-06 09:15:00"}}}});
    stamps.append(QJsonObject{{"insert", "\n"}});
    QTest::addRow("1 MB of time stamps")
        << QJsonDocument(stamps).toJson(QJsonDocument::Compact)
        << QString(QChar::ObjectReplacementCharacter) + QStringLiteral("2024-05-06 09:15:00")
        << 100;

    const QString longStamp = QString(1024 * 1024, u'9');
    QTest::addRow("one stamp of 1M characters")
        << QJsonDocument(QJsonArray{QJsonObject{{"insert", QJsonObject{{"timeStamp", longStamp}}}},
                                    QJsonObject{{"insert", "\n"}}})
               .toJson(QJsonDocument::Compact)
        << QString(QChar::ObjectReplacementCharacter) + QStringLiteral("9999") << 1;
}

// However a long note is split into lines (one line of 5 MB, a line of a thousand time stamps, a
// stamp of a million characters), it goes into the preview in slices of a bounded number of
// characters, the start is shown and then "…", and the preview takes memory in proportion to
// the note, not to how its text would be drawn.
void TestNotePreview::longTextInBoundedSlices() {
    QFETCH(QByteArray, json);
    QFETCH(QString, shownStart);
    QFETCH(int, stamps);
    QTextDocument* doc =
        textArea()->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    QList<int> slices;
    connect(doc, &QTextDocument::contentsChange, this,
            [&](int, int, int added) { slices.append(added); });
    QString text = QString::fromUtf8(json);
    json.clear();
    const qint64 noteKb = text.size() * 2 / 1024;
    const qint64 before = statusKb("VmRSS");
    const bool peakKnown = resetPeakMemory();

    section()->setProperty("noteText", text);
    QTRY_VERIFY_WITH_TIMEOUT(!notes()->loading(), 60000);
    QVERIFY(section()->property("hasPreview").toBool());
    const qint64 peakGrowthKb = statusKb("VmHWM") - before;

    QVERIFY(!slices.isEmpty());
    for (int added : std::as_const(slices))
        QVERIFY2(added <= NotePreviewDocument::kSliceCharacters + 2,
                 qPrintable(QString::number(added)));
    QVERIFY(notes()->truncated());
    const QString shown = shownText();
    QVERIFY2(shown.startsWith(shownStart), qPrintable(shown.left(40)));
    QVERIFY(shown.endsWith(QStringLiteral("\n…")));
    QVERIFY(shown.size() <= NotePreviewDocument::kMaxPreviewCharacters + 4);

    // Every stamp draws the one clock.
    QSet<QString> clocks;
    int stampCount = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                clocks.insert(it.fragment().charFormat().toImageFormat().name());
                stampCount += it.fragment().length();
            }
    QVERIFY(stampCount >= stamps);
    QCOMPARE(clocks.size(), stamps > 0 ? 1 : 0);

    // The note's text is held a few times over (the property, the parsed runs, JSON while it is
    // read); what is drawn adds little.
    if (peakKnown)
        QVERIFY2(
            peakGrowthKb < 8 * noteKb + 64 * 1024,
            qPrintable(
                QStringLiteral("peak +%1 kB for a note of %2 kB").arg(peakGrowthKb).arg(noteKb)));
    qInfo("peak memory +%lld kB for a note of %lld kB", peakGrowthKb, noteKb);
}

// Opening a note sends nothing to the servers of its web images: they stay placeholders, and a
// button under the note offers them. Once asked, a few are fetched at a time, and no more than
// the cap in all; local images are drawn as before.
void TestNotePreview::webImagesWaitForTheUser() {
    QTemporaryDir dir;
    const QString file = savedChart(dir);
    QVERIFY(!file.isEmpty());
    QFile png(file);
    QVERIFY(png.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = png.readAll();
    bool answering = false;
    LoopbackServer server([&](const QByteArray&) {
        return answering ? LoopbackServer::Answer::ok(pngBytes, "image/png")
                         : LoopbackServer::Answer::hang();
    });
    QVERIFY(server.isListening());
    constexpr int kWebImages = 100;
    QJsonArray ops{QJsonObject{{"insert", QJsonObject{{"image", file}}}}};
    for (int i = 0; i < kWebImages; ++i) {
        ops.append(QJsonObject{
            {"insert", QJsonObject{{"image", server.url(QStringLiteral("p%1.png").arg(i))}}}});
        // The same address twice is one image.
        ops.append(QJsonObject{
            {"insert", QJsonObject{{"image", server.url(QStringLiteral("p%1.png").arg(i))}}}});
    }
    ops.append(QJsonObject{{"insert", "\n"}});

    QSignalSpy settled(notes(), &NotePreviewDocument::imageSettled);
    QVERIFY(setNote(QJsonDocument(ops).toJson()));
    QTRY_COMPARE(settled.count(), 1);
    QCOMPARE(settled.first().at(0).toString(), file);
    QCOMPARE(settled.first().at(1).toBool(), true);
    QTest::qWait(300);
    QCOMPARE(server.targets().size(), 0);
    QCOMPARE(notes()->webImageCount(), kWebImages);
    QQuickItem* button = item("noteWebImagesButton");
    QVERIFY(button->isVisible());
    QCOMPARE(button->property("text").toString(), QStringLiteral("Load web images (100)"));

    // Reopening the same note still asks nothing.
    QVERIFY(setNote(""));
    QVERIFY(setNote(QJsonDocument(ops).toJson()));
    QTest::qWait(200);
    QCOMPARE(server.targets().size(), 0);

    QSignalSpy web(notes(), &NotePreviewDocument::imageSettled);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(item("noteWebImagesButton")));
    QTRY_COMPARE(server.hanging(), NotePreviewDocument::kWebImagesAtOnce);
    QTest::qWait(200);
    QCOMPARE(server.targets().size(), NotePreviewDocument::kWebImagesAtOnce);
    QVERIFY(!item("noteWebImagesButton")->isVisible());

    answering = true;
    server.release();
    QTRY_COMPARE_WITH_TIMEOUT(web.count(), kWebImages, 30000);
    QCOMPARE(server.targets().size(), NotePreviewDocument::kMaxWebImages);
    int drawn = 0;
    for (const QList<QVariant>& s : std::as_const(web))
        drawn += s.at(1).toBool() ? 1 : 0;
    QCOMPARE(drawn, NotePreviewDocument::kMaxWebImages);
}

QTEST_MAIN(TestNotePreview)
#include "tst_notepreview.moc"
