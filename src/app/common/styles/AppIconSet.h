#pragma once

#include <QPainterPath>
#include <QStringView>

namespace vantora {

// One icon of the app's own set: a path on a 24 x 24 grid. Line icons are stroked (and filled
// too when asked, for their closed outlines); solid icons are filled only.
struct AppIconShape {
    QPainterPath path;
    bool solid = false;
};

// The icon of that name, or nullptr for a name the set does not have. The set is read once, on
// first use, from any thread.
const AppIconShape* appIconShape(QStringView name);

} // namespace vantora
