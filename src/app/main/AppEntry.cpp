#include "main/AppEntry.h"

#include <QQmlEngine>
#include <QQuickView>

namespace vantora {

bool startApp(QQuickView* view)
{
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vantora/main/Main.qml")));
    return view->status() == QQuickView::Ready;
}

} // namespace vantora
