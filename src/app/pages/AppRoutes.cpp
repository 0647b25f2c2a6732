#include "pages/AppRoutes.h"

#include "pages/AppPages.h"
#include "routes/Navigator.h"

namespace vantora {

QUrl appViewUrl(const QString& pathUnderApp) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantora/") + pathUnderApp);
}

void registerAppRoutes(Navigator& navigator) {
    registerAppPages(navigator);
}

} // namespace vantora
