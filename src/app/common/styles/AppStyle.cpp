/*
 * Keeps the app's light or dark state and its size scale, and signals when either really changes.
 * Setters store one input each (mode, platform scheme, window size, desktop text size, zoom) and
 * then call refreshDark or refreshScale, which derive the result and stay silent if it is the
 * same. Watcher objects feed platform changes into the same setters. The scale follows the window
 * until followDesktop is called, and the desktop's text size from then on.
 */
#include "common/styles/AppStyle.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyleHints>

#include <algorithm>
#include <functional>
#include <iterator>

namespace vantora {

namespace {

// Watches the platform for a change of colour scheme, or of another application-wide event.
class PlatformSchemeWatcher : public QObject {
public:
    // The style becomes the parent, so the watcher dies with it and the callback, which captures
    // the style, cannot outlive it.
    PlatformSchemeWatcher(AppStyle* style, std::function<void()> onChange,
                          QEvent::Type type = QEvent::ApplicationPaletteChange)
        : QObject(style)
        , m_onChange(std::move(onChange))
        , m_type(type) {
        if (!qGuiApp)
            return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // From Qt 6.5 the scheme has its own signal; the event filter serves older versions and
        // the other event types.
        if (type == QEvent::ApplicationPaletteChange) {
            connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
                    [this] { m_onChange(); });
            return;
        }
#endif
        qGuiApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees the events of other objects too; this test lets
        // through only those sent to the application itself.
        if (watched == qGuiApp && event->type() == m_type)
            m_onChange();
        return false;
    }

private:
    std::function<void()> m_onChange;
    QEvent::Type m_type;
};

} // namespace

AppStyle::AppStyle(QObject* parent)
    : QObject(parent) {
    m_systemDark = platformDark();
    refreshDark();
    new PlatformSchemeWatcher(this, [this] { setSystemDark(platformDark()); });
}

// Without an application object there is no palette or hint to ask, so the answer is light.
bool AppStyle::platformDark() {
    if (!qGuiApp)
        return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    // Qt 6.4 has no colour-scheme hint: a dark window background means a dark platform theme.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128;
}

void AppStyle::setMode(Mode mode) {
    m_mode = mode;
    refreshDark();
}

void AppStyle::setSystemDark(bool dark) {
    m_systemDark = dark;
    refreshDark();
}

void AppStyle::refreshDark() {
    // The platform's scheme counts only in System mode, but it is stored in the others too, so a
    // switch back to System is right at once.
    const bool dark = m_mode == Mode::Dark || (m_mode == Mode::System && m_systemDark);
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT schemeChanged();
}

bool AppStyle::dark() const {
    return m_dark;
}

const ColorScheme& AppStyle::scheme() const {
    return m_dark ? ColorScheme::dark() : ColorScheme::light();
}

void AppStyle::setWindowSize(qreal width, qreal height) {
    if (width <= 0 || height <= 0 || m_followsDesktop)
        return;
    // The smaller of the two ratios keeps a wide desktop window from blowing sizes up; the
    // bounds keep text readable in a tiny or a huge window.
    m_windowScale =
        std::clamp(std::min(width / kDesignWidth, height / kDesignHeight), kMinScale, kMaxScale);
    refreshScale();
}

void AppStyle::followDesktop() {
    if (m_followsDesktop)
        return;
    // Set before the text size is applied, because refreshScale picks its base by this flag. It is
    // not cleared here, and setWindowSize does nothing from now on.
    m_followsDesktop = true;
    new PlatformSchemeWatcher(
        this, [this] { setDesktopTextPixels(platformTextPixels()); },
        QEvent::ApplicationFontChange);
    setDesktopTextPixels(platformTextPixels());
}

void AppStyle::setDesktopTextPixels(qreal pixels) {
    if (pixels <= 0)
        return;
    m_desktopTextPixels = pixels;
    refreshScale();
}

qreal AppStyle::platformTextPixels() {
    if (!qGuiApp)
        return kDesignTextUnits;
    const QFont font = QGuiApplication::font();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // Points to logical pixels by the screen's logical DPI (the desktop's font scaling). The
    // device pixel ratio needs no factor here: logical pixels already carry it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96;
    // A point is 1/72 inch, so 10 pt at 96 DPI gives about 13.3 pixels.
    return font.pointSizeF() * dpi / 72;
}

void AppStyle::setZoom(qreal zoom) {
    // Takes the first and last steps as the bounds, so kZoomSteps must be in ascending order;
    // zoomIn and zoomOut rely on that as well.
    zoom = std::clamp(zoom, std::begin(kZoomSteps)[0], std::end(kZoomSteps)[-1]);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    // Goes out before the scale is recomputed, so a directly connected handler that calls u()
    // still gets the old scale.
    Q_EMIT zoomChanged();
    refreshScale();
}

void AppStyle::zoomIn() {
    for (const qreal step : kZoomSteps) {
        // The margin keeps a zoom that differs from its step only by rounding from landing on the
        // same step again. At the largest step nothing matches and the zoom stays.
        if (step > m_zoom + 0.001) {
            setZoom(step);
            return;
        }
    }
}

void AppStyle::zoomOut() {
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
        if (*it < m_zoom - 0.001) {
            setZoom(*it);
            return;
        }
    }
}

void AppStyle::refreshScale() {
    // Zoom multiplies whichever base applies, so it survives a resize or a change of desktop font.
    const qreal base = m_followsDesktop ? m_desktopTextPixels / kDesignTextUnits : m_windowScale;
    const qreal scale = base * m_zoom;
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    Q_EMIT scaleChanged();
}

qreal AppStyle::u(qreal designUnits, qreal) const {
    return designUnits * m_scale;
}

QColor AppStyle::signColor(double value, bool darkDependency) const {
    Q_UNUSED(darkDependency);
    if (value > 0)
        return redColor();
    if (value < 0)
        return greenColor();
    return greyColor();
}

// The result is rich text, so other characters are escaped: "B<5" becomes a red B followed by
// "&lt;5", not the start of a tag.
QString AppStyle::conditionMarkup(const QString& summary, bool bold) {
    const QString letter = bold ? QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                                : QStringLiteral("<font color=\"%1\">%2</font>");
    const QString buy = letter.arg(redColor().name(), QStringLiteral("B"));
    const QString sale = letter.arg(blueColor().name(), QStringLiteral("S"));
    QString out;
    for (const QChar c : summary) {
        if (c == QLatin1Char('B'))
            out += buy;
        else if (c == QLatin1Char('S'))
            out += sale;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("<br>");
        else
            out += QString(c).toHtmlEscaped();
    }
    return out;
}

QString AppStyle::meetMarkup(const QString& letters) {
    // Red 400 and blue 400.
    const QString buy = QColor(QRgb(0xEF5350)).name();
    const QString other = QColor(QRgb(0x42A5F5)).name();
    QString out;
    // Each character other than B takes the second colour, and line breaks get no special
    // treatment, unlike in conditionMarkup.
    for (const QChar c : letters)
        out += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                   .arg(c == QLatin1Char('B') ? buy : other, QString(c).toHtmlEscaped());
    return out;
}

QColor AppStyle::greyColor() const {
    return m_dark ? QColor(QRgb(0x8E8E93)) : QColor(0x9E9E9E);
}

QColor AppStyle::darkGreyColor() const {
    return m_dark ? QColor(QRgb(0xBDBDBD)) : QColor(0x616161);
}

} // namespace vantora
