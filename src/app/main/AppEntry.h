#pragma once

#include <QtCore/qglobal.h>

class QQuickView;

namespace vantora {

// Runs the application's entry inside the window the host created. Returns false when the
// first screen could not be loaded.
Q_DECL_EXPORT bool startApp(QQuickView* view);

} // namespace vantora
