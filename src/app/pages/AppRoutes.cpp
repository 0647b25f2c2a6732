/*
 * Turns paths under src/app into addresses inside the QML module's resources.
 */
#include "pages/AppRoutes.h"

namespace vantora {

QUrl appViewUrl(const QString& pathUnderApp) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantora/") + pathUnderApp);
}

} // namespace vantora
