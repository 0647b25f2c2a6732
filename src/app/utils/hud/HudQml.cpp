/*
 * Holds the one set of app-wide objects that QML singleton factories hand to views, and fills in
 * the hud, the style and the texts. The set keeps QPointers, so an object destroyed elsewhere
 * reads as null instead of dangling. Registration has to run before a view asks for the hud or the
 * style, or the factory gets null.
 */
#include "utils/hud/HudQml.h"

#include "common/core/GlobalService.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppIconProvider.h"
#include "common/styles/AppStyle.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace vantora {

QmlGlobals& qmlGlobals() {
    static QmlGlobals globals;
    return globals;
}

template <typename T> T* qmlGlobal(const QPointer<T>& object, QJSEngine* engine) {
    Q_UNUSED(engine);
    if (object)
        QJSEngine::setObjectOwnership(object.data(), QJSEngine::CppOwnership);
    return object.data();
}

// The template's body lives in this .cpp, so other sources can link only against the types
// instantiated here. A new global type needs its own line.
template Navigator* qmlGlobal(const QPointer<Navigator>&, QJSEngine*);
template GlobalService* qmlGlobal(const QPointer<GlobalService>&, QJSEngine*);
template TextsBridge* qmlGlobal(const QPointer<TextsBridge>&, QJSEngine*);
template LxHud* qmlGlobal(const QPointer<LxHud>&, QJSEngine*);
template AppStyle* qmlGlobal(const QPointer<AppStyle>&, QJSEngine*);

void registerHudQml(QQmlEngine* engine, LxHud* hud, AppStyle* style) {
    // The engine is the parent, so this default style dies with it and the QPointer in the globals
    // turns null.
    if (!style)
        style = new AppStyle(engine);
    // The theme's icons (AppIcon.qml) come from this engine's icon provider.
    if (!engine->imageProvider(QLatin1String(kAppIconProvider)))
        engine->addImageProvider(QLatin1String(kAppIconProvider), new AppIconProvider);
    // The navigator and settings pointers are left as they are; they are set elsewhere.
    QmlGlobals& globals = qmlGlobals();
    globals.hud = hud;
    globals.style = style;
    globals.texts = TextsBridge::instance();
}

} // namespace vantora
