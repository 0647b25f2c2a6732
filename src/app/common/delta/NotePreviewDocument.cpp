/*
 * Fills a text document with the start of a note and then puts its pictures in. A new text is
 * parsed, on a worker when it is large, and handed to a builder that adds one slice per turn of
 * the event loop; after the last slice the positions of the images are noted and those not yet
 * drawn are loaded. Work that finishes later carries the generation it was started under and is
 * dropped when a newer text has raised the count. A change of look rebuilds from the parsed
 * document and reuses the images already read.
 */
#include "common/delta/NotePreviewDocument.h"

#include "common/delta/DeltaCodec.h"
#include "common/delta/NoteImageSources.h"
#include "common/delta/NotePreviewPictures.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent>

namespace vantora {

namespace {

const QString kImageScheme = QStringLiteral("preview-image");
const QUrl kStampName(QStringLiteral("preview-stamp:"));
const QUrl kVideoName(QStringLiteral("preview-video:"));
const QUrl kOtherName(QStringLiteral("preview-embed:"));
const QUrl kBrokenName(QStringLiteral("preview-broken:"));

// A large note read in the background, with the local images of the part the preview shows read
// too (within a time budget): the document is then built with them in place, and never laid out
// again when they come in one by one.
struct ReadNote {
    DeltaParse parsed;
    // A source missing here was not read ahead and is left to loadImages after the build.
    QHash<QString, QImage> images; // null: unreadable
};

// Keeps the part of the document a preview can show (and a little more, so it knows the note
// goes on): the rest of a long note would only be held.
void keepStart(DeltaDocument& document, qsizetype characters) {
    // Counts an embed as one character and a line's break as one, as readNote does below.
    qsizetype seen = 0;
    for (qsizetype l = 0; l < document.lines.size(); ++l) {
        QList<DeltaRun>& runs = document.lines[l].runs;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            seen += runs[r].isEmbed() ? 1 : runs[r].text.size();
            if (seen <= characters)
                continue;
            // A copy: the cut text would keep the whole buffer of a long line.
            if (!runs[r].isEmbed())
                runs[r].text = runs[r].text.left(runs[r].text.size() - (seen - characters));
            // With a limit of 5, a first run "abcdefgh" brings seen to 8, so 8 - 3 = 5 characters
            // stay, and the runs and lines after it are dropped.
            runs.resize(r + 1);
            document.lines.resize(l + 1);
            return;
        }
        // Here the break itself passes the limit: this line stays whole and the later ones go.
        if (++seen > characters) {
            document.lines.resize(l + 1);
            return;
        }
    }
}

// Runs on a worker thread, so it works from its arguments alone and touches no member of the
// preview object.
ReadNote readNote(const QString& text, qsizetype shownCharacters, int budgetMs) {
    ReadNote note;
    note.parsed = delta::parse(text.toUtf8());
    if (!note.parsed.ok)
        return note;
    keepStart(note.parsed.document, shownCharacters + 1);
    QElapsedTimer clock;
    clock.start();
    qsizetype characters = 0;
    for (const DeltaLine& line : std::as_const(note.parsed.document.lines)) {
        for (const DeltaRun& run : line.runs) {
            // Checked before each run, so a single slow image can overrun the budget. Stopping
            // early still gives a usable result: the document is already parsed, and images not
            // read here are left to loadImages.
            if (characters > shownCharacters || clock.elapsed() > budgetMs)
                return note;
            if (!run.isEmbed()) {
                characters += run.text.size();
                continue;
            }
            ++characters;
            const QJsonValue image = run.embed.value(QStringLiteral("image"));
            if (!image.isString() || note.images.contains(image.toString()) ||
                isWebImage(image.toString()))
                continue;
            const QString path = localImagePath(image.toString());
            if (!path.isEmpty())
                note.images.insert(image.toString(),
                                   readImageBounded({}, path, NotePreviewDocument::kMaxImageBytes,
                                                    NotePreviewDocument::kMaxImageSide));
        }
        ++characters;
    }
    return note;
}

} // namespace

NotePreviewDocument::NotePreviewDocument(QObject* parent)
    : QObject(parent) {}

