/*
 * Supplies the two fixed palettes behind the theme, one for light and one for dark. Each accessor
 * builds its table on the first call and then hands out a reference to that same constant object,
 * so switching theme means picking the other reference, never editing colours in place. The tables
 * share no state, and a role changed in one has to be weighed against the other by hand.
 */
#include "common/styles/ColorScheme.h"

namespace vantora {

// Surface containers darken step by step from lowest (0xFFFFFF) to highest (0xE6E0E9), and plain
// surface equals surfaceBright.
const ColorScheme& ColorScheme::light() {
    // Designated initialisers must keep the order in which the struct declares its fields. A role
    // left out still compiles but becomes a default QColor, which is invalid. The QRgb constructor
    // ignores the alpha byte, so 0x6750A4 is opaque although its top byte is zero.
    static const ColorScheme scheme{
        .primary = QColor(QRgb(0x6750A4)),
        .onPrimary = QColor(QRgb(0xFFFFFF)),
        .primaryContainer = QColor(QRgb(0xEADDFF)),
        .onPrimaryContainer = QColor(QRgb(0x21005D)),
        .secondary = QColor(QRgb(0x625B71)),
        .onSecondary = QColor(QRgb(0xFFFFFF)),
        .secondaryContainer = QColor(QRgb(0xE8DEF8)),
        .onSecondaryContainer = QColor(QRgb(0x1D192B)),
        .tertiary = QColor(QRgb(0x7D5260)),
        .onTertiary = QColor(QRgb(0xFFFFFF)),
        .tertiaryContainer = QColor(QRgb(0xFFD8E4)),
        .onTertiaryContainer = QColor(QRgb(0x31111D)),
        .error = QColor(QRgb(0xB3261E)),
        .onError = QColor(QRgb(0xFFFFFF)),
        .errorContainer = QColor(QRgb(0xF9DEDC)),
        .onErrorContainer = QColor(QRgb(0x410E0B)),
        .background = QColor(QRgb(0xFEF7FF)),
        .onBackground = QColor(QRgb(0x1D1B20)),
        .surface = QColor(QRgb(0xFEF7FF)),
        .onSurface = QColor(QRgb(0x1D1B20)),
        .surfaceVariant = QColor(QRgb(0xE7E0EC)),
        .onSurfaceVariant = QColor(QRgb(0x49454F)),
        .surfaceDim = QColor(QRgb(0xDED8E1)),
        .surfaceBright = QColor(QRgb(0xFEF7FF)),
        .surfaceContainerLowest = QColor(QRgb(0xFFFFFF)),
        .surfaceContainerLow = QColor(QRgb(0xF7F2FA)),
        .surfaceContainer = QColor(QRgb(0xF3EDF7)),
        .surfaceContainerHigh = QColor(QRgb(0xECE6F0)),
        .surfaceContainerHighest = QColor(QRgb(0xE6E0E9)),
        .outline = QColor(QRgb(0x79747E)),
        .outlineVariant = QColor(QRgb(0xCAC4D0)),
        .shadow = QColor(QRgb(0x000000)),
        .scrim = QColor(QRgb(0x000000)),
        .inverseSurface = QColor(QRgb(0x322F35)),
        .onInverseSurface = QColor(QRgb(0xF5EFF7)),
        .inversePrimary = QColor(QRgb(0xD0BCFF)),
    };
    // The reference stays valid until static destruction at program exit, so callers may hold on
    // to it.
    return scheme;
}

// Here the container steps run the other way, lightening from 0x0F0D13 to 0x36343B, and plain
// surface equals surfaceDim. inversePrimary is the light theme's primary, 0x6750A4, and the light
// one's is this primary, 0xD0BCFF; change them in pairs.
const ColorScheme& ColorScheme::dark() {
    // Initialised once even if several threads make the first call together, as the language
    // guarantees for local statics.
    static const ColorScheme scheme{
        .primary = QColor(QRgb(0xD0BCFF)),
        .onPrimary = QColor(QRgb(0x381E72)),
        .primaryContainer = QColor(QRgb(0x4F378B)),
        .onPrimaryContainer = QColor(QRgb(0xEADDFF)),
        .secondary = QColor(QRgb(0xCCC2DC)),
        .onSecondary = QColor(QRgb(0x332D41)),
        .secondaryContainer = QColor(QRgb(0x4A4458)),
        .onSecondaryContainer = QColor(QRgb(0xE8DEF8)),
        .tertiary = QColor(QRgb(0xEFB8C8)),
        .onTertiary = QColor(QRgb(0x492532)),
        .tertiaryContainer = QColor(QRgb(0x633B48)),
        .onTertiaryContainer = QColor(QRgb(0xFFD8E4)),
        .error = QColor(QRgb(0xF2B8B5)),
        .onError = QColor(QRgb(0x601410)),
        .errorContainer = QColor(QRgb(0x8C1D18)),
        .onErrorContainer = QColor(QRgb(0xF9DEDC)),
        .background = QColor(QRgb(0x141218)),
        .onBackground = QColor(QRgb(0xE6E0E9)),
        .surface = QColor(QRgb(0x141218)),
        .onSurface = QColor(QRgb(0xE6E0E9)),
        .surfaceVariant = QColor(QRgb(0x49454F)),
        .onSurfaceVariant = QColor(QRgb(0xCAC4D0)),
        .surfaceDim = QColor(QRgb(0x141218)),
        .surfaceBright = QColor(QRgb(0x3B383E)),
        .surfaceContainerLowest = QColor(QRgb(0x0F0D13)),
        .surfaceContainerLow = QColor(QRgb(0x1D1B20)),
        .surfaceContainer = QColor(QRgb(0x211F26)),
        .surfaceContainerHigh = QColor(QRgb(0x2B2930)),
        .surfaceContainerHighest = QColor(QRgb(0x36343B)),
        .outline = QColor(QRgb(0x938F99)),
        .outlineVariant = QColor(QRgb(0x49454F)),
        .shadow = QColor(QRgb(0x000000)),
        .scrim = QColor(QRgb(0x000000)),
        .inverseSurface = QColor(QRgb(0xE6E0E9)),
        .onInverseSurface = QColor(QRgb(0x322F35)),
        .inversePrimary = QColor(QRgb(0x6750A4)),
    };
    return scheme;
}

} // namespace vantora
