#include "common/styles/AppStyle.h"

#include "common/core/ServiceRegistry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

#include <algorithm>
#include <functional>

namespace vantora {

namespace {

// Watches the platform for a change of colour scheme.
class PlatformSchemeWatcher : public QObject {
public:
    PlatformSchemeWatcher(AppStyle* style, std::function<void()> onChange)
        : QObject(style)
        , m_onChange(std::move(onChange)) {
        if (!qGuiApp)
            return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
                [this] { m_onChange(); });
#else
        qGuiApp->installEventFilter(this);
#endif
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
            m_onChange();
        return false;
    }

private:
    std::function<void()> m_onChange;
};

} // namespace

AppStyle::AppStyle(QObject* parent)
    : QObject(parent) {
    m_systemDark = platformDark();
    refreshDark();
    new PlatformSchemeWatcher(this, [this] { setSystemDark(platformDark()); });
}

AppStyle* AppStyle::to() {
    return services().get<AppStyle>();
}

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
    if (width <= 0 || height <= 0)
        return;
    // The smaller of the two ratios keeps a wide desktop window from blowing sizes up; the
    // bounds keep text readable in a tiny or a huge window.
    const qreal scale =
        std::clamp(std::min(width / kDesignWidth, height / kDesignHeight), kMinScale, kMaxScale);
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    Q_EMIT scaleChanged();
}

qreal AppStyle::u(qreal designUnits, qreal) const {
    return designUnits * m_scale;
}

QColor AppStyle::greyColor() const {
    return m_dark ? QColor(QRgb(0x8E8E93)) : QColor(0x9E9E9E);
}

QColor AppStyle::darkGreyColor() const {
    return m_dark ? QColor(QRgb(0xBDBDBD)) : QColor(0x616161);
}

} // namespace vantora
