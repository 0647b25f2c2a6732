#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace vantora {

struct AppIconShape;

// An icon of the set drawn into an image of `size` pixels: the 24 x 24 grid scaled to it,
// antialiased, strokes `lineWidth` grid units wide with round caps and joins. Line icons are
// stroked and, when `filled`, also filled (odd-even); solid icons are filled only. Without a shape
// the image is transparent.
QImage renderAppIcon(const AppIconShape* shape, const QColor& color, bool filled, qreal lineWidth,
                     QSize size);

} // namespace vantora
