#include "common/core/GlobalService.h"
#include "common/styles/AppStyle.h"

namespace vantora {

namespace {

AppStyle::Mode modeOf(GlobalService::ThemeMode mode) {
    switch (mode) {
    case GlobalService::ThemeMode::Light:
        return AppStyle::Mode::Light;
    case GlobalService::ThemeMode::Dark:
        return AppStyle::Mode::Dark;
    case GlobalService::ThemeMode::System:
        break;
    }
    return AppStyle::Mode::System;
}

} // namespace

// Kept apart from AppStyle.cpp so that code using the style alone does not pull in the settings.
// The zoom goes both ways: the settings keep it across restarts, the shortcuts change it here.
void AppStyle::followGlobalService(GlobalService* settings) {
    if (!settings)
        return;
    setMode(modeOf(settings->themeMode()));
    setZoom(settings->zoom());
    connect(settings, &GlobalService::themeModeChanged, this,
            [this, settings] { setMode(modeOf(settings->themeMode())); });
    connect(settings, &GlobalService::zoomChanged, this,
            [this, settings] { setZoom(settings->zoom()); });
    connect(this, &AppStyle::zoomChanged, settings,
            [this, settings] { settings->changeZoom(m_zoom); });
}

} // namespace vantora
