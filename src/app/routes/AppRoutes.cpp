#include "routes/AppRoutes.h"

#include "routes/Navigator.h"

namespace vantora {

QUrl appViewUrl(const QString& pathUnderApp) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantora/") + pathUnderApp);
}

void registerAppRoutes(Navigator& navigator) {
    // The tab frame with its two home pages; the screens' own modules add their routes here as
    // they are built.
    navigator.addRoute({.name = QString::fromLatin1(kFirstRoute),
                        .view = appViewUrl(QStringLiteral("routes/StartFrame.qml")),
                        .binding = {}});
}

} // namespace vantora
