#pragma once

#include <QPainterPath>
#include <QStringView>

#include <optional>

namespace vantora {

// One icon of the app's own set: a path on a 24 x 24 grid. Line icons are stroked (and filled
// too when asked, for their closed outlines); solid icons are filled only.
struct AppIconShape {
    QPainterPath path;
    bool solid = false;
};

// The icon of that name, read from its path data at each call (a few microseconds; callers keep
// the images they draw), or nothing for a name the set does not have. Safe from any thread.
std::optional<AppIconShape> appIconShape(QStringView name);

} // namespace vantora