NotePreviewDocument::~NotePreviewDocument() {
    // Raised first, since aborting runs the finished handlers at once and they must see that their
    // generation is over: no new fetch, no drawing.
    ++m_generation;
    abortReplies();
}

// An aborted reply reports at once, and its handler takes it off the list: abort a copy.
void NotePreviewDocument::abortReplies() {
    m_webQueue.clear();
    const QList<QPointer<QNetworkReply>> replies = std::exchange(m_replies, {});
    for (const QPointer<QNetworkReply>& reply : replies)
        if (reply)
            reply->abort();
}

QTextDocument* NotePreviewDocument::document() const {
    return m_quickDocument ? m_quickDocument->textDocument() : nullptr;
}

void NotePreviewDocument::setTextDocument(QQuickTextDocument* document) {
    if (m_quickDocument == document)
        return;
    m_quickDocument = document;
    // Makes refresh fill the new document even though the note text is unchanged.
    m_filled = false;
    m_builder.reset();
    // With undo on, the slices and image changes would be recorded as undo steps.
    if (QTextDocument* doc = this->document())
        doc->setUndoRedoEnabled(false);
    Q_EMIT textDocumentChanged();
    refresh();
}

void NotePreviewDocument::setDeltaText(const QString& text) {
    if (text == m_deltaText)
        return;
    m_deltaText = text;
    Q_EMIT deltaTextChanged();
    refresh();
}

// Colours, font and widths: a change redraws the note.
template <typename T> void NotePreviewDocument::restyle(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    Q_EMIT styleChanged();
    scheduleRestyle();
}

void NotePreviewDocument::setLinkColor(const QColor& color) {
    restyle(m_linkColor, color);
}

void NotePreviewDocument::setTextColor(const QColor& color) {
    restyle(m_textColor, color);
}

void NotePreviewDocument::setPlaceholderColor(const QColor& color) {
    restyle(m_placeholderColor, color);
}

void NotePreviewDocument::setFont(const QFont& font) {
    restyle(m_font, font);
}

void NotePreviewDocument::setMaxImageWidth(qreal width) {
    if (width > 0)
        restyle(m_maxImageWidth, width);
}

void NotePreviewDocument::setDevicePixelRatio(qreal ratio) {
    if (ratio > 0)
        restyle(m_dpr, ratio);
}

// Colours, font and widths arrive one by one (a theme switch, a resize): one rebuild for all.
void NotePreviewDocument::scheduleRestyle() {
    if (m_restyleQueued || !m_document)
        return;
    m_restyleQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_restyleQueued = false;
        // Asked again, because the text may have been replaced or emptied before the timer fires.
        if (m_document && m_hasPreview)
            fill();
    });
}

void NotePreviewDocument::setWebImagesAllowed(bool allowed) {
    if (allowed == m_webImagesAllowed)
        return;
    m_webImagesAllowed = allowed;
    Q_EMIT webImagesAllowedChanged();
    // During a build nothing is started here: fillStep calls loadImages at its end, and that reads
    // the flag then.
    if (allowed && m_filled && !m_builder)
        loadImages();
}

void NotePreviewDocument::setHasPreview(bool has) {
    if (has == m_hasPreview)
        return;
    m_hasPreview = has;
    Q_EMIT hasPreviewChanged();
}

