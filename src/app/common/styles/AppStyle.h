#pragma once

#include "common/styles/ColorScheme.h"

#include <QColor>
#include <QObject>

namespace vantora {

class GlobalService;

// Theme and layout scale, the singleton "AppStyle" of the Vantora module. `dark` follows the theme
// mode of the global settings ("system" follows the platform's colour scheme); every colour role
// below switches with it. Sizes are written in units of a 375 x 812 design canvas: u(16).
//
// How big a design unit is: by default it follows the window, as on a phone (setWindowSize).
// On the desktop (followDesktop) it follows the desktop's text size instead, so that resizing the
// window never changes the text; the user's zoom multiplies either.
class AppStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY schemeChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY schemeChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY schemeChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY schemeChanged)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY schemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY schemeChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY schemeChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY schemeChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY schemeChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY schemeChanged)

    // Colours that carry meaning, the same in both themes.
    Q_PROPERTY(QColor profitColor READ redColor CONSTANT)
    Q_PROPERTY(QColor lossColor READ greenColor CONSTANT)
    Q_PROPERTY(QColor buyColor READ redColor CONSTANT)
    Q_PROPERTY(QColor sellColor READ greenColor CONSTANT)
    Q_PROPERTY(QColor chosenColor READ redColor CONSTANT)
    Q_PROPERTY(QColor conditionBuyColor READ redColor CONSTANT)
    Q_PROPERTY(QColor conditionSellColor READ blueColor CONSTANT)
    // A stock the user collected.
    Q_PROPERTY(QColor collectColor READ collectColor CONSTANT)
    // Neutral greys of the small shared views (empty view icon and text, hints).
    Q_PROPERTY(QColor greyColor READ greyColor NOTIFY schemeChanged)
    Q_PROPERTY(QColor darkGreyColor READ darkGreyColor NOTIFY schemeChanged)
    // Dimmed backdrop behind dialogs and the loading indicator.
    Q_PROPERTY(QColor backdropColor READ backdropColor CONSTANT)

    // App bars centre their title in bold.
    Q_PROPERTY(bool appBarCenterTitle READ appBarCenterTitle CONSTANT)
    Q_PROPERTY(int appBarTitleWeight READ appBarTitleWeight CONSTANT)
    Q_PROPERTY(qreal appBarTitleSize READ appBarTitleSize NOTIFY scaleChanged)

