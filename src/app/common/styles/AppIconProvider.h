#pragma once

#include <QQuickImageProvider>

namespace vantora {

// Icons of the app's set as images for QML, under the name kAppIconProvider:
//
//   image://appicon/<name>/<filled>/<line width>/<colour>
//
// <filled> is 0 or 1, <line width> a number in grid units, <colour> #RRGGBB or #AARRGGBB as QML
// writes a colour (the URL's fragment, which reaches the provider as the id's end). The image has
// the size asked for (24 x 24 without one), in device pixels. An unknown name gives a transparent
// image; a malformed id gives one as well.
class AppIconProvider : public QQuickImageProvider {
public:
    AppIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

inline constexpr auto kAppIconProvider = "appicon";

} // namespace vantora
