// Note documents: stored Delta → text document → Delta, what the document shows, what an edit
// writes back, and text that is not a document.

#include "common/delta/DeltaCodec.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace vantora;

namespace {

// Checks the codec by sending JSON through a QTextDocument and comparing the operations that come
// out with an expected array. The helpers parse a row's JSON, make a whole round trip, or read the
// format of one character. In between, some tests look at the document's blocks and formats, and
// others change it through a QTextCursor as an editor would. The last test leaves decode aside: it
// parses once, then builds the same parsed document in one go and in steps, and requires both to
// match.
QJsonArray ops(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A slip in a row's JSON ends the whole run here; otherwise the empty array of a failed parse
    // could pass for an expected result.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", json.constData());
    // A top-level object would give an empty array without an error, so the text handed in has to
    // be an array.
    return doc.array();
}

// A decoding failure comes back as text in place of JSON, so the caller's comparison fails and
// prints the reason.
QByteArray roundTrip(const QByteArray& json) {
    QTextDocument doc;
    QString error;
    if (!DeltaCodec::decode(json, &doc, &error))
        return "decode failed: " + error.toUtf8();
    return DeltaCodec::encodeJson(&doc);
}

// Format of the character at `position`, counted from 0. QTextCursor::charFormat describes the
// character before the cursor, so the cursor is put one further: for position 0 it stands at 1.
QTextCharFormat formatAt(QTextDocument& doc, int position) {
    QTextCursor cursor(&doc);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test: it fills the rows
// for the slot of the same name, which then runs once per row and reads its columns with QFETCH.
class TestDeltaCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixturesRoundTrip_data();
    void fixturesRoundTrip();
    void elementsRoundTrip_data();
    void elementsRoundTrip();
    void elementsShown();
    void editsWriteBack_data();
    void editsWriteBack();
    void breaksAndMarks_data();
    void breaksAndMarks();
    void malformed_data();
    void malformed();
    void slicedBuild_data();
    void slicedBuild();
};

// Documents saved by a real Quill editor come back as they were.
void TestDeltaCodec::fixturesRoundTrip_data() {
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(VANTORA_TEST_DATA "/web/quill"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    // Guards against a wrong or emptied data directory, which would otherwise leave the test with
    // few rows or none and nothing to report.
    QVERIFY(files.size() >= 10);
    for (const QString& name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestDeltaCodec::fixturesRoundTrip() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    QTextDocument doc;
    QString error;
    QVERIFY2(DeltaCodec::decode(json, &doc, &error), qPrintable(error));
    const QJsonArray saved = DeltaCodec::encode(&doc);
    // Arrays are compared, not bytes, so white space in the fixture does not matter. The fixture
    // is normalized first because the same text may be split into operations in more than one way.
    QCOMPARE(saved, delta::normalized(ops(json)));

    // Loading what was saved changes nothing more.
    QTextDocument again;
    QVERIFY(DeltaCodec::decode(delta::toJson(saved), &again));
    QCOMPARE(DeltaCodec::encode(&again), saved);
}

// One small document per element a note may hold, each written back exactly.
void TestDeltaCodec::elementsRoundTrip_data() {
    // The second column is the document's plain text, so a row fails when content is lost on the
    // way in, even if the encoder would write it back.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("plainText");

    // What the editor shows and changes.
    QTest::newRow("text") << QByteArray(R"([{"insert":"价格 1680\n"}])") << "价格 1680";
    QTest::newRow("bold")
        << QByteArray(
               R"([{"insert":"a"},{"attributes":{"bold":true},"insert":"b"},{"insert":"\n"}])")
        << "ab";
    QTest::newRow("italic")
        << QByteArray(R"([{"attributes":{"italic":true},"insert":"i"},{"insert":"\n"}])") << "i";
    QTest::newRow("colour as the editor writes it")
        << QByteArray(R"([{"attributes":{"color":"#F44336"},"insert":"红"},{"insert":"\n"}])")
        << "红";
    QTest::newRow("colour in lower case")
        << QByteArray(R"([{"attributes":{"color":"#4caf50"},"insert":"绿"},{"insert":"\n"}])")
        << "绿";
    // The raw string needs the delimiter j: the colour's closing parenthesis is followed by a
    // quote, which would end a plain R"( literal in the middle of the JSON.
    QTest::newRow("colour not drawable")
        << QByteArray(R"j([{"attributes":{"color":"rgb(1, 2, 3)"},"insert":"x"},{"insert":"\n"}])j")
        << "x";
    QTest::newRow("web link")
        << QByteArray(
               R"([{"attributes":{"link":"https://example.com/a?b=1"},"insert":"站"},{"insert":"\n"}])")
        << "站";
    QTest::newRow("stock link")
        << QByteArray(
               R"([{"attributes":{"link":"vantora://stock/sh600519"},"insert":"茅台"},{"insert":"\n"}])")
        << "茅台";
    // An embed takes up exactly one character of the document, the object replacement character,
    // whatever its value is.
    QTest::newRow("image") << QByteArray(R"([{"insert":{"image":"/tmp/a.png"}},{"insert":"\n"}])")
                           << QString(QChar::ObjectReplacementCharacter);
    // Adjacent characters with equal formats can be read back from a QTextDocument as one fragment
    // of length 2. The encoder still has to write two operations for it.
    QTest::newRow("two equal images side by side")
        << QByteArray(
               R"([{"insert":{"image":"assets/x.png"}},{"insert":{"image":"assets/x.png"}},{"insert":"\n"}])")
        << QString(2, QChar::ObjectReplacementCharacter);
    QTest::newRow("video")
        << QByteArray(R"([{"insert":{"video":"https://example.com/v.mp4"}},{"insert":"\n"}])")
        << QString(QChar::ObjectReplacementCharacter);
    // The stamp counts as one character here too; its time is kept in the format and does not
    // appear in the plain text.
    QTest::newRow("time stamp")
        << QByteArray(R"([{"insert":{"timeStamp":"2024-05-06 09:15:00"}},{"insert":" 开盘\n"}])")
        << QString(QChar::ObjectReplacementCharacter) + " 开盘";

    // What nothing in the app shows or changes, kept all the same.
    QTest::newRow("header")
        << QByteArray(R"([{"insert":"标题"},{"attributes":{"header":2},"insert":"\n"}])") << "标题";
    // Delta puts a line's attributes on the line break that ends it, so the letters carry none.
    // The third line has a second attribute, an indent of 2, beside its list kind.
    QTest::newRow("lists of every kind")
        << QByteArray(
               R"([{"insert":"a"},{"attributes":{"list":"bullet"},"insert":"\n"},{"insert":"b"},{"attributes":{"list":"ordered"},"insert":"\n"},{"insert":"c"},{"attributes":{"indent":2,"list":"ordered"},"insert":"\n"},{"insert":"d"},{"attributes":{"list":"checked"},"insert":"\n"},{"insert":"e"},{"attributes":{"list":"unchecked"},"insert":"\n"}])")
        << "a\nb\nc\nd\ne";
    QTest::newRow("underline, strike")
        << QByteArray(
               R"([{"attributes":{"underline":true},"insert":"u"},{"attributes":{"strike":true},"insert":"s"},{"insert":"\n"}])")
        << "us";
    QTest::newRow("background, script, inline code")
        << QByteArray(
               R"([{"attributes":{"background":"#ffeb3b"},"insert":"h"},{"attributes":{"script":"sub"},"insert":"2"},{"attributes":{"code":true},"insert":"pe"},{"insert":"\n"}])")
        << "h2pe";
    QTest::newRow("alignment")
        << QByteArray(
               R"([{"insert":"c"},{"attributes":{"align":"center"},"insert":"\n"},{"insert":"r"},{"attributes":{"align":"right"},"insert":"\n"}])")
        << "c\nr";
    QTest::newRow("code block, blockquote")
        << QByteArray(
               R"([{"insert":"x = 1"},{"attributes":{"code-block":"plain"},"insert":"\n"},{"insert":"引"},{"attributes":{"blockquote":true},"insert":"\n"}])")
        << "x = 1\n引";
    QTest::newRow("indent and direction")
        << QByteArray(
               R"([{"insert":"x"},{"attributes":{"indent":3,"direction":"rtl"},"insert":"\n"}])")
        << "x";
    // Known names come with unusual values here (bold is the text "yes", list is "star") beside a
    // name whose value is a nested object. The comparison requires the stored values back, not
    // corrected ones.
    QTest::newRow("unknown attributes and values")
        << QByteArray(
               R"([{"attributes":{"font":"serif","size":"large","bold":"yes","mention":{"id":7}},"insert":"m"},{"attributes":{"header":9,"list":"star"},"insert":"\n"}])")
        << "m";
    QTest::newRow("unknown embed with attributes")
        << QByteArray(
               R"([{"attributes":{"width":"300","link":"https://e.com"},"insert":{"formula":"e=mc^2"}},{"insert":"\n"}])")
        << QString(QChar::ObjectReplacementCharacter);
    // The bold attribute covers the two line breaks as well as the letters, so it has to survive
    // on characters that become block boundaries in the document.
    QTest::newRow("inline attributes on a line break")
        << QByteArray(R"([{"attributes":{"bold":true},"insert":"a\nb\n"}])") << "a\nb";
    QTest::newRow("text after the last line break")
        << QByteArray(R"([{"insert":"a\nb"}])") << "a\nb";
    QTest::newRow("empty document") << QByteArray("[]") << "";
}

void TestDeltaCodec::elementsRoundTrip() {
    QFETCH(QByteArray, json);
    QFETCH(QString, plainText);
    QTextDocument doc;
    QVERIFY(DeltaCodec::decode(json, &doc));
    // toPlainText puts a line break between blocks but none after the last, so the expected texts
    // lack the final break that the JSON has.
    QCOMPARE(doc.toPlainText(), plainText);

    // Quill's form: a document ends with a line break.
    QJsonArray expected = delta::normalized(ops(json));
    const QJsonObject last = expected.isEmpty() ? QJsonObject() : expected.last().toObject();
    // An embed or a missing operation reads as an empty string here and so gets a break too: the
    // empty document [] is expected back as a single "\n". A last break that carries attributes
    // already ends the document and is left alone.
    if (!last.value("insert").toString().endsWith(u'\n'))
        expected = delta::normalized(QJsonArray(expected) << QJsonObject{{"insert", "\n"}});
    QCOMPARE(DeltaCodec::encode(&doc), expected);
}

// The document draws what it can: formats, lists, headers, embeds.
void TestDeltaCodec::elementsShown() {
    QTextDocument doc;
    QVERIFY(DeltaCodec::decode(
        R"([{"attributes":{"bold":true,"italic":true,"color":"#f44336"},"insert":"B"},)"
        R"({"attributes":{"link":"vantora://stock/sh600519"},"insert":"L"},)"
        R"({"insert":{"timeStamp":"9:15"}},{"attributes":{"header":1},"insert":"\n"},)"
        R"({"insert":"one"},{"attributes":{"list":"ordered"},"insert":"\n"},)"
        R"({"insert":"two"},{"attributes":{"list":"ordered"},"insert":"\n"},)"
        R"({"insert":"c"},{"attributes":{"align":"center"},"insert":"\n"}])",
        &doc));
    // The first line holds three characters: B at 0, L at 1 and the time stamp at 2. The header is
    // on the break after them, so it shows up in the block's format and not in theirs.
    const QTextCharFormat bold = formatAt(doc, 0);
    QCOMPARE(bold.fontWeight(), int(QFont::Bold));
    QVERIFY(bold.fontItalic());
    QCOMPARE(bold.foreground().color(), QColor(0xf4, 0x43, 0x36));
    const QTextCharFormat link = formatAt(doc, 1);
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), "vantora://stock/sh600519");
    QCOMPARE(doc.firstBlock().blockFormat().headingLevel(), 1);

    const std::optional<DeltaEmbed> stamp = DeltaCodec::embedOf(formatAt(doc, 2));
    QVERIFY(stamp);
    QCOMPARE(stamp->key, "timeStamp");
    QCOMPARE(stamp->value.toString(), "9:15");
    // A letter with several formats of its own must not be taken for an embed.
    QVERIFY(!DeltaCodec::embedOf(formatAt(doc, 0)));

    const QTextBlock one = doc.findBlockByNumber(1);
    const QTextBlock two = doc.findBlockByNumber(2);
    QVERIFY(one.textList());
    // Consecutive items have to share one QTextList, or the numbering would start again at each
    // line. itemNumber counts from 0, so 1 below means the second item.
    QCOMPARE(one.textList(), two.textList());
    QCOMPARE(one.textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(two.textList()->itemNumber(two), 1);
    // The mask drops the vertical flags, which may be set beside the horizontal one.
    QCOMPARE(doc.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

// What the editor changes is written back; what it does not touch stays as stored.
void TestDeltaCodec::editsWriteBack_data() {
    QTest::addColumn<QByteArray>("json");
    // The edit is a small command: "color <colour> <from> <to>", "nocolor <from> <to>", "bold
    // <from> <to>", "link <address> <from> <to>" or "type <text> <position>". It is split at
    // single spaces, so no argument may contain one.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("expected");

    // A colour set by an edit is written in upper case, while a stored lower-case colour has to
    // round-trip as it was. The codec therefore has to tell a changed colour from an untouched
    // one.
    QTest::newRow("colour chosen: upper case")
        << QByteArray(R"([{"insert":"ab\n"}])") << "color #4caf50 0 1"
        << QByteArray(R"([{"attributes":{"color":"#4CAF50"},"insert":"a"},{"insert":"b\n"}])");
    QTest::newRow("colour removed, other attributes kept")
        << QByteArray(
               R"([{"attributes":{"color":"#f44336","underline":true,"font":"serif"},"insert":"ab"},{"insert":"\n"}])")
        << "nocolor 0 2"
        << QByteArray(
               R"([{"attributes":{"underline":true,"font":"serif"},"insert":"ab"},{"insert":"\n"}])");
    // Only the second letter is selected, so one run becomes two, and both must keep the
    // background.
    QTest::newRow("bold added over a background")
        << QByteArray(R"([{"attributes":{"background":"#ffeb3b"},"insert":"ab"},{"insert":"\n"}])")
        << "bold 1 2"
        << QByteArray(
               R"([{"attributes":{"background":"#ffeb3b"},"insert":"a"},{"attributes":{"background":"#ffeb3b","bold":true},"insert":"b"},{"insert":"\n"}])");
    QTest::newRow("link replaced")
        << QByteArray(R"([{"attributes":{"link":"https://a.com"},"insert":"ab"},{"insert":"\n"}])")
        << "link vantora://stock/sz000001 0 2"
        << QByteArray(
               R"([{"attributes":{"link":"vantora://stock/sz000001"},"insert":"ab"},{"insert":"\n"}])");
    QTest::newRow("typing in a header line keeps the line")
        << QByteArray(
               R"([{"insert":"ab"},{"attributes":{"header":1,"align":"center"},"insert":"\n"}])")
        << "type X 1"
        << QByteArray(
               R"([{"insert":"aXb"},{"attributes":{"header":1,"align":"center"},"insert":"\n"}])");
    QTest::newRow("typing after an image is plain text")
        << QByteArray(R"([{"insert":{"image":"/tmp/a.png"}},{"insert":"\n"}])") << "type X 1"
        << QByteArray(R"([{"insert":{"image":"/tmp/a.png"}},{"insert":"X\n"}])");
}

void TestDeltaCodec::editsWriteBack() {
    QFETCH(QByteArray, json);
    QFETCH(QString, edit);
    QFETCH(QByteArray, expected);
    QTextDocument doc;
    QVERIFY(DeltaCodec::decode(json, &doc));
    const QStringList words = edit.split(u' ');
    QTextCursor cursor(&doc);
    // The first call moves anchor and position together, the second moves only the position. The
    // selection is [from, to): 0 1 selects just the first character.
    const auto select = [&](int from, int to) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    };
    // Holds only the properties a command sets, so that merging it leaves the selection's other
    // properties, stored attributes included, as they are.
    QTextCharFormat change;
    if (words[0] == u"color") {
        change.setForeground(QColor(words[1]));
        select(words[2].toInt(), words[3].toInt());
        cursor.mergeCharFormat(change);
    } else if (words[0] == u"nocolor") {
        select(words[1].toInt(), words[2].toInt());
        // Merging cannot take a property away, so the format is read, cleared and set whole. With
        // a selection, charFormat gives the format before the cursor's position, and setCharFormat
        // puts that on the full range, so the range should have a single format, as "ab" has.
        QTextCharFormat f = cursor.charFormat();
        f.clearForeground();
        cursor.setCharFormat(f);
    } else if (words[0] == u"bold") {
        change.setFontWeight(QFont::Bold);
        select(words[1].toInt(), words[2].toInt());
        cursor.mergeCharFormat(change);
    } else if (words[0] == u"link") {
        change.setAnchor(true);
        change.setAnchorHref(words[1]);
        select(words[2].toInt(), words[3].toInt());
        cursor.mergeCharFormat(change);
    } else if (words[0] == u"type") {
        cursor.setPosition(words[2].toInt());
        // The editor types with the format of the text before the cursor, less an embed's.
        QTextCharFormat f = cursor.charFormat();
        // An embed is recognised by its character format. Text typed with that format could be
        // encoded as another image and not as the letter X.
        if (DeltaCodec::embedOf(f))
            f = QTextCharFormat();
        cursor.insertText(words[1], f);
    }
    // The expected operations are not normalized here, so a row has to spell them exactly as the
    // encoder splits them.
    QCOMPARE(DeltaCodec::encode(&doc), ops(expected));
}

// Characters a text document would read as structure keep the document's lines as Quill has them.
void TestDeltaCodec::breaksAndMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("saved");
    QTest::newRow("CR LF") << "a\r\nb\n"
                           << "a\nb\n";
    QTest::newRow("lone CR") << "a\rb\n"
                             << "a\nb\n";
    // U+2029 is what QTextDocument itself uses between blocks, so it ends a line like "\n". The
    // line separator in the next row, U+2028, breaks a line only visually and stays within the
    // block.
    QTest::newRow("paragraph separator") << QString("a") + QChar::ParagraphSeparator + "b\n"
                                         << "a\nb\n";
    QTest::newRow("line separator stays in the line")
        << QString("a") + QChar::LineSeparator + "b\n"
        << QString("a") + QChar::LineSeparator + "b\n";
    // QTextDocument keeps U+FDD0 and U+FDD1 for the start and end of frames. Each becomes one
    // U+FFFD, so the line keeps its length.
    QTest::newRow("frame marks") << QString("a") + QChar(0xFDD0) + QChar(0xFDD1) + "\n"
                                 << QString("a") + QChar::ReplacementCharacter +
                                        QChar::ReplacementCharacter + "\n";
    // The same character stands for embeds, but here it has no embed format, so it must be saved
    // as text and not as an object.
    QTest::newRow("object character typed as text")
        << QString("x") + QChar::ObjectReplacementCharacter + "\n"
        << QString("x") + QChar::ObjectReplacementCharacter + "\n";
}

void TestDeltaCodec::breaksAndMarks() {
    QFETCH(QString, text);
    QFETCH(QString, saved);
    const QByteArray json = delta::toJson(QJsonArray{QJsonObject{{"insert", text}}});
    QCOMPARE(roundTrip(json), delta::toJson(QJsonArray{QJsonObject{{"insert", saved}}}));
}

// Text that is not a Delta document is refused with a reason; the document keeps what it had.
void TestDeltaCodec::malformed_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty text") << QByteArray("");
    QTest::newRow("not JSON") << QByteArray("这不是 JSON");
    QTest::newRow("cut short") << QByteArray(R"([{"insert":"a)");
    // The array wrapped in an object with an "ops" key is refused too: a stored note is the bare
    // array.
    QTest::newRow("an object") << QByteArray(R"({"ops":[{"insert":"a\n"}]})");
    QTest::newRow("a number") << QByteArray("42");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("operation not an object") << QByteArray(R"(["a\n"])");
    QTest::newRow("insert a number") << QByteArray(R"([{"insert":7}])");
    QTest::newRow("insert null") << QByteArray(R"([{"insert":null}])");
    QTest::newRow("insert missing") << QByteArray(R"([{"attributes":{"bold":true}}])");
    QTest::newRow("insert an empty embed") << QByteArray(R"([{"insert":{}}])");
    QTest::newRow("insert an array") << QByteArray(R"([{"insert":["a"]}])");
    // The insert is valid in this row and the next, so the refusal has to come from the type of
    // the attributes.
    QTest::newRow("attributes an array") << QByteArray(R"([{"insert":"a","attributes":["bold"]}])");
    QTest::newRow("attributes a text") << QByteArray(R"([{"insert":"a","attributes":"bold"}])");
    QTest::newRow("a change, not a document") << QByteArray(R"([{"retain":3},{"delete":1}])");
}

void TestDeltaCodec::malformed() {
    QFETCH(QByteArray, json);
    QTextDocument doc;
    // Text is put in first so that a decoder which clears or partly fills the document before it
    // finds the error is caught by the last comparison.
    doc.setPlainText(QStringLiteral("before"));
    QString error;
    QVERIFY(!DeltaCodec::decode(json, &doc, &error));
    QVERIFY(error.startsWith(QStringLiteral("cannot decode")));
    QCOMPARE(doc.toPlainText(), QStringLiteral("before"));
}

// A document built a few characters at a time comes out as one built at once, however long its
// lines: text is cut inside a line (never inside a surrogate pair) and goes on in the same format,
// links included, and no step puts in more than it was given.
void TestDeltaCodec::slicedBuild_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("budget");
    const QDir dir(QStringLiteral(VANTORA_TEST_DATA "/web/quill"));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        for (int budget : {1, 5})
            QTest::addRow("%s by %d", qPrintable(name), budget) << json << budget;
    }
    QJsonArray long_;
    for (int i = 0; i < 40; ++i) {
        // The forty rounds contain no line break and so form one line of 1030 UTF-16 units: 9 for
        // this text, 11 or 12 for the link, 1 for the image and 4 for "bold". Each emoji is a
        // surrogate pair, which gives small budgets many places where a cut is not allowed.
        long_.append(QJsonObject{{"insert", QStringLiteral("茅台😀放量上涨 ")}});
        long_.append(QJsonObject{
            {"insert", QStringLiteral("link %1 😀😀").arg(i)},
            {"attributes", QJsonObject{{"link", QStringLiteral("vantora://stock/sh600519")}}}});
        long_.append(QJsonObject{{"insert", QJsonObject{{"image", "assets/a.png"}}}});
        long_.append(QJsonObject{{"insert", "bold"}, {"attributes", QJsonObject{{"bold", true}}}});
    }
    long_.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"header", 2}}}});
    long_.append(QJsonObject{{"insert", QString(500, u'x')}});
    long_.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}});
    long_.append(QJsonObject{{"insert", QString(300, u'y')}});
    long_.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}});
    const QByteArray longJson = QJsonDocument(long_).toJson(QJsonDocument::Compact);
    // Even the largest budget is smaller than the first line, so each of these rows has to cut
    // inside a line at least once.
    for (int budget : {1, 2, 7, 64, 1000})
        QTest::addRow("long lines by %d", budget) << longJson << budget;
}

void TestDeltaCodec::slicedBuild() {
    QFETCH(QByteArray, json);
    QFETCH(int, budget);
    const DeltaParse parsed = delta::parse(json);
    QVERIFY(parsed.ok);
    QTextDocument whole;
    DeltaCodec::build(parsed.document, &whole);

    QTextDocument sliced;
    DeltaBuilder builder(parsed.document, &sliced);
    int steps = 0;
    bool done = false;
    while (!done) {
        // An empty QTextDocument already counts one character, its final paragraph separator, so
        // the first step is measured from 1.
        const int before = steps == 0 ? 1 : sliced.characterCount();
        const qsizetype addedBefore = builder.added();
        done = builder.step(budget);
        ++steps;
        // The extra unit allows for a surrogate pair that must stay whole: with a budget of 1, an
        // emoji still needs two units.
        QVERIFY2(builder.added() - addedBefore <= budget + 1, qPrintable(QString::number(steps)));
        // The block of a line whose break the step before counted comes in with this one.
        QVERIFY2(sliced.characterCount() - before <= budget + 2,
                 qPrintable(QString::number(steps)));
        // Stops a builder that makes no progress from looping for ever, and limits the steps to
        // about one per character.
        QVERIFY(steps <= whole.characterCount() + 1);
    }
    QCOMPARE(sliced.toPlainText(), whole.toPlainText());
    // Equal plain text says nothing about formats; encoding both documents also compares
    // attributes, links and embeds.
    QCOMPARE(DeltaCodec::encode(&sliced), DeltaCodec::encode(&whole));
    QCOMPARE(sliced.blockCount(), whole.blockCount());
    const bool hasText = whole.characterCount() > 2;
    // Makes sure the work really was split, where the budget is small enough to demand it. The
    // long document counts 1833 characters, half of which is 916, so the budgets up to 64 are
    // checked and 1000 is not. An empty document counts 1 and a single letter 2, hence the test
    // for more than 2 above.
    if (hasText && budget < whole.characterCount() / 2)
        QVERIFY(steps > 2);
}

// The Q_OBJECT class is defined in this source and not in a header, so the code moc generates for
// it has to be included after the class.
QTEST_MAIN(TestDeltaCodec)
#include "tst_deltacodec.moc"
