#include "utils/hud/HudQml.h"

#include "common/styles/AppStyle.h"
#include "utils/hud/LxHud.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace vantora {

void registerHudQml(QQmlEngine* engine, LxHud* hud, AppStyle* style) {
    if (!style)
        style = new AppStyle(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("lxHud"), hud);
    engine->rootContext()->setContextProperty(QStringLiteral("appStyle"), style);
}

} // namespace vantora