void NotePreviewDocument::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void NotePreviewDocument::refresh() {
    // A text set before there is a document waits in m_deltaText until setTextDocument calls this.
    if (!document() || (m_filled && m_deltaText == m_loadedText))
        return;
    // Must come before abortReplies, whose handlers compare generations: with the old number they
    // would go on to fetch and draw for the old text.
    const quint64 generation = ++m_generation;
    abortReplies();
    m_settledImages.clear();
    m_pendingImages.clear();
    m_announceImages.clear();
    m_webQueue.clear();
    m_webRequested = 0;

    const QString text = m_deltaText;
    if (text.trimmed().isEmpty()) {
        apply(generation, text, false, nullptr);
        return;
    }
    if (text.size() <= kInlineDecodeBytes) {
        DeltaParse parsed = delta::parse(text.toUtf8());
        apply(generation, text, parsed.ok,
              std::make_shared<const DeltaDocument>(std::move(parsed.document)));
        return;
    }
    // Reading a large note as JSON takes longer than a frame: a worker does it.
    setLoading(true);
    // The text and the budget are copied into the task. The limit leaves a slice to spare beyond
    // what fillStep adds, so the builder still has content left at the limit and the note is seen
    // to go on.
    QFuture<ReadNote> reading = QtConcurrent::run([text, budget = m_imageReadAheadMs] {
        return readNote(text, kMaxPreviewCharacters + kSliceCharacters, budget);
    });
    // Runs on this object's thread, and not at all once the object is gone.
    reading.then(this, [this, generation, text](ReadNote note) {
        if (generation != m_generation)
            return;
        // Stored before apply, since embedImage looks here during the build; the signals wait
        // until the document is filled.
        for (auto it = note.images.cbegin(); it != note.images.cend(); ++it) {
            m_settledImages.insert(it.key(), it.value());
            m_announceImages.append(it.key());
        }
        apply(generation, text, note.parsed.ok,
              std::make_shared<const DeltaDocument>(std::move(note.parsed.document)));
    });
}

// An empty note and one that cannot be decoded both arrive with ok false and end as a cleared
// document without a preview; the decoding error is not passed on.
void NotePreviewDocument::apply(quint64 generation, const QString& text, bool ok,
                                std::shared_ptr<const DeltaDocument> document) {
    if (generation != m_generation || !this->document())
        return;
    m_loadedText = text;
    m_filled = true;
    m_builder.reset(); // it reads the document replaced here
    m_document = ok ? std::move(document) : nullptr;
    if (m_document) {
        fill();
        return;
    }
    clearDocument();
    m_truncated = false;
    setHasPreview(false);
    setLoading(false);
    Q_EMIT documentFilled();
}

void NotePreviewDocument::clearDocument() {
    m_builder.reset();
    m_webImageCount = 0;
    m_imageNames.clear();
    m_imagePositions.clear();
    if (QTextDocument* doc = document())
        doc->clear();
}

// The builder's callback for embeds: registers the picture as a resource when needed and returns
// its name and drawn size. The embed must not be empty, as its first entry is read unchecked;
// parse refuses empty ones.
DeltaEmbedImage NotePreviewDocument::embedImage(const QJsonObject& embed) {
    QTextDocument* doc = document();
    const QString key = embed.constBegin().key();
    const QJsonValue value = embed.constBegin().value();
    if (key == u"image" && value.isString()) {
        const QString source = value.toString();
        // An image read already goes in as it will be drawn.
        const auto settled = m_settledImages.constFind(source);
        // Known to be unreadable. It gets no entry in m_imageNames, so loadImages does not try it
        // again; the broken mark itself is registered in fillStep.
        if (settled != m_settledImages.cend() && settled->isNull()) {
            m_drawnAtBuild.insert(source);
            return {kBrokenName.toString(), kPreviewPlaceholderSide, kPreviewPlaceholderSide};
        }
        // One name per source, so a picture used twice is loaded once and both places show the
        // same resource. The number is the count so far: the first source gets 0, the next 1.
        QString name = m_imageNames.value(source);
        if (name.isEmpty()) {
            name = kImageScheme + u':' + QString::number(m_imageNames.size());
            m_imageNames.insert(source, name);
            if (isWebImage(source))
                ++m_webImageCount;
            if (settled != m_settledImages.cend())
                doc->addResource(QTextDocument::ImageResource, QUrl(name), *settled);
            else
                doc->addResource(QTextDocument::ImageResource, QUrl(name), m_loadingMark);
        }
        // Marked as drawn, so loadImages leaves it alone and fillStep can announce it if it was
        // read ahead.
        if (settled != m_settledImages.cend()) {
            m_drawnAtBuild.insert(source);
            const QSizeF size = drawnSize(*settled);
            return {name, size.width(), size.height()};
        }
        // Holds the place of the picture until drawImage swaps the resource and sets the real
        // size.
        return {name, kPreviewPlaceholderSide, kPreviewPlaceholderSide};
    }
    if (key == u"timeStamp") {
        // A clock shared by all stamps, then the time as text: a picture of the text would be as
        // wide as the text, however long.
        if (!m_placeholdersAdded.contains(kStampName.scheme())) {
            // The scheme is the key that tells the resource is in. The set is cleared by fill,
            // because a build begins by emptying the document and its resources.
            m_placeholdersAdded.insert(kStampName.scheme());
            const QImage clock = previewClock(m_font, m_textColor, m_dpr);
            m_clockSize = clock.deviceIndependentSize();
            doc->addResource(QTextDocument::ImageResource, kStampName, clock);
        }
        return {kStampName.toString(), m_clockSize.width(), m_clockSize.height(),
                value.toVariant().toString()};
    }
    // An image whose value is not a string ends up here too and gets the general mark.
    const bool video = key == u"video";
    const QUrl name = video ? kVideoName : kOtherName;
    // Asking the document for a resource it lacks would make the view try to fetch it.
    if (!m_placeholdersAdded.contains(name.scheme())) {
        m_placeholdersAdded.insert(name.scheme());
        doc->addResource(QTextDocument::ImageResource, name,
                         previewPlaceholder(video ? PreviewMark::Video : PreviewMark::Other,
                                            m_placeholderColor, m_dpr));
    }
    return {name.toString(), kPreviewPlaceholderSide * (video ? 1.5 : 1), kPreviewPlaceholderSide};
}

