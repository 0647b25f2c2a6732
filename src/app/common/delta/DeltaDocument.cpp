/*
 * Turns stored note operations into lines of runs, and lines back into operations. Reading goes
 * operation by operation into a growing document whose last line is the open one; a break closes
 * it and gives it the attributes of the insert that held the break. The first bad operation ends
 * the reading with an error and an empty document. Writing goes through one buffer that holds text
 * until the attributes change, an embed comes or the writer is flushed, so neighbouring text with
 * equal attributes becomes one insert.
 */
#include "common/delta/DeltaDocument.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace vantora::delta {

namespace {

const QString kInsert = QStringLiteral("insert");
const QString kAttributes = QStringLiteral("attributes");

DeltaParse failure(const QString& why) {
    DeltaParse result;
    result.error = QStringLiteral("cannot decode the note: ") + why;
    return result;
}

// Characters a text document reads as a paragraph or frame break wherever they stand. A stored
// "\r\n" or "\r" is a line break as "\n" is; the frame marks are not text a note can hold.
bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}
bool isFrameMark(QChar c) {
    return c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
}

// Adds `text` with `attrs` to the lines, starting a new line after each break.
void addText(DeltaDocument& doc, const QString& text, const QJsonObject& attrs) {
    // Drops empty pieces, so "\n\n" gives lines without runs. A piece joins the run before it only
    // when that run is text with equal attributes. The line list must not be empty here, which
    // parse ensures by adding a first line.
    const auto appendPiece = [&](QString piece) {
        if (piece.isEmpty())
            return;
        DeltaLine& line = doc.lines.last();
        if (!line.runs.isEmpty() && !line.runs.last().isEmbed() && line.runs.last().attrs == attrs)
            line.runs.last().text += piece;
        else
            line.runs.append(DeltaRun{std::move(piece), {}, attrs});
    };
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    qsizetype from = 0;
    QString marked; // a copy only when frame marks must be replaced
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = chars[i];
        if (isFrameMark(c)) {
            if (marked.isNull())
                marked = text;
            // One character replaces one, so the loop's indexes still fit the copy, while the loop
            // itself goes on reading the unchanged text.
            marked[i] = QChar::ReplacementCharacter;
            continue;
        }
        if (!isLineBreak(c))
            continue;
        appendPiece((marked.isNull() ? text : marked).mid(from, i - from));
        // Counts "\r\n" as one break: in "a\r\nb" the break is found at 1, i moves to 2 and the
        // next piece starts at 3.
        if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
            ++i;
        doc.lines.last().attrs = attrs;
        doc.lines.append(DeltaLine{});
        from = i + 1;
    }
    const QString& source = marked.isNull() ? text : marked;
    // Most inserts hold no break: the text is shared, not copied.
    appendPiece(from == 0 ? source : source.mid(from));
}

} // namespace

DeltaParse parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(QStringLiteral("not JSON (%1)").arg(error.errorString()));
    if (!doc.isArray())
        return failure(QStringLiteral("not an array of operations"));
    return parse(doc.array());
}

DeltaParse parse(const QJsonArray& ops) {
    DeltaParse result;
    DeltaDocument& doc = result.document;
    // The open line that addText and the embed branch write to. An empty operation list therefore
    // yields one line without runs.
    doc.lines.append(DeltaLine{});
    qsizetype index = 0;
    for (const QJsonValue& value : ops) {
        const QString where = QStringLiteral("operation %1 ").arg(index++);
        if (!value.isObject())
            return failure(where + QStringLiteral("is not an object"));
        const QJsonObject op = value.toObject();
        // Missing attributes are allowed and become an empty object; a JSON null is refused.
        const QJsonValue attrsValue = op.value(kAttributes);
        if (!attrsValue.isUndefined() && !attrsValue.isObject())
            return failure(where + QStringLiteral("has attributes that are not an object"));
        const QJsonObject attrs = attrsValue.toObject();
        const QJsonValue insert = op.value(kInsert);
        if (insert.isString()) {
            addText(doc, insert.toString(), attrs);
        } else if (insert.isObject() && !insert.toObject().isEmpty()) {
            doc.lines.last().runs.append(DeltaRun{{}, insert.toObject(), attrs});
        } else {
            return failure(where + QStringLiteral("inserts neither text nor an embed"));
        }
    }
    // A document ends with a line break; what follows the last one is an unfinished line.
    if (doc.lines.size() > 1 && doc.lines.last().runs.isEmpty())
        doc.lines.removeLast();
    result.ok = true;
    return result;
}

void OpWriter::text(const QString& text, const QJsonObject& attrs) {
    if (text.isEmpty())
        return;
    if (!m_text.isEmpty() && attrs != m_attrs)
        flush();
    if (m_text.isEmpty())
        m_attrs = attrs;
    m_text += text;
}

void OpWriter::embed(const QJsonObject& embed, const QJsonObject& attrs) {
    flush();
    QJsonObject op{{kInsert, embed}};
    if (!attrs.isEmpty())
        op.insert(kAttributes, attrs);
    m_out.append(op);
}

// Leaves the buffer empty, so a second call, such as the destructor's, adds nothing.
void OpWriter::flush() {
    if (m_text.isEmpty())
        return;
    QJsonObject op{{kInsert, m_text}};
    if (!m_attrs.isEmpty())
        op.insert(kAttributes, m_attrs);
    m_out.append(op);
    m_text.clear();
    m_attrs = {};
}

QJsonArray toOps(const DeltaDocument& document) {
    QJsonArray out;
    OpWriter writer(out);
    for (const DeltaLine& line : document.lines) {
        for (const DeltaRun& run : line.runs) {
            if (run.isEmbed())
                writer.embed(run.embed, run.attrs);
            else
                writer.text(run.text, run.attrs);
        }
        // A last line that had no break gains one here. Lines "a" and "b" without attributes come
        // out as one insert, "a\nb\n".
        writer.text(QStringLiteral("\n"), line.attrs);
    }
    // Needed before the return: the destructor's flush may run only after the result has been
    // taken from the array.
    writer.flush();
    return out;
}

QJsonArray normalized(const QJsonArray& ops) {
    QJsonArray out;
    OpWriter writer(out);
    for (const QJsonValue& value : ops) {
        const QJsonObject op = value.toObject();
        const QJsonObject attrs = op.value(kAttributes).toObject();
        const QJsonValue insert = op.value(kInsert);
        if (insert.isString()) {
            writer.text(insert.toString(), attrs);
        } else if (insert.isObject()) {
            writer.embed(insert.toObject(), attrs);
        } else {
            // An operation that inserts neither text nor an object, such as a retain, is passed on
            // as it stands, after the held text so that the order is kept.
            writer.flush();
            out.append(value);
        }
    }
    writer.flush();
    return out;
}

QByteArray toJson(const QJsonArray& ops) {
    return QJsonDocument(ops).toJson(QJsonDocument::Compact);
}

} // namespace vantora::delta
