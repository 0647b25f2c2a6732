#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QSet>
#include <QUrl>

#include <memory>

class QTextDocument;

namespace vantora {

struct DeltaDocument;
struct DeltaEmbedImage;
class DeltaBuilder;

// Fills the document of a read-only TextEdit from a stored note (Delta JSON text): text and links
// through the codec, images loaded in the background and bounded in size and time, time stamps as
// a clock and their text. A large note is read off the UI thread; the document itself is built on
// it in slices of a bounded number of characters, however the note is split into lines.
//
// Web images stay placeholders until the owner allows them (`webImagesAllowed`): a note can come
// from a file someone else wrote, and fetching its pictures would tell their server when it is
// read. Once allowed, a few are fetched at a time and at most `kMaxWebImages` per note.
class NotePreviewDocument : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickTextDocument* textDocument READ textDocument WRITE setTextDocument NOTIFY
                   textDocumentChanged FINAL)
    Q_PROPERTY(QString deltaText READ deltaText WRITE setDeltaText NOTIFY deltaTextChanged FINAL)
    // False for a missing or empty text and for one that is not a note document.
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY hasPreviewChanged FINAL)
    // True when the note goes on past what the preview shows.
    Q_PROPERTY(bool truncated READ truncated NOTIFY documentFilled FINAL)
    // True while a large text is read in the background.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY styleChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY styleChanged FINAL)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor NOTIFY
                   styleChanged FINAL)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY styleChanged FINAL)
    // Images are drawn at most this wide (logical pixels).
    Q_PROPERTY(
        qreal maxImageWidth READ maxImageWidth WRITE setMaxImageWidth NOTIFY styleChanged FINAL)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY
                   styleChanged FINAL)
    // Whether the note's web images are fetched; false: they stay placeholders.
    Q_PROPERTY(bool webImagesAllowed READ webImagesAllowed WRITE setWebImagesAllowed NOTIFY
                   webImagesAllowedChanged FINAL)
    // Web images in the part of the note shown (each address once).
    Q_PROPERTY(int webImageCount READ webImageCount NOTIFY documentFilled FINAL)

public:
    // Texts up to this size are read at once; larger ones on a worker thread.
    static constexpr qsizetype kInlineDecodeBytes = 64 * 1024;
    // Characters put into the document per turn of the event loop.
    static constexpr qsizetype kSliceCharacters = 2 * 1024;
    // A preview shows the start of a long note, then "…": a text view draws and lays out all it
    // holds on every change, so a whole 1 MB note would hold up the window for most of a second.
    static constexpr qsizetype kMaxPreviewCharacters = 8 * 1024;
    // Bounds of a fetched or read image.
    static constexpr qint64 kMaxImageBytes = 10 * 1024 * 1024;
    // A large note's local images are read with it, for at most this long: built in with the
    // text, they cost no second layout of the whole note when they come in.
    static constexpr int kImageReadAheadMs = 200;
    // A web image that has not come in whole by then is given up, however it trickles in.
    static constexpr int kImageTimeoutMs = 15000;
    static constexpr int kMaxImageSide = 2048;
    // Web images fetched at the same time, and in all for one note.
    static constexpr int kWebImagesAtOnce = 4;
    static constexpr int kMaxWebImages = 64;

    explicit NotePreviewDocument(QObject* parent = nullptr);
    ~NotePreviewDocument() override;

    QQuickTextDocument* textDocument() const { return m_quickDocument; }
    void setTextDocument(QQuickTextDocument* document);
    QString deltaText() const { return m_deltaText; }
    void setDeltaText(const QString& text);
    bool hasPreview() const { return m_hasPreview; }
    bool loading() const { return m_loading; }
    bool truncated() const { return m_truncated; }
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor& color);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    qreal maxImageWidth() const { return m_maxImageWidth; }
    void setMaxImageWidth(qreal width);
    qreal devicePixelRatio() const { return m_dpr; }
    void setDevicePixelRatio(qreal ratio);
    bool webImagesAllowed() const { return m_webImagesAllowed; }
    void setWebImagesAllowed(bool allowed);
    int webImageCount() const { return m_webImageCount; }

    // How long a large note's local images are read with it (tests on a busy machine give more).
    void setImageReadAheadMs(int ms) { m_imageReadAheadMs = ms; }

    // How long a web image may take (tests give less).
    void setImageTimeoutMs(int ms) { m_imageTimeoutMs = ms; }

    // A network access other than the QML engine's (tests, or no engine).
    void setNetworkAccessManager(QNetworkAccessManager* manager) { m_network = manager; }

    // The link a click or Enter at `position` of the document lands on, or empty.
    Q_INVOKABLE QString linkAt(int position) const;
    // Sends `linkActivated` for links the app follows: stock links and web addresses.
    Q_INVOKABLE bool openLink(const QString& target);
    static bool isFollowedLink(const QString& target);