void NotePreviewDocument::fill() {
    QTextDocument* doc = document();
    if (!doc || !m_document)
        return;
    // Names, positions and marks belong to one build and start afresh. m_settledImages stays, so a
    // restyle draws the images read before at once, at the size the new width allows.
    m_imageNames.clear();
    m_imagePositions.clear();
    m_drawnAtBuild.clear();
    m_placeholdersAdded.clear();
    m_webImageCount = 0;
    m_loadingMark = previewPlaceholder(PreviewMark::Loading, m_placeholderColor, m_dpr);
    DeltaDecodeOptions options;
    options.linkColor = m_linkColor;
    options.embedImage = [this](const QJsonObject& embed, const QJsonObject&) {
        return embedImage(embed);
    };
    // The builder reads from m_document, which must stay in place until the builder is reset;
    // apply therefore resets it before replacing the document.
    m_builder = std::make_unique<DeltaBuilder>(*m_document, doc, std::move(options));
    fillStep(m_builder.get(), true);
}

// A slice of the note per turn of the event loop: the view lays out and draws each slice as it
// comes, and input is handled between slices.
void NotePreviewDocument::fillStep(DeltaBuilder* builder, bool first) {
    if (builder != m_builder.get())
        return; // a newer text or look took over
    QTextDocument* doc = document();
    if (!doc) {
        m_builder.reset();
        return;
    }
    // Asks for no more than the limit leaves: with a limit of 5000 and slices of 2000, say, the
    // steps ask for 2000, 2000 and 1000.
    bool done = builder->step(std::min(kSliceCharacters, kMaxPreviewCharacters - builder->added()));
    m_truncated = !done && builder->added() >= kMaxPreviewCharacters;
    if (m_truncated) {
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat more;
        more.setForeground(m_placeholderColor);
        // A block of its own with a default format, so the mark does not take on the list or
        // heading format of the last line.
        cursor.insertBlock(QTextBlockFormat(), more);
        cursor.insertText(QStringLiteral("…"), more);
        done = true;
    }
    if (first) {
        // The first step cleared the document and its resources.
        doc->addResource(QTextDocument::ImageResource, kBrokenName,
                         previewPlaceholder(PreviewMark::Broken, m_placeholderColor, m_dpr));
        // Set after the first slice, so that the start can be shown while the rest is still being
        // added.
        setHasPreview(true);
    }
    if (!done) {
        setLoading(true);
        QTimer::singleShot(0, this, [this, builder] { fillStep(builder, false); });
        return;
    }
    // A null builder tells setWebImagesAllowed that the build is over.
    m_builder.reset();

    if (!m_imageNames.isEmpty()) {
        // Maps names back to sources, as the document knows an image by name only. The marks for
        // stamps, videos and unreadable images are not in it and are passed over below.
        QHash<QString, QString> sourceOf;
        for (auto it = m_imageNames.cbegin(); it != m_imageNames.cend(); ++it)
            sourceOf.insert(it.value(), it.key());
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat f = fragment.charFormat();
                if (!f.isImageFormat())
                    continue;
                const QString source = sourceOf.value(f.toImageFormat().name());
                if (source.isEmpty())
                    continue;
                // Neighbouring images with the same format share one fragment: length 3 at
                // position 10 gives 10, 11 and 12. The positions stay true later because drawImage
                // changes formats and not the text.
                for (int i = 0; i < fragment.length(); ++i)
                    m_imagePositions[source].append(fragment.position() + i);
            }
    }
    setLoading(false);
    Q_EMIT documentFilled();
    // Taken out of the member first, so a restyle does not announce them again. A source read
    // ahead but beyond the shown part is not announced.
    const QStringList announced = std::exchange(m_announceImages, {});
    for (const QString& source : announced)
        if (m_drawnAtBuild.contains(source))
            Q_EMIT imageSettled(source, !m_settledImages.value(source).isNull());
    loadImages();
}

