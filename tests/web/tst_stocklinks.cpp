// Stock links inside notes: finding mentions, wrapping Delta documents, reading links back.

#include "common/web/StockLinkUtils.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace vantora;

using Stocks = QList<StockRef>;
using Segments = QList<StockTextSegment>;

namespace {

// Segment fields are filled in the order text, isStock, code, so a plain segment leaves its code
// empty.
StockTextSegment plain(const QString& text) {
    return {text, false, {}};
}
// The text is what the note says and the code is what the stock list says, so the two may differ
// in letter case: a note with "SH600519" expects that text with code "sh600519".
StockTextSegment stock(const QString& text, const QString& code) {
    return {text, true, code};
}

// The root must be an array. Malformed JSON raises no error here but yields an empty array, so a
// typo in a literal shows up as missing operations.
QJsonArray parseOps(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// The matching rules written out the slow, obvious way: one search per name and per code.
Segments referenceSplit(const QString& text, const Stocks& input) {
    if (input.isEmpty())
        return {plain(text)};
    // Duplicates are judged by lower-cased code, and a later duplicate is dropped whole. With
    // sh600519/甲 followed by SH600519/乙, the name 乙 is never searched for and stays plain.
    Stocks stocks;
    QSet<QString> seen;
    for (const StockRef& s : input)
        if (!seen.contains(s.code.toLower())) {
            seen.insert(s.code.toLower());
            stocks.append(s);
        }

    // A range in UTF-16 units, with end one past the last unit. Ranges recorded for names may
    // overlap each other until the final pass picks between them.
    struct Mention {
        qsizetype start, end;
        QString code;
    };
    QList<Mention> mentions;
    // Ranges that merely touch do not overlap. In "买入示例股份600519" the name takes 2 to 6 and the
    // digits 6 to 12; since 6 < 6 is false, both are kept.
    auto overlaps = [&](qsizetype s, qsizetype e) {
        return std::any_of(mentions.begin(), mentions.end(),
                           [&](const Mention& m) { return s < m.end && m.start < e; });
    };

    // Names are recorded longest first, and equal lengths keep list order. Together with the
    // stable sort by start further down, this settles ties at one position: 示例股份 beats 示例, and of
    // two stocks with the same name the earlier one wins.
    Stocks byName = stocks;
    std::stable_sort(byName.begin(), byName.end(), [](const StockRef& a, const StockRef& b) {
        return a.name.size() > b.name.size();
    });
    for (const StockRef& s : byName) {
        // An empty needle matches everywhere and would advance the search by zero, so the loop
        // below would never end. Empty codes are skipped for the same reason.
        if (s.name.isEmpty())
            continue;
        // Each search resumes after its own previous hit, even if that hit loses later. With names
        // "ba" and "aa" in "baaa", "aa" is found at 1 and the next search starts at 3. The hit at
        // 1 then loses to "ba" at 0, and the last two letters stay plain. A matcher that restarted
        // at 2 would give a different answer.
        for (qsizetype at = text.indexOf(s.name, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(s.name, at + s.name.size(), Qt::CaseInsensitive))
            mentions.append({at, at + s.name.size(), s.code});
    }
    // Codes come after all the names and are recorded only where nothing recorded so far overlaps,
    // so a name blocks a code even if that name is itself discarded in the final pass. Stocks go
    // in list order, full code then bare code. With sz600000 before sh600000, the text "sh600000"
    // therefore gives plain "sh" and a link to sz600000, because the first stock's bare code
    // already holds 2 to 8.
    for (const StockRef& s : stocks) {
        if (s.code.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(s.code, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(s.code, at + s.code.size(), Qt::CaseInsensitive))
            if (!overlaps(at, at + s.code.size()))
                mentions.append({at, at + s.code.size(), s.code});
        // The bare code is upper-cased and loses its first two characters only if both are ASCII
        // letters: sh600519 gives 600519, while a code such as "600519" stays whole. The search
        // for it is case-sensitive, so "abcdef" does not match usABCDEF but "ABCDEF" does.
        QString bare = s.code.toUpper();
        if (bare.size() >= 2 && bare[0] >= u'A' && bare[0] <= u'Z' && bare[1] >= u'A' &&
            bare[1] <= u'Z')
            bare = bare.mid(2);
        // Short bare codes would hit ordinary words and numbers. AAPL has four characters and
        // links only as usAAPL, while 00700 has five and just qualifies.
        if (bare.size() < 5)
            continue;
        // Positions outside the text count as no digit, so a bare code may stand at either end of
        // the text. Only 0 to 9 block a match; a letter next to the code does not.
        auto digit = [&](qsizetype i) {
            return i >= 0 && i < text.size() && text[i] >= u'0' && text[i] <= u'9';
        };
        for (qsizetype at = text.indexOf(bare, 0); at >= 0;
             at = text.indexOf(bare, at + bare.size())) {
            const qsizetype end = at + bare.size();
            if (!digit(at - 1) && !digit(end) && !overlaps(at, end))
                mentions.append({at, end, s.code});
        }
    }

    // Stability matters for equal starts, which arise only between names because codes are never
    // recorded over another mention. The order of recording, longest name first, then decides.
    std::stable_sort(mentions.begin(), mentions.end(),
                     [](const Mention& a, const Mention& b) { return a.start < b.start; });
    Segments out;
    qsizetype cut = 0;
    for (const Mention& m : mentions) {
        // A mention that starts inside one already written is dropped whole, not shortened. Its
        // remaining characters fall into the next plain piece.
        if (m.start < cut)
            continue;
        if (m.start > cut)
            out.append(plain(text.mid(cut, m.start - cut)));
        out.append(stock(text.mid(m.start, m.end - m.start), m.code));
        cut = m.end;
    }
    // The second condition keeps the result from being empty: empty text gives one plain segment
    // with empty text.
    if (cut < text.size() || out.isEmpty())
        out.append(plain(text.mid(cut)));
    return out;
}

// Both sides are compared as strings so that a failing row prints where the segments split, for
// example '买入' [示例股份→sh600519]. Text and code go into one arg() call, so a "%2" inside the text is
// not taken for a placeholder.
QString describe(const Segments& segments) {
    QStringList parts;
    for (const StockTextSegment& s : segments)
        parts << (s.isStock ? QStringLiteral("[%1→%2]").arg(s.text, s.code)
                            : QStringLiteral("'%1'").arg(s.text));
    return parts.join(u' ');
}

// One attribute map per UTF-16 unit of text, and the embeds in order: what a document shows.
struct Flattened {
    QString text;
    // Has the same length as text, which lets callers index both with one position.
    QList<QJsonObject> attrs;
    QJsonArray embeds;
};

// Spreading attributes over single units makes documents comparable even when their text is cut
// into operations at different places. An item whose insert is not a string, including a bare
// number or string in the array, is kept whole as an embed, so its attributes are compared too.
Flattened flatten(const QJsonArray& ops) {
    Flattened f;
    for (const QJsonValue& op : ops) {
        const QJsonValue insert = op.toObject().value(QStringLiteral("insert"));
        if (!insert.isString()) {
            f.embeds.append(op);
            continue;
        }
        const QJsonObject attrs = op.toObject().value(QStringLiteral("attributes")).toObject();
        f.text += insert.toString();
        for (qsizetype i = 0; i < insert.toString().size(); ++i)
            f.attrs.append(attrs);
    }
    return f;
}

// Each entry is code first, then name. List order decides between stocks that match equally well.
const Stocks kStocks = {
    {QStringLiteral("sh600519"), QStringLiteral("贵州茅台")},
    {QStringLiteral("sh600036"), QStringLiteral("招商银行")},
    {QStringLiteral("sz000001"), QStringLiteral("平安银行")},
    {QStringLiteral("usAAPL"), QStringLiteral("Apple")},
    {QStringLiteral("hk00700"), QStringLiteral("腾讯控股")},
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to build its rows, so the two names must stay in step. The class has to remain outside the
// Q_MOC_RUN guard below, since moc must see it to register the slots.
class TestStockLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsMentions_data();
    void splitsMentions();
    void matchesPlainSearchOnRandomInput();
    void wrapsDelta_data();
    void wrapsDelta();
    void wrapsRealNotesKeepingEverythingElse_data();
    void wrapsRealNotesKeepingEverythingElse();
    void parsesCodeFromLink_data();
    void parsesCodeFromLink();
    void acceptsStoredRecords();
};

// moc's preprocessor does not follow raw strings spread over lines.
#ifndef Q_MOC_RUN

void TestStockLinks::splitsMentions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Stocks>("stocks");
    QTest::addColumn<Segments>("expected");

    const StockRef maotai{QStringLiteral("sh600519"), QStringLiteral("示例股份")};

    QTest::addRow("name and bare digits both link")
        << QStringLiteral("买入示例股份600519") << Stocks{maotai}
        << Segments{plain("买入"), stock("示例股份", "sh600519"), stock("600519", "sh600519")};
    // The digits 600519 occur at index 3, but the 1 before them and the 0 after them each rule the
    // match out.
    QTest::addRow("digits inside a longer number stay plain")
        << QStringLiteral("编号16005190") << Stocks{maotai} << Segments{plain("编号16005190")};
    // The digit check applies to bare codes only. In "1sh6005192" the full code links although
    // digits touch it on both sides.
    QTest::addRow("full code in any case, before or after digits")
        << QStringLiteral("SH600519和1sh6005192") << Stocks{maotai}
        << Segments{stock("SH600519", "sh600519"), plain("和1"), stock("sh600519", "sh600519"),
                    plain("2")};
    QTest::addRow("name in another letter case")
        << QStringLiteral("I like Apple.") << Stocks{{QStringLiteral("usAAPL"), "APPLE"}}
        << Segments{plain("I like "), stock("Apple", "usAAPL"), plain(".")};
    QTest::addRow("short bare US code only as full code")
        << QStringLiteral("AAPL vs usaapl") << Stocks{{QStringLiteral("usAAPL"), "苹果"}}
        << Segments{plain("AAPL vs "), stock("usaapl", "usAAPL")};
    QTest::addRow("Hong Kong bare code")
        << QStringLiteral("腾讯00700，HK00700") << Stocks{{QStringLiteral("hk00700"), "腾讯"}}
        << Segments{stock("腾讯", "hk00700"), stock("00700", "hk00700"), plain("，"),
                    stock("HK00700", "hk00700")};
    QTest::addRow("bare code keeps its case")
        << QStringLiteral("abcdef ABCDEF") << Stocks{{QStringLiteral("usABCDEF"), ""}}
        << Segments{plain("abcdef "), stock("ABCDEF", "usABCDEF")};
    QTest::addRow("longer name wins at the same start")
        << QStringLiteral("示例股份")
        << Stocks{{QStringLiteral("sz000002"), "示例"}, {QStringLiteral("sh600519"), "示例股份"}}
        << Segments{stock("示例股份", "sh600519")};
    QTest::addRow("same name: first stock wins")
        << QStringLiteral("示例")
        << Stocks{{QStringLiteral("sz000002"), "示例"}, {QStringLiteral("sh600000"), "示例"}}
        << Segments{stock("示例", "sz000002")};
    // 股份有限 is recorded first at 2 to 6 because it is longer, then 示例股 at 0 to 3. Sorted by start,
    // 示例股 is written and moves the cut to 3, so the mention starting at 2 is dropped.
    QTest::addRow("earlier start wins over a longer overlapping name")
        << QStringLiteral("示例股份有限")
        << Stocks{{QStringLiteral("sz000002"), "示例股"}, {QStringLiteral("sh600519"), "股份有限"}}
        << Segments{stock("示例股", "sz000002"), plain("份有限")};
    // The name covers 0 to 4 and the bare code 600519 would cover 2 to 8, so the code is rejected
    // and 0519 is left as plain text.
    QTest::addRow("a code overlapping a name is not recorded")
        << QStringLiteral("股份600519")
        << Stocks{{QStringLiteral("sz000002"), "股份60"}, {QStringLiteral("sh600519"), ""}}
        << Segments{stock("股份60", "sz000002"), plain("0519")};
    // The full code matches at 3 to 10. The bare code ABXAB occurs at 0 to 5 and at 5 to 10, both
    // overlapping it. Were the bare code recorded first, those two hits would win and the full
    // code would be lost.
    QTest::addRow("a stock's full code is recorded before its bare code")
        << QStringLiteral("ABXABABXAB") << Stocks{{QStringLiteral("ababxab"), ""}}
        << Segments{plain("ABX"), stock("ABABXAB", "ababxab")};
    QTest::addRow("repeated code: first stock wins, case ignored")
        << QStringLiteral("甲 乙")
        << Stocks{{QStringLiteral("sh600519"), "甲"}, {QStringLiteral("SH600519"), "乙"}}
        << Segments{stock("甲", "sh600519"), plain(" 乙")};
    QTest::addRow("same bare code of two markets: first stock wins")
        << QStringLiteral("600000")
        << Stocks{{QStringLiteral("sz600000"), ""}, {QStringLiteral("sh600000"), ""}}
        << Segments{stock("600000", "sz600000")};
    // The emoji takes two UTF-16 units, so the name starts at 2. Counting characters instead of
    // units would cut the text in the wrong place.
    QTest::addRow("offsets after a character beyond the BMP")
        << QStringLiteral("📈示例股份📈") << Stocks{maotai}
        << Segments{plain("📈"), stock("示例股份", "sh600519"), plain("📈")};
    QTest::addRow("no stocks") << QStringLiteral("示例股份") << Stocks{}
                               << Segments{plain("示例股份")};
    QTest::addRow("empty text") << QString() << Stocks{maotai} << Segments{plain("")};
    QTest::addRow("empty name and code never match")
        << QStringLiteral("abc") << Stocks{{QString(), QString()}} << Segments{plain("abc")};
}

void TestStockLinks::splitsMentions() {
    QFETCH(QString, text);
    QFETCH(Stocks, stocks);
    QFETCH(Segments, expected);
    const Segments got = StockLinkUtils::_splitTextWithStocks(text, stocks);
    QCOMPARE(describe(got), describe(expected));
    // The reference must meet the same hand-written rows, because the random test below relies on
    // it as the judge.
    QCOMPARE(describe(referenceSplit(text, stocks)), describe(expected));
}

// Random texts and stock lists drawn from a small alphabet, so names, codes and digits collide
// often. The fast matcher must agree with the plain searches on every one.
void TestStockLinks::matchesPlainSearchOnRandomInput() {
    // The fixed seed makes repeated runs of one build replay the same rounds, so a reported
    // failure can be reproduced.
    QRandomGenerator rng(20261215);
    // A wide alphabet exercises case and CJK; the narrow ones make names repeat and overlap.
    const QStringList textAlphabets = {QStringLiteral("aAbB示例股0156 é É"), QStringLiteral("aA01"),
                                       QStringLiteral("01")};
    const QStringList codeAlphabets = {QStringLiteral("0156abAB"), QStringLiteral("01aA")};
    const QStringList prefixes = {"sh", "SH", "sz", "hk", "us", "", "b"};
    // Picks single UTF-16 units, so the alphabets must hold no surrogate pairs; the emoji is
    // inserted separately further down. Both length limits are inclusive.
    auto pick = [&](const QString& from, int minLen, int maxLen) {
        QString s;
        const int len = minLen + int(rng.bounded(maxLen - minLen + 1));
        for (int i = 0; i < len; ++i)
            s += from[rng.bounded(int(from.size()))];
        return s;
    };
    // Every 500th round is large: hundreds of names sharing prefixes and suffixes stress the
    // automaton's fall-back links the way a real stock list does.
    const QString largeChars = QStringLiteral("示例股份有限公司银行科技aA0156");
    for (int round = 0; round < 6000; ++round) {
        // Rounds 499, 999 and so on up to 5999 are large, twelve in total. In the other rounds the
        // three text and two code alphabets meet in all six combinations, since the two cycle
        // lengths share no factor.
        const bool large = round % 500 == 499;
        const QString textChars = large ? largeChars : textAlphabets[round % textAlphabets.size()];
        const QString codeChars = codeAlphabets[round % codeAlphabets.size()];
        Stocks stocks;
        const int count = large ? 400 : int(rng.bounded(7));
        for (int i = 0; i < count; ++i)
            stocks.append({prefixes[rng.bounded(int(prefixes.size()))] + pick(codeChars, 2, 7),
                           pick(textChars, large ? 1 : 0, 4)});
        // The text shares its alphabet with the names, so names turn up by chance. Codes rarely
        // would, which is why they are inserted afterwards, sometimes without their first two
        // characters. An inserted code may land between the two halves of the emoji.
        QString text = pick(textChars, 0, large ? 4000 : 50);
        if (rng.bounded(2) == 0)
            text.insert(rng.bounded(int(text.size()) + 1), QStringLiteral("😀"));
        for (const StockRef& s : stocks) // make code hits likely
            if (rng.bounded(large ? 4 : 2) == 0)
                text.insert(rng.bounded(int(text.size()) + 1),
                            rng.bounded(2) ? s.code : s.code.mid(2));

        const Segments got = StockLinkUtils::_splitTextWithStocks(text, stocks);
        const Segments want = referenceSplit(text, stocks);
        if (got != want) {
            QStringList list;
            for (const StockRef& s : stocks)
                list << s.code + u'/' + s.name;
            QFAIL(qPrintable(QStringLiteral("text '%1' stocks %2\n got  %3\n want %4")
                                 .arg(text, list.join(u','), describe(got), describe(want))));
        }
    }
}

void TestStockLinks::wrapsDelta_data() {
    QTest::addColumn<QByteArray>("ops");
    QTest::addColumn<QByteArray>("expected");

    QTest::addRow("bold keeps bold around the link only")
        << QByteArray(R"([{"attributes":{"bold":true},"insert":"买入示例股份吧"}])")
        << QByteArray(R"([{"attributes":{"bold":true},"insert":"买入"},
                          {"attributes":{"link":"vantora://stock/sh600519"},"insert":"示例股份"},
                          {"attributes":{"bold":true},"insert":"吧"}])");
    // Old stock links are removed even where no mention is found. An operation left without
    // attributes loses the whole map, while italic survives on the other one.
    QTest::addRow("stale stock link disappears, other attributes stay")
        << QByteArray(
               R"([{"attributes":{"link":"vantora://stock/sz000009","italic":true},"insert":"旧名"},
                          {"attributes":{"link":"vantora://stock/sz000009"},"insert":"另一个"}])")
        << QByteArray(R"([{"attributes":{"italic":true},"insert":"旧名"},{"insert":"另一个"}])");
    QTest::addRow("existing stock link is rebuilt on the mention")
        << QByteArray(
               R"([{"attributes":{"link":"vantora://stock/sh600519"},"insert":"看示例股份"}])")
        << QByteArray(R"([{"insert":"看"},
                          {"attributes":{"link":"vantora://stock/sh600519"},"insert":"示例股份"}])");
    QTest::addRow("web link is kept on the plain parts")
        << QByteArray(R"([{"attributes":{"link":"https://a.cn/x"},"insert":"示例股份公告"}])")
        << QByteArray(R"([{"attributes":{"link":"vantora://stock/sh600519"},"insert":"示例股份"},
                          {"attributes":{"link":"https://a.cn/x"},"insert":"公告"}])");
    // 示例 is only part of the stock's name, so nothing matches. An untouched operation keeps even
    // its unknown "extra" key and its empty attribute map.
    QTest::addRow("text without mentions is copied as it is")
        << QByteArray(
               R"([{"insert":"今天没有操作\n","extra":1},{"attributes":{},"insert":"示例"}])")
        << QByteArray(
               R"([{"insert":"今天没有操作\n","extra":1},{"attributes":{},"insert":"示例"}])");
    QTest::addRow("empty attribute map is dropped when split")
        << QByteArray(R"([{"attributes":{},"insert":"买示例股份"}])")
        << QByteArray(R"([{"insert":"买"},
                          {"attributes":{"link":"vantora://stock/sh600519"},"insert":"示例股份"}])");
    // The stock name occurs here only in an image path and in a bare string that is not an
    // operation, and neither may be linked.
    QTest::addRow("embeds and odd operations pass through")
        << QByteArray(R"([{"insert":{"image":"示例股份.png"}},7,"示例股份",{"retain":3},
                          {"insert":{"timeStamp":"2024"},"attributes":{"link":"https://b"}}])")
        << QByteArray(R"([{"insert":{"image":"示例股份.png"}},7,"示例股份",{"retain":3},
                          {"insert":{"timeStamp":"2024"},"attributes":{"link":"https://b"}}])");
    // A lone high surrogate stands right before the mention, so the split has to cut by units
    // without repairing or dropping it. Both plain parts must carry the full nested attributes,
    // while the mention carries only its link.
    QTest::addRow("escapes, surrogates and nested attributes survive a split, in order")
        << QByteArray(R"([{"insert":{"image":"a.png"}},
            {"attributes":{"bold":true,"color":"#\"q\\","list":{"depth":2,"ratio":0.1},"tags":[1,"a",null]},
             "insert":"引\"号\\斜\n行\t制\u0001表😀孤\ud800示例股份尾\udc00"},7])")
        << QByteArray(R"([{"insert":{"image":"a.png"}},
            {"attributes":{"bold":true,"color":"#\"q\\","list":{"depth":2,"ratio":0.1},"tags":[1,"a",null]},
             "insert":"引\"号\\斜\n行\t制\u0001表😀孤\ud800"},
            {"attributes":{"link":"vantora://stock/sh600519"},"insert":"示例股份"},
            {"attributes":{"bold":true,"color":"#\"q\\","list":{"depth":2,"ratio":0.1},"tags":[1,"a",null]},
             "insert":"尾\udc00"},7])");
    QTest::addRow("empty document") << QByteArray("[]") << QByteArray("[]");
}

