/*
 * Decodes note pictures within size bounds and sorts a picture's source text into local paths and
 * web addresses, ignoring case and outer spaces.
 */
#include "common/delta/NoteImageSources.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace vantora {

QImage readImageBounded(const QByteArray& bytes, const QString& path, qint64 maxBytes,
                        int maxSide) {
    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after the
    // reader.
    QBuffer buffer;
    QImageReader reader;
    if (path.isEmpty()) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > maxBytes)
            return {};
        reader.setFileName(path);
    }
    reader.setAutoTransform(true);
    // Asked for before decoding, so the scaling is part of the read: with maxSide 2000, a
    // 4000x3000 picture comes out as 2000x1500. A picture whose size is not known beforehand is
    // read unscaled.
    const QSize size = reader.size();
    const int side = maxSide;
    if (size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}

QString localImagePath(const QString& source) {
    const QString trimmed = source.trimmed();
    const QString lower = trimmed.toLower();
    if (lower.startsWith(u"assets/"))
        return QStringLiteral(":/") + trimmed;
    if (lower.startsWith(u"file:"))
        return QUrl(trimmed).toLocalFile();
    // Qt counts paths that start with a colon, its resources, as absolute; they are turned away
    // here.
    if (QDir::isAbsolutePath(trimmed) && !trimmed.startsWith(u':'))
        return trimmed;
    return {};
}

bool isWebImage(const QString& source) {
    const QString lower = source.trimmed().toLower();
    return lower.startsWith(u"http://") || lower.startsWith(u"https://");
}

} // namespace vantora
