#pragma once

#include "common/delta/DeltaDocument.h"

#include <QColor>
#include <QJsonArray>
#include <QTextFormat>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;
class QTextCharFormat;

namespace vantora {

// The image a view draws for an embed.
struct DeltaEmbedImage {
    QString name;    // resource name in the text document
    qreal width = 0; // 0: the image's own size
    qreal height = 0;
    // Text that follows the picture in the embed's format, on its line (a time stamp's time);
    // a builder puts it in slice by slice like any text.
    QString caption;
};

struct DeltaDecodeOptions {
    // A read-only view draws links in this colour (unless the text has its own) and underlined;
    // invalid: links look like the text around them, as in the editor.
    QColor linkColor;
    // The image that stands for an embed. Without one, an image embed names its location and
    // other embeds name nothing.
    std::function<DeltaEmbedImage(const QJsonObject& embed, const QJsonObject& attrs)> embedImage;
};

// An embed as stored, read back from the format of its character.
struct DeltaEmbed {
    QString key; // "image", "video", "timeStamp" or any other kind
    QJsonValue value;
    QJsonObject embed;
    QJsonObject attrs;
};

// Between the stored Delta of a note and the QTextDocument that the editor and the preview show.
//
// What the editor changes (bold, italic, underline, strike, colour, link; header, alignment and
// list of a line) is read back from the document's formats. Every attribute, the ones shown and
// the ones nothing shows, also travels unchanged in a property of the format, so a note loaded
// and saved keeps what it had: its colours in the case they were written in, the attributes of a
// rich paste, embeds of kinds the app does not know.
class DeltaCodec {
public:
    // Format properties that carry the stored form.
    enum Property {
        RawAttributes = QTextFormat::UserProperty + 0x5D0, // char format: attributes as JSON text
        RawEmbed,          // char format of an embed: the insert object as JSON text
        RawLineAttributes, // block format: the attributes of the line's "\n" as JSON text
    };

    // Replaces the content of `target` with the document. Text goes in only through a cursor with
    // formats; nothing is read as markup. Undo history is left off while building and restored.
    static void build(const DeltaDocument& document, QTextDocument* target,
                      const DeltaDecodeOptions& options = {});

    // Stored JSON text into `target`. False with the reason in `error` (and `target` untouched)
    // when the text cannot be decoded.
    static bool decode(const QByteArray& json, QTextDocument* target, QString* error = nullptr,
                       const DeltaDecodeOptions& options = {});

    // The document's Delta, normalised as Quill keeps it.
    static QJsonArray encode(const QTextDocument* document);
    static QByteArray encodeJson(const QTextDocument* document);

    // The stored embed behind an object character's format, if it is one.
    static std::optional<DeltaEmbed> embedOf(const QTextCharFormat& format);

    // "#RRGGBB" in upper case: how a colour chosen in the editor is written.
    static QString colorToHex(const QColor& color);
};

// Builds a document a slice at a time, so a view of a long note can take its events between
// steps. The first step clears the target; `document` must outlive the builder.
class DeltaBuilder {
public:
    DeltaBuilder(const DeltaDocument& document, QTextDocument* target,
                 DeltaDecodeOptions options = {});
    ~DeltaBuilder();
    DeltaBuilder(const DeltaBuilder&) = delete;
    DeltaBuilder& operator=(const DeltaBuilder&) = delete;

    // Adds at most `characters` characters (at least one; a surrogate pair is not cut), however
    // the text is split into lines: a long line goes on in the next step. True when the document
    // is complete.
    bool step(qsizetype characters);
    bool done() const;
    // Characters put in so far (a line break counts one).
    qsizetype added() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vantora
