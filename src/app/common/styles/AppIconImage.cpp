/*
 * Draws one icon shape into a fresh transparent image, scaling the 24-unit grid to the requested
 * pixels.
 */
#include "common/styles/AppIconImage.h"

#include "common/styles/AppIconSet.h"

#include <QPainter>
#include <QPen>

namespace vantora {

QImage renderAppIcon(const AppIconShape* shape, const QColor& color, bool filled, qreal lineWidth,
                     QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty size gives a null image, which a painter cannot draw on.
    if (!shape || image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / 24.0, size.height() / 24.0);
    if (filled || shape->solid)
        painter.fillPath(shape->path, color);
    if (!shape->solid)
        painter.strokePath(shape->path,
                           QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return image;
}

} // namespace vantora