Q_SIGNALS:
    void textDocumentChanged();
    void deltaTextChanged();
    void hasPreviewChanged();
    void loadingChanged();
    void styleChanged();
    void webImagesAllowedChanged();
    void linkActivated(const QString& target);
    // The document holds the text last set (for tests and measurements).
    void documentFilled();
    // An image of the note was drawn or given up (`ok` false: the placeholder stays).
    void imageSettled(const QString& source, bool ok);

private:
    QTextDocument* document() const;
    void refresh();
    void apply(quint64 generation, const QString& text, bool ok,
               std::shared_ptr<const DeltaDocument> document);
    void fill();
    void fillStep(DeltaBuilder* builder, bool first);
    DeltaEmbedImage embedImage(const QJsonObject& embed);
    void scheduleRestyle();
    template <typename T> void restyle(T& field, const T& value);
    void clearDocument();
    void setHasPreview(bool has);
    void setLoading(bool loading);
    void loadImages();
    void loadImage(const QString& source);
    void loadFromWeb(const QString& source, const QUrl& url);
    void fetchWebImages();
    void abortReplies();
    void readInBackground(const QString& source, const QByteArray& bytes, const QString& path);
    void imageReady(quint64 generation, const QString& source, const QImage& image);
    void drawImage(const QString& source, const QImage& image);
    QSizeF drawnSize(const QImage& image) const;

    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QNetworkAccessManager> m_network;
    int m_imageReadAheadMs = kImageReadAheadMs;
    int m_imageTimeoutMs = kImageTimeoutMs;
    QString m_deltaText;
    QString m_loadedText; // the text the document was last filled from
    bool m_filled = false;
    bool m_restyleQueued = false;
    std::shared_ptr<const DeltaDocument> m_document;
    std::unique_ptr<DeltaBuilder> m_builder; // while a long note goes in slice by slice
    QSet<QString> m_placeholdersAdded;
    QImage m_loadingMark; // one picture for every image still to come
    QSizeF m_clockSize;   // the clock before a time stamp's text
    bool m_webImagesAllowed = false;
    int m_webImageCount = 0;
    QStringList m_webQueue; // web images allowed and waiting for a free request
    int m_webRequested = 0; // web images of the current text asked for so far
    bool m_hasPreview = false;
    bool m_loading = false;
    bool m_truncated = false;
    quint64 m_generation = 0;
    QColor m_linkColor = QColor(0x21, 0x96, 0xF3);
    QColor m_textColor = Qt::black;
    QColor m_placeholderColor = QColor(0x9E, 0x9E, 0x9E);
    QFont m_font;
    qreal m_maxImageWidth = 320;
    qreal m_dpr = 1;
    // Image source → resource name in the document; positions of its characters.
    QHash<QString, QString> m_imageNames;
    QHash<QString, QList<int>> m_imagePositions;
    QList<QPointer<QNetworkReply>> m_replies;
    // Images of the current text read so far (null: given up) and those on their way; a restyle
    // draws them again without reading them again.
    QHash<QString, QImage> m_settledImages;
    QSet<QString> m_pendingImages;
    // Images of the document put in with their settled picture (nothing left to draw), and those
    // read with a large note whose imageSettled is still to be sent.
    QSet<QString> m_drawnAtBuild;
    QStringList m_announceImages;
};

} // namespace vantora
