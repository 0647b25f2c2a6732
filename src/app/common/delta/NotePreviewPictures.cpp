/*
 * Paints a note preview's marks with QPainter instead of loading picture files. Both public
 * functions work out a size in logical pixels, get a transparent image from `canvas` and draw on
 * it in those same units. They keep no state between calls, so a new colour, font or pixel ratio
 * needs a new call.
 */
#include "common/delta/NotePreviewPictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace vantora {

namespace {

QImage canvas(QSizeF logical, qreal dpr) {
    // At least one pixel each way, since a size that rounds to zero would give a null image that
    // cannot be painted on. A video mark of 36 by 24 at ratio 1.5 becomes 54 by 36 pixels.
    QImage image((logical * dpr).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    // Must be set before a painter opens on the image: it lets the callers draw in logical units
    // at every ratio.
    image.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised memory, which would show around the strokes.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage previewPlaceholder(PreviewMark mark, const QColor& colour, qreal dpr) {
    const QSizeF size = mark == PreviewMark::Video
                            ? QSizeF(kPreviewPlaceholderSide * 1.5, kPreviewPlaceholderSide)
                            : QSizeF(kPreviewPlaceholderSide, kPreviewPlaceholderSide);
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 1.5 wide and reaches 0.75 past its line, so the inset of 1 keeps the outline from
    // being cut off at the edge.
    const QRectF box = QRectF(QPointF(), size).adjusted(1, 1, -1, -1);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 3, 3);
    const QPointF c = box.center();
    switch (mark) {
    case PreviewMark::Loading: // a landscape: a hill and a sun
        p.drawLine(QPointF(box.left() + 4, box.bottom() - 5), QPointF(c.x(), c.y() + 1));
        p.drawLine(QPointF(c.x(), c.y() + 1), QPointF(box.right() - 4, box.bottom() - 5));
        p.drawEllipse(QPointF(box.right() - 7, box.top() + 7), 2, 2);
        break;
    case PreviewMark::Broken:
        p.drawLine(box.topLeft() + QPointF(6, 6), box.bottomRight() - QPointF(6, 6));
        p.drawLine(box.topRight() + QPointF(-6, 6), box.bottomLeft() + QPointF(6, -6));
        break;
    case PreviewMark::Video: {
        QPainterPath play;
        play.moveTo(c + QPointF(-4, -6));
        play.lineTo(c + QPointF(6, 0));
        play.lineTo(c + QPointF(-4, 6));
        play.closeSubpath();
        p.fillPath(play, colour);
        break;
    }
    case PreviewMark::Other:
        p.drawEllipse(c, 2, 2);
        break;
    }
    return image;
}

QImage previewClock(const QFont& font, const QColor& colour, qreal dpr) {
    const QFontMetricsF metrics(font);
    const qreal iconSide = metrics.height() * 0.8;
    const qreal gap = metrics.height() * 0.25;
    // The gap is transparent width inside the picture itself. A line height of 20 gives an icon of
    // 16, a gap of 5 and an image of 21 by 20.
    const QSizeF size(iconSide + gap, metrics.height());
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF dial(0.5, (size.height() - iconSide) / 2 + 0.5, iconSide - 1, iconSide - 1);
    p.setPen(QPen(colour, 1.4));
    p.drawEllipse(dial);
    const QPointF c = dial.center();
    p.drawLine(c, c - QPointF(0, iconSide * 0.3));
    p.drawLine(c, c + QPointF(iconSide * 0.22, 0));
    return image;
}

} // namespace vantora
