/*
 * Holds one complete set of theme colours as plain values, with two shared constant instances to
 * choose between.
 */
#pragma once

#include <QColor>

namespace vantora {

// The colour roles of one theme: the default (baseline) scheme of the Material 3 colour
// generator, light and dark.
struct ColorScheme {
    // An "on" role is the colour for text and icons drawn over the role it names, so the two need
    // to contrast in both themes.
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor surfaceDim;
    QColor surfaceBright;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor outline;
    QColor outlineVariant;
    QColor shadow;
    QColor scrim;
    QColor inverseSurface;
    QColor onInverseSurface;
    QColor inversePrimary;

    // Both return a long-lived constant, so bind the result to a reference to avoid copying every
    // colour.
    static const ColorScheme& light();
    static const ColorScheme& dark();
};

} // namespace vantora
