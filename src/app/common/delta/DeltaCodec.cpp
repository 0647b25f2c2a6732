/*
 * Converts between a parsed Delta and a QTextDocument without losing attributes that the document
 * cannot express. On the way in, each attribute map becomes a format that shows what it can and
 * carries the whole map as JSON text in a property. On the way out, the look of each fragment and
 * block is compared with the look its stored map would give: if they agree the map is written back
 * as it was, otherwise only the editable keys are rebuilt. Building runs through a resumable
 * state, so a long document can go in over several steps, while a one-shot build is a single step
 * with no practical limit.
 */
#include "common/delta/DeltaCodec.h"

#include <QFont>
#include <QHash>
#include <QJsonDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <limits>

namespace vantora {

namespace {

const QString kBold = QStringLiteral("bold");
const QString kItalic = QStringLiteral("italic");
const QString kUnderline = QStringLiteral("underline");
const QString kStrike = QStringLiteral("strike");
const QString kColor = QStringLiteral("color");
const QString kLink = QStringLiteral("link");
const QString kBackground = QStringLiteral("background");
const QString kScript = QStringLiteral("script");
const QString kCode = QStringLiteral("code");
const QString kHeader = QStringLiteral("header");
const QString kAlign = QStringLiteral("align");
const QString kList = QStringLiteral("list");
const QString kIndent = QStringLiteral("indent");
const QString kBlockquote = QStringLiteral("blockquote");
const QString kCodeBlock = QStringLiteral("code-block");
const QString kImage = QStringLiteral("image");

// Deep indents of a pasted document still draw inside the page.
constexpr int kMaxShownIndent = 8;

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A format without the property gives an empty string here and so an empty object; text that is
// not a JSON object also ends as an empty one. Callers therefore test isEmpty() and need no
// separate error path.
QJsonObject objectFrom(const QString& json) {
    if (json.isEmpty())
        return {};
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Only a JSON true counts: a number or a string under the key reads as off.
bool isOn(const QJsonObject& attrs, const QString& key) {
    return attrs.value(key).toBool(false);
}

QColor colorOf(const QJsonValue& value) {
    if (!value.isString())
        return {};
    const QString text = value.toString().trimmed();
    // A name or #hex; anything else (rgb(…) from a paste) is kept but not drawn.
    return QColor::isValidColorName(text) ? QColor::fromString(text) : QColor();
}

// Levels outside 1 to 6, and values that are not whole numbers, read as 0, which means no header.
// The stored map still keeps the odd value.
int headerOf(const QJsonObject& attrs) {
    const int level = attrs.value(kHeader).toInt(0);
    return level >= 1 && level <= 6 ? level : 0;
}

QString alignOf(const QJsonObject& attrs) {
    const QString align = attrs.value(kAlign).toString();
    return align == u"center" || align == u"right" || align == u"justify" ? align : QString();
}

QString listOf(const QJsonObject& attrs) {
    const QString list = attrs.value(kList).toString();
    return list == u"bullet" || list == u"ordered" || list == u"checked" || list == u"unchecked"
               ? list
               : QString();
}

// Limits only what is drawn: an indent of 12 shows as 8 and -3 as 0, while the stored line
// attributes keep the number they came with.
int indentOf(const QJsonObject& attrs) {
    return std::clamp(attrs.value(kIndent).toInt(0), 0, kMaxShownIndent);
}

// --- What the editor can change on a piece of text, and how it is read from a format.

struct KnownChar {
    // The comparison covers all members, and encode relies on it to tell whether the text was
    // edited. A new editable attribute has to be added here, in knownOf, in applyKnown and in
    // attrsFromKnown together, or its changes go unnoticed or unwritten.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor color;
    QString link;
    bool operator==(const KnownChar&) const = default;
};

// Reads back what applyKnown sets, so the two must stay in step. Weights below QFont::Bold, such
// as DemiBold, do not count as bold, and a foreground with no brush counts as no colour.
KnownChar knownOf(const QTextCharFormat& f) {
    KnownChar k;
    k.bold = f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::Bold;
    k.italic = f.fontItalic();
    k.underline = f.fontUnderline();
    k.strike = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        k.color = f.foreground().color();
    if (f.isAnchor())
        k.link = f.anchorHref();
    return k;
}

// Serves both directions: it styles text while building, and encode uses it to work out the look
// that a stored map stands for. Attributes that are off or unreadable set nothing, so the format
// keeps no property for them.
void applyKnown(const QJsonObject& attrs, QTextCharFormat& f) {
    if (isOn(attrs, kBold))
        f.setFontWeight(QFont::Bold);
    if (isOn(attrs, kItalic))
        f.setFontItalic(true);
    if (isOn(attrs, kUnderline))
        f.setFontUnderline(true);
    if (isOn(attrs, kStrike))
        f.setFontStrikeOut(true);
    if (const QColor c = colorOf(attrs.value(kColor)); c.isValid())
        f.setForeground(c);
    if (const QJsonValue link = attrs.value(kLink); link.isString() && !link.toString().isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(link.toString());
    }
}

// Shown but left to the stored attributes: nothing in the app changes them.
void applyShown(const QJsonObject& attrs, QTextCharFormat& f) {
    if (const QColor c = colorOf(attrs.value(kBackground)); c.isValid())
        f.setBackground(c);
    const QString script = attrs.value(kScript).toString();
    if (script == u"sub")
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (script == u"super")
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (isOn(attrs, kCode))
        f.setFontFixedPitch(true);
}

// Works on its own copy of the stored map: the six editable keys are taken out and those now in
// force put back, so a key that was switched off disappears. With
// {"background":"yellow","bold":true} and text now italic only, the result is
// {"background":"yellow","italic":true}.
QJsonObject attrsFromKnown(QJsonObject raw, const KnownChar& k) {
    for (const QString& key : {kBold, kItalic, kUnderline, kStrike, kColor, kLink})
        raw.remove(key);
    if (k.bold)
        raw.insert(kBold, true);
    if (k.italic)
        raw.insert(kItalic, true);
    if (k.underline)
        raw.insert(kUnderline, true);
    if (k.strike)
        raw.insert(kStrike, true);
    if (k.color.isValid())
        raw.insert(kColor, DeltaCodec::colorToHex(k.color));
    if (!k.link.isEmpty())
        raw.insert(kLink, k.link);
    return raw;
}

// --- What the editor can change on a line.

struct KnownLine {
    int header = 0;
    QString align;
    QString list;
    bool operator==(const KnownLine&) const = default;
};

KnownLine knownFromAttrs(const QJsonObject& attrs) {
    return KnownLine{headerOf(attrs), alignOf(attrs), listOf(attrs)};
}

// The marker is looked at before the list style because check lists are built with the disc style
// and would otherwise read as bullets. Any style other than disc, circle or square counts as
// ordered.
QString listKind(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list)
        return {};
    switch (block.blockFormat().marker()) {
    case QTextBlockFormat::MarkerType::Checked:
        return QStringLiteral("checked");
    case QTextBlockFormat::MarkerType::Unchecked:
        return QStringLiteral("unchecked");
    case QTextBlockFormat::MarkerType::NoMarker:
        break;
    }
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                   style == QTextListFormat::ListSquare
               ? QStringLiteral("bullet")
               : QStringLiteral("ordered");
}

KnownLine knownOf(const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    KnownLine k;
    k.header = f.headingLevel() >= 1 && f.headingLevel() <= 6 ? f.headingLevel() : 0;
    // Left alignment yields an empty string, the same as no alignment at all, so a plain line does
    // not gain an align key on saving.
    if (f.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            k.align = QStringLiteral("center");
        else if (a & Qt::AlignRight)
            k.align = QStringLiteral("right");
        else if (a & Qt::AlignJustify)
            k.align = QStringLiteral("justify");
    }
    k.list = listKind(block);
    return k;
}

// The line counterpart of attrsFromKnown: header, align and list are rewritten from the block,
// while indent, blockquote, code-block and unknown keys stay as stored.
QJsonObject lineAttrsFromKnown(QJsonObject raw, const KnownLine& k) {
    raw.remove(kHeader);
    raw.remove(kAlign);
    raw.remove(kList);
    if (k.header)
        raw.insert(kHeader, k.header);
    if (!k.align.isEmpty())
        raw.insert(kAlign, k.align);
    if (!k.list.isEmpty())
        raw.insert(kList, k.list);
    return raw;
}

QTextBlockFormat blockFormatOf(const QJsonObject& attrs) {
    QTextBlockFormat f;
    if (const int level = headerOf(attrs))
        f.setHeadingLevel(level);
    const QString align = alignOf(attrs);
    if (align == u"center")
        f.setAlignment(Qt::AlignHCenter);
    else if (align == u"right")
        f.setAlignment(Qt::AlignRight);
    else if (align == u"justify")
        f.setAlignment(Qt::AlignJustify);
    const QString list = listOf(attrs);
    if (list == u"checked")
        f.setMarker(QTextBlockFormat::MarkerType::Checked);
    else if (list == u"unchecked")
        f.setMarker(QTextBlockFormat::MarkerType::Unchecked);
    // A list line gets its indent from the list format instead; setting it on the block as well
    // would shift the line twice.
    if (list.isEmpty() && indentOf(attrs) > 0)
        f.setIndent(indentOf(attrs));
    // The presence of the key decides here and for code blocks, whatever value it holds.
    if (attrs.contains(kBlockquote))
        f.setLeftMargin(16);
    if (attrs.contains(kCodeBlock))
        f.setBackground(QColor(128, 128, 128, 40));
    // Carries the untouched map for encode, including values that were clamped or ignored above.
    if (!attrs.isEmpty())
        f.setProperty(DeltaCodec::RawLineAttributes, compact(attrs));
    return f;
}

QTextListFormat listFormatOf(const QString& kind, int indent) {
    QTextListFormat f;
    f.setStyle(kind == u"ordered" ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    // Qt counts list indents from 1 for the outermost level, so a Delta indent of 0 becomes 1 and
    // 2 becomes 3.
    f.setIndent(indent + 1);
    return f;
}

// A caption stays on its line: breaks would split the block the embed is in.
QString plainCaption(QString text) {
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    return text;
}

// Char formats are few and repeat: one per distinct attribute map.
class FormatCache {
public:
    // Keeps a reference to the options, not a copy, so they must outlive the cache and stay at the
    // same address.
    explicit FormatCache(const DeltaDecodeOptions& options)
        : m_options(options) {}

    QTextCharFormat text(const QJsonObject& attrs) {
        // The key is the whole map, not just the visible part, because the format carries the
        // map's text. "#ff0000" and "#FF0000" look alike but need two formats, or one spelling
        // would be saved in place of the other.
        auto it = m_text.constFind(attrs);
        if (it != m_text.constEnd())
            return *it;
        QTextCharFormat f;
        applyKnown(attrs, f);
        applyShown(attrs, f);
        // Runs after applyKnown so that a link with a colour of its own is recognised and keeps
        // it; the underline is added either way.
        if (m_options.linkColor.isValid() && f.isAnchor()) {
            if (!f.hasProperty(QTextFormat::ForegroundBrush))
                f.setForeground(m_options.linkColor);
            f.setFontUnderline(true);
        }
        if (!attrs.isEmpty())
            f.setProperty(DeltaCodec::RawAttributes, compact(attrs));
        m_text.insert(attrs, f);
        return f;
    }

    QTextImageFormat embed(const QJsonObject& embed, const QJsonObject& attrs, QString* caption) {
        QTextImageFormat f;
        // Merging the text format first gives the embed its attributes and their stored text; the
        // image's name and size then go on top.
        f.merge(text(attrs));
        DeltaEmbedImage image;
        // When a callback is set its answer is final, even if it names nothing; the image location
        // is used only without one.
        if (m_options.embedImage)
            image = m_options.embedImage(embed, attrs);
        else if (embed.value(kImage).isString())
            image.name = embed.value(kImage).toString();
        *caption = plainCaption(image.caption);
        f.setName(image.name);
        if (image.width > 0)
            f.setWidth(image.width);
        if (image.height > 0)
            f.setHeight(image.height);
        f.setProperty(DeltaCodec::RawEmbed, compact(embed));
        return f;
    }

private:
    const DeltaDecodeOptions& m_options;
    QHash<QJsonObject, QTextCharFormat> m_text;
};

// A line's look that reaches its text: headers are larger, code blocks fixed pitch.
QTextCharFormat withLineLook(QTextCharFormat f, const QJsonObject& lineAttrs) {
    // Larger sizes go to higher headers: level 1 gives 3, level 2 gives 2, and levels 3 to 6 all
    // give 1. The format is a copy, so the cached one stays free of the line's look. knownOf does
    // not read the size, so it is not saved as an attribute of the text.
    if (const int level = headerOf(lineAttrs))
        f.setProperty(QTextFormat::FontSizeAdjustment, std::max(1, 4 - level));
    if (lineAttrs.contains(kCodeBlock))
        f.setFontFixedPitch(true);
    return f;
}

} // namespace

QString DeltaCodec::colorToHex(const QColor& color) {
    // HexRgb leaves out the alpha channel, so a translucent colour is written as its opaque one.
    return color.name(QColor::HexRgb).toUpper();
}

struct DeltaBuilder::State {
    // The cache has to bind to the member `options`, hence `this->`: the parameter of the same
    // name has been moved from by then. This also needs `options` to be declared before `formats`,
    // since members are initialised in declaration order.
    State(const DeltaDocument& document, QTextDocument* target, DeltaDecodeOptions options)
        : document(document)
        , target(target)
        , options(std::move(options))
        , formats(this->options)
        , cursor(target) {}

