#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace vantora {

// The small pictures a note preview draws itself, at the screen's pixel ratio.

// The side of a placeholder (a video's is half as wide again), in logical pixels.
constexpr qreal kPreviewPlaceholderSide = 24;

enum class PreviewMark { Loading, Broken, Video, Other };

// The small grey box that stands for an image not drawn (yet), a video or an unknown embed.
QImage previewPlaceholder(PreviewMark mark, const QColor& colour, qreal dpr);

// The clock before a time stamp's text, as tall as a line of `font` with a gap after it.
QImage previewClock(const QFont& font, const QColor& colour, qreal dpr);

} // namespace vantora
