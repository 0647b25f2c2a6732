#pragma once

class QQmlEngine;

namespace vantora {

class AppStyle;
class LxHud;

// Makes the hud and the theme reachable from QML as the context properties "lxHud" and
// "appStyle". With no style given, a new one owned by the engine. The overlay host
// (utils/hud/OverlayHost.qml) reads both.
void registerHudQml(QQmlEngine* engine, LxHud* hud, AppStyle* style = nullptr);

} // namespace vantora
