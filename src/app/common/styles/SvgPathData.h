#pragma once

#include <QPainterPath>
#include <QStringView>

namespace vantora {

// The result of reading SVG path data ("M12 5V19M5 12H19", the `d` attribute of a <path>).
// On an error the path holds everything before the faulty command, as an SVG viewer draws it,
// and `errorAt` is the offset of the character where reading stopped (-1 when all of it was read).
struct SvgPathData {
    QPainterPath path;
    qsizetype errorAt = -1;

    bool ok() const { return errorAt < 0; }
};

// Reads the commands M L H V C S Q T A Z in both cases (lower case: relative to the current
// point), repeated without their letter, with numbers in every form SVG allows ("1.5.5" is two
// numbers, "-.9", "2e-3"). Elliptical arcs become cubic Béziers; radii too small to reach the end
// point grow as SVG asks, a zero radius draws a straight line. The fill rule is odd-even.
SvgPathData parseSvgPathData(QStringView data);

} // namespace vantora