void NotePreviewDocument::loadImages() {
    const QStringList sources = m_imageNames.keys();
    for (const QString& source : sources) {
        if (m_drawnAtBuild.contains(source))
            continue;
        // Came in while slices were still being added, when its positions were not yet known, so
        // it is drawn now.
        if (m_settledImages.contains(source))
            drawImage(source, m_settledImages.value(source));
        else if (!m_pendingImages.contains(source) && (m_webImagesAllowed || !isWebImage(source)))
            loadImage(source);
    }
    fetchWebImages();
}

void NotePreviewDocument::loadImage(const QString& source) {
    m_pendingImages.insert(source);
    if (isWebImage(source)) {
        // Past the cap a web image keeps its placeholder.
        if (m_webRequested >= kMaxWebImages) {
            // Queued, so that the result arrives after the loop in loadImages, as a real load's
            // does. The empty image makes drawImage show the broken mark and counts as settled, so
            // the source is not asked for again.
            QMetaObject::invokeMethod(
                this,
                [this, generation = m_generation, source] { imageReady(generation, source, {}); },
                Qt::QueuedConnection);
            return;
        }
        // Reset in refresh only, so the cap holds for one text across restyles.
        ++m_webRequested;
        m_webQueue.append(source);
        return;
    }
    const QString path = localImagePath(source);
    if (path.isEmpty()) {
        // Nothing this preview can read (a data address, a relative path…): the placeholder.
        QMetaObject::invokeMethod(
            this, [this, generation = m_generation, source] { imageReady(generation, source, {}); },
            Qt::QueuedConnection);
        return;
    }
    readInBackground(source, {}, path);
}

void NotePreviewDocument::readInBackground(const QString& source, const QByteArray& bytes,
                                           const QString& path) {
    const quint64 generation = m_generation;
    QFuture<QImage> reading = QtConcurrent::run(
        [bytes, path] { return readImageBounded(bytes, path, kMaxImageBytes, kMaxImageSide); });
    reading.then(this, [this, generation, source](const QImage& image) {
        imageReady(generation, source, image);
    });
}

// A few web images at a time: the next one goes out as one comes in.
void NotePreviewDocument::fetchWebImages() {
    // Replies already deleted leave null pointers, which would take up places in the count below.
    m_replies.removeAll(nullptr);
    while (!m_webQueue.isEmpty() && m_replies.size() < kWebImagesAtOnce) {
        const QString source = m_webQueue.takeFirst();
        loadFromWeb(source, QUrl(source.trimmed()));
    }
}