void TestStockLinks::wrapsDelta() {
    QFETCH(QByteArray, ops);
    QFETCH(QByteArray, expected);
    const Stocks stocks = {{QStringLiteral("sh600519"), QStringLiteral("示例股份")}};
    const QJsonArray input = QJsonDocument::fromJson(ops).array();
    // Both sides are parsed and written again as compact JSON, so whitespace and key order in the
    // rows do not matter, but the order of operations does.
    const QJsonArray once = StockLinkUtils::wrapStockCodesInDelta(input, stocks);
    QCOMPARE(QJsonDocument(once).toJson(QJsonDocument::Compact),
             QJsonDocument::fromJson(expected).toJson(QJsonDocument::Compact));
    // Saving again changes nothing.
    QCOMPARE(StockLinkUtils::wrapStockCodesInDelta(once, stocks), once);
}

void TestStockLinks::wrapsRealNotesKeepingEverythingElse_data() {
    QTest::addColumn<QString>("file");
    const QDir dir(QStringLiteral(VANTORA_TEST_DATA "/web/quill"));
    // Each JSON file directly in this folder becomes a row, so adding a saved note there is enough
    // to cover it. The name is passed through %s because addRow reads its first argument as a
    // printf format.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
        QTest::addRow("%s", qPrintable(name)) << dir.filePath(name);
}