public:
    enum class Mode { System, Light, Dark };
    Q_ENUM(Mode)

    static constexpr qreal kDesignWidth = 375;
    static constexpr qreal kDesignHeight = 812;
    // A desktop window may be far wider than a phone: the scale stays within these bounds.
    static constexpr qreal kMinScale = 0.75;
    static constexpr qreal kMaxScale = 1.5;
    // Body text of the design is 14 units: on the desktop that is the desktop's own text size.
    static constexpr qreal kDesignTextUnits = 14;
    // The zoom steps of Ctrl+= / Ctrl+-, from half to three times the desktop's size.
    static constexpr qreal kZoomSteps[] = {0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                           1.25, 1.5,  1.75, 2.0, 2.5, 3.0};

    explicit AppStyle(QObject* parent = nullptr);

    // Follows the theme mode of the given settings service from now on.
    void followGlobalService(GlobalService* settings);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // For Mode::System: whether the platform is in a dark colour scheme. Tests and platforms
    // that report it some other way may set it; the app reads it from the platform itself.
    void setSystemDark(bool dark);

    // The main window reports its size; u() scales design units by the result. Ignored once
    // the style follows the desktop.
    Q_INVOKABLE void setWindowSize(qreal width, qreal height);

    // From now on a design unit follows the desktop's text size (font and screen settings as Qt
    // reports them), read again when the desktop's font changes.
    void followDesktop();
    bool followsDesktop() const { return m_followsDesktop; }
    // The desktop's body text size in logical pixels; read from the platform by followDesktop(),
    // set directly by tests.
    void setDesktopTextPixels(qreal pixels);
    static qreal platformTextPixels();

    qreal zoom() const { return m_zoom; }
    // Clamped to the first and last zoom step.
    void setZoom(qreal zoom);
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void resetZoom() { setZoom(1); }
    // Design units to pixels. Pass `AppStyle.scale` as the second argument in a QML binding that
    // must follow window resizes (it is only there to make the binding depend on it).
    Q_INVOKABLE qreal u(qreal designUnits, qreal scaleDependency = 0) const;

    // The colour of a signed figure: profit above zero, loss below, grey at zero. Pass
    // `AppStyle.dark` as the second argument in a binding (the grey follows the theme).
    Q_INVOKABLE QColor signColor(double value, bool darkDependency = false) const;
    // A condition summary as styled text: every "B" in the buy colour, every "S" in the sale
    // colour (both bold when asked), a line break for each new line, every other character as
    // itself (never markup).
    Q_INVOKABLE static QString conditionMarkup(const QString& summary, bool bold = false);
    // The points a trade met ("B", "S", ...) as styled text: each letter bold, a buy in a light
    // red, any other in a light blue.
    Q_INVOKABLE static QString meetMarkup(const QString& letters);

    bool dark() const;
    qreal scale() const { return m_scale; }
    const ColorScheme& scheme() const;

    QColor primary() const { return scheme().primary; }
    QColor onPrimary() const { return scheme().onPrimary; }
    QColor primaryContainer() const { return scheme().primaryContainer; }
    QColor onPrimaryContainer() const { return scheme().onPrimaryContainer; }
    QColor secondary() const { return scheme().secondary; }
    QColor onSecondary() const { return scheme().onSecondary; }
    QColor secondaryContainer() const { return scheme().secondaryContainer; }
    QColor onSecondaryContainer() const { return scheme().onSecondaryContainer; }
    QColor tertiary() const { return scheme().tertiary; }
    QColor onTertiary() const { return scheme().onTertiary; }
    QColor tertiaryContainer() const { return scheme().tertiaryContainer; }
    QColor onTertiaryContainer() const { return scheme().onTertiaryContainer; }
    QColor error() const { return scheme().error; }
    QColor onError() const { return scheme().onError; }
    QColor errorContainer() const { return scheme().errorContainer; }
    QColor onErrorContainer() const { return scheme().onErrorContainer; }
    QColor background() const { return scheme().background; }
    QColor onBackground() const { return scheme().onBackground; }
    QColor surface() const { return scheme().surface; }
    QColor onSurface() const { return scheme().onSurface; }
    QColor surfaceVariant() const { return scheme().surfaceVariant; }
    QColor onSurfaceVariant() const { return scheme().onSurfaceVariant; }
    QColor surfaceDim() const { return scheme().surfaceDim; }
    QColor surfaceBright() const { return scheme().surfaceBright; }
    QColor surfaceContainerLowest() const { return scheme().surfaceContainerLowest; }
    QColor surfaceContainerLow() const { return scheme().surfaceContainerLow; }
    QColor surfaceContainer() const { return scheme().surfaceContainer; }
    QColor surfaceContainerHigh() const { return scheme().surfaceContainerHigh; }
    QColor surfaceContainerHighest() const { return scheme().surfaceContainerHighest; }
    QColor outline() const { return scheme().outline; }
    QColor outlineVariant() const { return scheme().outlineVariant; }
    QColor shadow() const { return scheme().shadow; }
    QColor scrim() const { return scheme().scrim; }
    QColor inverseSurface() const { return scheme().inverseSurface; }
    QColor onInverseSurface() const { return scheme().onInverseSurface; }
    QColor inversePrimary() const { return scheme().inversePrimary; }

    static QColor redColor() { return QColor(QRgb(0xE53935)); }
    static QColor greenColor() { return QColor(QRgb(0x2E9E44)); }
    static QColor blueColor() { return QColor(QRgb(0x1E6FE0)); }
    static QColor collectColor() { return QColor(QRgb(0xFFB300)); }
    QColor greyColor() const;
    QColor darkGreyColor() const;
    static QColor backdropColor() { return QColor::fromRgbF(0, 0, 0, 0.46f); }
    static bool appBarCenterTitle() { return true; }
    static int appBarTitleWeight() { return 700; }
    qreal appBarTitleSize() const { return u(18); }

Q_SIGNALS:
    void schemeChanged();
    void scaleChanged();
    void zoomChanged();

private:
    static bool platformDark();
    void refreshDark();
    void refreshScale();

    Mode m_mode = Mode::System;
    bool m_systemDark = false;
    bool m_dark = false;
    qreal m_scale = 1;
    qreal m_windowScale = 1;
    bool m_followsDesktop = false;
    qreal m_desktopTextPixels = kDesignTextUnits;
    qreal m_zoom = 1;
};

} // namespace vantora