void NotePreviewDocument::loadFromWeb(const QString& source, const QUrl& url) {
    // Prefers the manager kept from before, then the QML engine's, and creates one only when there
    // is neither. The engine's is looked up each time; the one created here is kept.
    QNetworkAccessManager* network = m_network;
    if (!network) {
        if (QQmlEngine* engine = qmlEngine(this))
            network = engine->networkAccessManager();
    }
    if (!network) {
        network = new QNetworkAccessManager(this);
        m_network = network;
    }
    QNetworkRequest request(url);
    QNetworkReply* reply = network->get(request);
    m_replies.append(reply);
    // The time bound counts from the request: a transfer timeout alone restarts with every byte,
    // so a server that sends one now and then would hold the image open for ever.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    // Aborting makes the reply finish with an error, so a late image ends as the broken mark. The
    // timer is a child of the reply and goes with it.
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(m_imageTimeoutMs);
    const quint64 generation = m_generation;
    // The total is -1 when the length is not known, so the bytes received are checked too.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxImageBytes || total > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation, source] {
        reply->deleteLater();
        // Frees the place before fetchWebImages counts the replies. A reply of an older generation
        // starts nothing new.
        m_replies.removeAll(reply);
        if (generation == m_generation)
            fetchWebImages();
        if (reply->error() != QNetworkReply::NoError) {
            imageReady(generation, source, {});
            return;
        }
        readInBackground(source, reply->readAll(), {});
    });
}

void NotePreviewDocument::imageReady(quint64 generation, const QString& source,
                                     const QImage& image) {
    if (generation != m_generation || !document() || !m_imageNames.contains(source))
        return;
    m_pendingImages.remove(source);
    // A null image is stored too, which keeps a failed source from being asked for again until the
    // next refresh.
    m_settledImages.insert(source, image);
    drawImage(source, image);
    Q_EMIT imageSettled(source, !image.isNull());
}

void NotePreviewDocument::drawImage(const QString& source, const QImage& image) {
    QTextDocument* doc = document();
    const QList<int> positions = m_imagePositions.value(source);
    QTextCursor cursor(doc);
    // One edit block groups the format changes, so the document is laid out once and not for each
    // position.
    cursor.beginEditBlock();
    if (image.isNull()) {
        for (int position : positions) {
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            QTextImageFormat f = cursor.charFormat().toImageFormat();
            f.setName(kBrokenName.toString());
            cursor.setCharFormat(f);
        }
    } else {
        // Same name, new picture: the formats in the text already point to it, and only their
        // width and height need to change.
        doc->addResource(QTextDocument::ImageResource, QUrl(m_imageNames.value(source)), image);
        const QSizeF size = drawnSize(image);
        for (int position : positions) {
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            QTextImageFormat f = cursor.charFormat().toImageFormat();
            f.setWidth(size.width());
            f.setHeight(size.height());
            cursor.setCharFormat(f);
        }
    }
    cursor.endEditBlock();
}

// An image is drawn at its own size, no wider than the widest allowed.
QSizeF NotePreviewDocument::drawnSize(const QImage& image) const {
    // With 600 allowed, a 1200x800 image is drawn at 600x400 and a 300x200 one keeps its size. The
    // max below avoids dividing by zero for an empty image.
    const qreal width = std::min<qreal>(image.width(), m_maxImageWidth);
    return {width, image.height() * width / std::max(1, image.width())};
}

QString NotePreviewDocument::linkAt(int position) const {
    QTextDocument* doc = document();
    if (!doc || position < 0 || position >= doc->characterCount())
        return {};
    QTextCursor cursor(doc);
    // The character after the position first (where a click lands), then the one before it.
    for (int at : {position + 1, position}) {
        if (at <= 0 || at >= doc->characterCount())
            continue;
        // charFormat describes the character before the cursor, hence position + 1 for the one
        // after. With a link on characters 5 to 9, position 5 reads character 5; position 10 finds
        // no link on character 10, then finds it on character 9.
        cursor.setPosition(at);
        const QTextCharFormat f = cursor.charFormat();
        if (f.isAnchor() && !f.anchorHref().isEmpty())
            return f.anchorHref();
    }
    return {};
}

bool NotePreviewDocument::isFollowedLink(const QString& target) {
    const QString t = target.trimmed().toLower();
    return t.startsWith(u"vantora://") || t.startsWith(u"http://") || t.startsWith(u"https://");
}

// Opens nothing itself: it emits the signal with the target as given, outer spaces included, and
// the result says whether it did.
bool NotePreviewDocument::openLink(const QString& target) {
    if (!isFollowedLink(target))
        return false;
    Q_EMIT linkActivated(target);
    return true;
}

} // namespace vantora