// Saved notes from the real editor: text and embeds survive, every attribute other than a stock
// link survives unit by unit, mentions carry exactly one stock link, and a second save agrees.
void TestStockLinks::wrapsRealNotesKeepingEverythingElse() {
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonArray ops = QJsonDocument::fromJson(f.readAll()).array();
    // Content that is unreadable as a JSON array parses to an empty one, which would let the
    // comparisons below pass without checking anything.
    QVERIFY(!ops.isEmpty());

    const QJsonArray wrapped = StockLinkUtils::wrapStockCodesInDelta(ops, kStocks);
    QCOMPARE(StockLinkUtils::wrapStockCodesInDelta(wrapped, kStocks), wrapped);

    // The baseline is the note with its old stock links cleared. Wrapping removes those anyway, so
    // the raw note would differ wherever a stale link stood.
    const Flattened before = flatten(StockLinkUtils::_clearStockCodeLinks(ops));
    const Flattened after = flatten(wrapped);
    QCOMPARE(after.text, before.text);
    QCOMPARE(after.embeds, before.embeds);
    // Indexing both attribute lists is valid because the texts have just been found equal and each
    // list has one entry per unit. A size of 1 on a linked unit means that bold, colour and other
    // formatting were dropped there.
    for (qsizetype i = 0; i < after.text.size(); ++i) {
        const QString link = after.attrs[i].value(QStringLiteral("link")).toString();
        if (StockLinkUtils::isStockLink(link))
            QCOMPARE(after.attrs[i].size(), 1);
        else
            QCOMPARE(after.attrs[i], before.attrs[i]);
    }
}

