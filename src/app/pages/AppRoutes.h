#pragma once

#include <QString>
#include <QUrl>

namespace vantora {

// Address of a view file of the App QML module, given by its path under src/app.
QUrl appViewUrl(const QString& pathUnderApp);

// The first route of the application.
inline constexpr auto kFirstRoute = "/tabs";

} // namespace vantora
