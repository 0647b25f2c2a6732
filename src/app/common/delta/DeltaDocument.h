#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace vantora {

// A note body as lines, the shape a text document is built from. A Delta stores a line's own
// attributes (header, list, alignment…) on the "\n" that ends it, after the text; reading the
// whole operation list into lines first lets the builder know them before the line's text.

// One piece of a line: text with its attributes, or an embed (an image, a video, a time stamp or
// any other kind) kept exactly as stored.
struct DeltaRun {
    QString text;
    QJsonObject embed; // non-empty for an embed, e.g. {"image": "assets/…"}
    QJsonObject attrs;

    bool isEmbed() const { return !embed.isEmpty(); }
};

struct DeltaLine {
    QList<DeltaRun> runs;
    QJsonObject attrs; // the attributes of the "\n" that ends the line
};

struct DeltaDocument {
    QList<DeltaLine> lines;
};

// The outcome of reading stored text: a document, or why there is none.
struct DeltaParse {
    bool ok = false;
    QString error;
    DeltaDocument document;
};

namespace delta {

// Reads the stored JSON text: one array of insert operations. Anything else (not JSON, not an
// array, an operation that is not an object, an insert that is neither text nor an embed object,
// attributes that are not an object, a retain or delete) cannot be decoded.
DeltaParse parse(const QByteArray& json);
DeltaParse parse(const QJsonArray& ops);

// The operation list of a document: every line ends with "\n" carrying the line's attributes,
// neighbouring text with equal attributes is one operation.
QJsonArray toOps(const DeltaDocument& document);

// The form Quill keeps a Delta in: empty inserts and empty attribute maps dropped, neighbouring
// text inserts with equal attributes merged.
QJsonArray normalized(const QJsonArray& ops);

QByteArray toJson(const QJsonArray& ops);

// Appends operations in normalised form as they are produced.
class OpWriter {
public:
    explicit OpWriter(QJsonArray& out)
        : m_out(out) {}
    ~OpWriter() { flush(); }
    void text(const QString& text, const QJsonObject& attrs);
    void embed(const QJsonObject& embed, const QJsonObject& attrs);
    void flush();

private:
    QJsonArray& m_out;
    QString m_text;
    QJsonObject m_attrs;
};

} // namespace delta
} // namespace vantora