void TestStockLinks::parsesCodeFromLink_data() {
    QTest::addColumn<QString>("link");
    // The optional separates two results that a plain string would merge: a stock link with
    // nothing after the prefix gives an empty code, while a link of another kind gives no value.
    // The prefix must stand at the start and in exact case.
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addRow("stock link") << "vantora://stock/sh600519" << std::optional<QString>("sh600519");
    QTest::addRow("code kept as stored")
        << "vantora://stock/usAAPL" << std::optional<QString>("usAAPL");
    QTest::addRow("empty code") << "vantora://stock/" << std::optional<QString>("");
    QTest::addRow("web link") << "https://a.cn/stock/sh600519" << std::optional<QString>();
    QTest::addRow("other case of the scheme")
        << "VANTORA://stock/sh600519" << std::optional<QString>();
    QTest::addRow("prefix in the middle")
        << "x vantora://stock/sh600519" << std::optional<QString>();
}

void TestStockLinks::parsesCodeFromLink() {
    QFETCH(QString, link);
    QFETCH(std::optional<QString>, code);
    QCOMPARE(StockLinkUtils::parseStockCodeFromLink(link), code);
}

void TestStockLinks::acceptsStoredRecords() {
    // Unlike StockRef, the name comes before the code here and there is an extra field. The call
    // must therefore work with any element type that has these members and read them by name;
    // taking them by position would put the name into the link.
    struct Record // shaped like the stored stock record
    {
        QString name;
        QString code;
        QString alias;
    };
    const QList<Record> records = {{QStringLiteral("示例股份"), QStringLiteral("sh600519"), {}}};
    const QJsonArray ops = parseOps(R"([{"insert":"示例股份"}])");
    QCOMPARE(
        StockLinkUtils::wrapStockCodesInDelta(ops, records),
        parseOps(R"([{"attributes":{"link":"vantora://stock/sh600519"},"insert":"示例股份"}])"));
}

#endif

// Runs the tests with a QCoreApplication, so no display is needed. The moc output included after
// it supplies the meta-object code for the class declared in this source file.
QTEST_GUILESS_MAIN(TestStockLinks)
#include "tst_stocklinks.moc"
