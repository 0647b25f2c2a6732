#pragma once

#include <QPointer>

class QJSEngine;
class QObject;
class QQmlEngine;

namespace vantora {

class AppStyle;
class GlobalService;
class LxHud;
class Navigator;
class TextsBridge;

// The app-wide objects every view reaches as a typed singleton of the Vantora module:
// Navigator, GlobalService, Texts, LxHud and AppStyle. The composition root sets them before
// the first view loads (a test sets its own); the module's singleton factories hand them out,
// owned by C++, never by the engine.
struct QmlGlobals {
    QPointer<Navigator> navigator;
    QPointer<GlobalService> settings;
    QPointer<TextsBridge> texts;
    QPointer<LxHud> hud;
    QPointer<AppStyle> style;
};
QmlGlobals& qmlGlobals();

// The object for a singleton factory: kept in C++ ownership so the engine never deletes it.
template <typename T> T* qmlGlobal(const QPointer<T>& object, QJSEngine* engine);

// Sets the hud and the theme (and the texts) the views reach, and gives `engine` the theme's
// icon provider. With no style given, a new one owned by the engine. The overlay host
// (utils/hud/OverlayHost.qml) reads both.
void registerHudQml(QQmlEngine* engine, LxHud* hud, AppStyle* style = nullptr);

} // namespace vantora
