/*
 * Turns an image id from QML into a drawn icon. requestImage settles the size first, then parseId
 * splits the id into name, fill flag, line width and colour, appIconShape looks the name up, and
 * renderAppIcon paints it. Failures on the way still end in a transparent image of the settled
 * size. The provider keeps no state between requests.
 */
#include "common/styles/AppIconProvider.h"

#include "common/styles/AppIconImage.h"
#include "common/styles/AppIconSet.h"

#include <QStringView>

#include <cmath>
#include <optional>

namespace vantora {

namespace {

// Icons are small; a larger request is a fault, not a reason to allocate that much.
constexpr int kMaxSide = 1024;
constexpr int kDefaultSide = 24;

struct IconRequest {
    // A view into the id, valid only while that string lives.
    QStringView name;
    QColor color;
    bool filled = false;
    qreal lineWidth = 2;
};

// "#RRGGBB" or "#AARRGGBB", as QML writes a colour.
std::optional<QColor> parseColor(QStringView text) {
    if (!text.startsWith(u'#'))
        return std::nullopt;
    const QStringView hex = text.sliced(1);
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // The number conversion alone would be too lenient, for instance about surrounding white
    // space, so each character is checked first.
    for (const QChar c : hex) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    }
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Six digits carry no alpha and are made opaque; eight keep theirs, so #80FF0000 is red at
    // alpha 128.
    return hex.size() == 6 ? QColor::fromRgb(value | 0xff000000u) : QColor::fromRgba(value);
}

// Needs exactly three slashes. In "add/0/2/#ff0000" they stand at 3, 5 and 7, which gives the name
// "add", the flag "0", the width "2" and the colour from position 8 on.
std::optional<IconRequest> parseId(QStringView id) {
    const qsizetype a = id.indexOf(u'/');
    const qsizetype b = a < 0 ? -1 : id.indexOf(u'/', a + 1);
    const qsizetype c = b < 0 ? -1 : id.indexOf(u'/', b + 1);
    if (c < 0 || id.indexOf(u'/', c + 1) >= 0)
        return std::nullopt;
    IconRequest request;
    request.name = id.first(a);
    const QStringView filled = id.sliced(a + 1, b - a - 1);
    const std::optional<QColor> color = parseColor(id.sliced(c + 1));
    if (!color || (filled != u"0" && filled != u"1"))
        return std::nullopt;
    request.color = *color;
    request.filled = filled == u"1";
    bool ok = false;
    const double width = id.sliced(b + 1, c - b - 1).toDouble(&ok);
    if (!ok || !std::isfinite(width) || width > 24)
        return std::nullopt;
    // As a canvas does: a width of zero or less leaves the default hairline of one unit.
    request.lineWidth = width > 0 ? width : 1;
    return request;
}

// A missing side copies the other: 48 x 0 becomes 48 x 48. Each side is capped separately, so 2000
// x 16 becomes 1024 x 16.
QSize imageSize(const QSize& requested) {
    int w = requested.width();
    int h = requested.height();
    if (w <= 0 && h <= 0)
        w = h = kDefaultSide;
    else if (w <= 0)
        w = h;
    else if (h <= 0)
        h = w;
    return {std::min(w, kMaxSide), std::min(h, kMaxSide)};
}

} // namespace

AppIconProvider::AppIconProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image) {}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QSize side = imageSize(requestedSize);
    // Reported before the id is parsed, so it matches the returned image for a bad id too.
    if (size)
        *size = side;
    const std::optional<IconRequest> request = parseId(id);
    if (!request)
        return renderAppIcon(nullptr, {}, false, 0, side);
    const std::optional<AppIconShape> shape = appIconShape(request->name);
    return renderAppIcon(shape ? &*shape : nullptr, request->color, request->filled,
                         request->lineWidth, side);
}

} // namespace vantora