    const DeltaDocument& document;
    QTextDocument* target;
    DeltaDecodeOptions options;
    FormatCache formats;
    QTextCursor cursor;
    bool started = false;
    qsizetype next = 0;   // the line being added, or the next one
    bool inLine = false;  // the line `next` is open: its block is in, its runs go on
    qsizetype run = 0;    // the run of that line to go on with
    // Also counts through a pending caption. That works because `run` has already moved past the
    // embed and the caption goes in completely before the next run begins.
    qsizetype offset = 0; // characters of that run's text already in
    QString caption;      // the text of the embed just put in, still to go in from `offset`
    QTextCharFormat captionFormat;
    qsizetype added = 0;
    bool undo = false;
    // The list that the previous line belonged to, owned by the document. Null after a line
    // outside a list, so that the next list line starts a new list and its numbering begins again.
    QTextList* list = nullptr;
    QString listKind;
    int listIndent = -1;

    // At least one, because a QTextDocument has a block even when empty; a document without lines
    // is built as one line with no runs.
    qsizetype lineCount() const { return std::max<qsizetype>(1, document.lines.size()); }
    const DeltaLine emptyLine; // what a document without lines is built from
    const DeltaLine& line() const {
        return document.lines.isEmpty() ? emptyLine : document.lines[next];
    }
    void openLine();
    qsizetype insertPart(const QString& text, const QTextCharFormat& format, qsizetype budget);
};

// The block of the line `next` with its look and list.
void DeltaBuilder::State::openLine() {
    const DeltaLine& l = line();
    const QTextBlockFormat blockFormat = blockFormatOf(l.attrs);
    // A cleared document already has one block, so the first line formats that one; inserting here
    // would leave an empty line at the top. Later blocks start with a plain char format so that
    // nothing carries over from the line before.
    if (next == 0)
        cursor.setBlockFormat(blockFormat);
    else
        cursor.insertBlock(blockFormat, QTextCharFormat());
    const QString kind = listOf(l.attrs);
    if (kind.isEmpty()) {
        list = nullptr;
    } else {
        const int indent = indentOf(l.attrs);
        const bool ordered = kind == u"ordered";
        // Only ordered against not ordered matters, together with the indent. A checked line after
        // a bullet at the same indent joins its list, because the check box is drawn from the
        // block's own marker; a numbered line there starts a new list.
        const bool sameList = list && (listKind == u"ordered") == ordered && listIndent == indent;
        if (sameList) {
            list->add(cursor.block());
        } else {
            list = cursor.createList(listFormatOf(kind, indent));
            listKind = kind;
            listIndent = indent;
        }
    }
    inLine = true;
    run = 0;
    offset = 0;
}

// Puts in at most `budget` characters of `text` from `offset` (one more rather than half a
// surrogate pair) and moves `offset` on; the characters put in.
qsizetype DeltaBuilder::State::insertPart(const QString& text, const QTextCharFormat& format,
                                          qsizetype budget) {
    // At least one character is taken however small the budget, so the caller's loop moves
    // forward. With 10 characters, offset 4 and budget 3, characters 4 to 6 go in and the offset
    // becomes 7.
    qsizetype take = std::min(std::max<qsizetype>(1, budget), text.size() - offset);
    // Stopping after a high surrogate would split a character between two inserts, so its partner
    // comes along and the budget is passed by one.
    if (offset + take < text.size() && text.at(offset + take - 1).isHighSurrogate())
        ++take;
    if (offset == 0 && take == text.size())
        cursor.insertText(text, format);
    else
        cursor.insertText(text.mid(offset, take), format);
    offset += take;
    return take;
}

DeltaBuilder::DeltaBuilder(const DeltaDocument& document, QTextDocument* target,
                           DeltaDecodeOptions options)
    : m_state(std::make_unique<State>(document, target, std::move(options))) {}

DeltaBuilder::~DeltaBuilder() = default;

bool DeltaBuilder::done() const {
    return m_state->next >= m_state->lineCount();
}

qsizetype DeltaBuilder::added() const {
    return m_state->added;
}

bool DeltaBuilder::step(qsizetype characters) {
    State& s = *m_state;
    if (done())
        return true;
    // Set up on the first step, not in the constructor, so making a builder leaves the target as
    // it was. The undo setting is noted before it is switched off, and put back when the last line
    // is done.
    if (!s.started) {
        s.started = true;
        s.undo = s.target->isUndoRedoEnabled();
        s.target->setUndoRedoEnabled(false);
        s.target->clear();
        s.cursor = QTextCursor(s.target);
    }
    // One edit per step: the document's layout and views hear of the step once.
    s.cursor.beginEditBlock();
    // Slices are appended, so the cursor returns to the end wherever it stood after the last step.
    s.cursor.movePosition(QTextCursor::End);
    // Line breaks use up budget too. For the lines "ab" and "cd" with a budget of 4, the first
    // step puts in "ab", the break and "c"; the second adds "d" and the closing break and
    // finishes, for 6 in all.
    const qsizetype budget = std::max<qsizetype>(1, characters);
    qsizetype added = 0;
    // A line of any length goes in across steps: its text is cut where the budget runs out and
    // goes on in the next step in the same format, which the document joins again.
    while (!done() && added < budget) {
        if (!s.inLine)
            s.openLine();
        const DeltaLine& line = s.line();
        const bool lineLook = headerOf(line.attrs) || line.attrs.contains(kCodeBlock);
        // Must come before the runs: `run` already points past the embed, so handling runs first
        // would put later text between the picture and its caption.
        if (!s.caption.isEmpty()) {
            added += s.insertPart(s.caption, s.captionFormat, budget - added);
            if (s.offset >= s.caption.size()) {
                s.caption.clear();
                s.offset = 0;
            }
            continue;
        }
        if (s.run < line.runs.size()) {
            const DeltaRun& run = line.runs[s.run];
            if (run.isEmbed()) {
                QString caption;
                s.cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                                    s.formats.embed(run.embed, run.attrs, &caption));
                ++added;
                ++s.run;
                if (!caption.isEmpty()) {
                    // The caption takes the embed's text format, not its image format, so it goes
                    // in as ordinary characters. It is only queued here; the next passes insert it
                    // within the budget, possibly across steps.
                    const QTextCharFormat f = s.formats.text(run.attrs);
                    s.caption = caption;
                    s.captionFormat = lineLook ? withLineLook(f, line.attrs) : f;
                    s.offset = 0;
                }
                continue;
            }
            if (!run.text.isEmpty()) {
                const QTextCharFormat f = s.formats.text(run.attrs);
                added += s.insertPart(run.text, lineLook ? withLineLook(f, line.attrs) : f,
                                      budget - added);
            }
            // True at once for an empty run (0 >= 0), which is how such a run is passed over
            // without an insert.
            if (s.offset >= run.text.size()) {
                ++s.run;
                s.offset = 0;
            }
            continue;
        }
        // The line's break: counted here, put in when the next line opens.
        s.inLine = false;
        // Moving on here, before the next block exists, means the last line also counts its break,
        // although no block is added for it.
        ++s.next;
        ++added;
    }
    s.cursor.endEditBlock();
    s.added += added;
    if (done())
        s.target->setUndoRedoEnabled(s.undo);
    return done();
}

void DeltaCodec::build(const DeltaDocument& document, QTextDocument* target,
                       const DeltaDecodeOptions& options) {
    // The budget cannot run out in practice, so one step completes the document and restores the
    // undo setting.
    DeltaBuilder builder(document, target, options);
    builder.step(std::numeric_limits<qsizetype>::max());
}

bool DeltaCodec::decode(const QByteArray& json, QTextDocument* target, QString* error,
                        const DeltaDecodeOptions& options) {
    // The text is parsed in full before the target is touched, so a failure leaves the old content
    // in place. `parsed` lives until the build returns, as the builder only refers to the
    // document.
    const DeltaParse parsed = delta::parse(json);
    if (!parsed.ok) {
        if (error)
            *error = parsed.error;
        return false;
    }
    build(parsed.document, target, options);
    return true;
}

std::optional<DeltaEmbed> DeltaCodec::embedOf(const QTextCharFormat& format) {
    const QJsonObject embed = objectFrom(format.property(RawEmbed).toString());
    if (embed.isEmpty())
        return std::nullopt;
    // The kind of embed is the object's first key and its value is the content; the whole object
    // is handed over as well, so further keys are not lost.
    return DeltaEmbed{embed.constBegin().key(), embed.constBegin().value(), embed,
                      objectFrom(format.property(RawAttributes).toString())};
}

QJsonArray DeltaCodec::encode(const QTextDocument* document) {
    QJsonArray out;
    delta::OpWriter writer(out);
    // Both caches last for one call only. Fragments with the same format share its index, so their
    // attributes are worked out once, and equal JSON text is parsed once even when it sits in
    // different formats.
    QHash<int, QJsonObject> charAttrs;  // by format index
    QHash<QString, QJsonObject> parsed; // stored JSON text → object

    const auto rawOf = [&parsed](const QTextFormat& f, int property) {
        const QString json = f.property(property).toString();
        auto it = parsed.constFind(json);
        if (it == parsed.constEnd())
            it = parsed.insert(json, objectFrom(json));
        return *it;
    };
    const auto attrsOf = [&](const QTextFragment& fragment) {
        const int index = fragment.charFormatIndex();
        if (auto it = charAttrs.constFind(index); it != charAttrs.constEnd())
            return *it;
        const QTextCharFormat f = fragment.charFormat();
        const QJsonObject raw = rawOf(f, RawAttributes);
        // Compares looks, not spellings: the stored map is turned into a format and read back the
        // same way as the live one. With {"color":"red"} and text still red, "red" is kept; once
        // the text is made bold the map becomes {"bold":true,"color":"#FF0000"}.
        QTextCharFormat stored;
        applyKnown(raw, stored);
        const KnownChar now = knownOf(f);
        const QJsonObject attrs = knownOf(stored) == now ? raw : attrsFromKnown(raw, now);
        charAttrs.insert(index, attrs);
        return attrs;
    };

    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            if (f.objectType() == QTextFormat::NoObject) {
                writer.text(fragment.text(), attrsOf(fragment));
                continue;
            }
            // Equal embeds side by side share one fragment: one operation per character.
            QJsonObject embed = rawOf(f, RawEmbed);
            // An image that carries no stored embed is written by its resource name. Objects that
            // are neither stored embeds nor images are left out of the result.
            if (embed.isEmpty() && f.isImageFormat())
                embed = QJsonObject{{kImage, f.toImageFormat().name()}};
            if (embed.isEmpty())
                continue;
            const QJsonObject attrs = attrsOf(fragment);
            for (qsizetype i = 0; i < fragment.length(); ++i)
                writer.embed(embed, attrs);
        }
        const QJsonObject raw = rawOf(block.blockFormat(), RawLineAttributes);
        const KnownLine now = knownOf(block);
        // Every block ends in a line break that carries its line attributes, the last block
        // included. As with text, the stored map is kept unless header, alignment or list differ:
        // a header of 9 reads as 0 on both sides and so survives.
        writer.text(QStringLiteral("\n"),
                    knownFromAttrs(raw) == now ? raw : lineAttrsFromKnown(raw, now));
    }
    // Has to come before `out` is returned, so that whatever the writer still holds reaches the
    // array.
    writer.flush();
    return out;
}

QByteArray DeltaCodec::encodeJson(const QTextDocument* document) {
    return delta::toJson(encode(document));
}

} // namespace vantora
