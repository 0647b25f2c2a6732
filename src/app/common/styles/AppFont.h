#pragma once

#include <QStringList>

namespace vantora {

// The Chinese families looked for, best first: the one the installer brings, then the common
// ones of other desktops.
QStringList chineseFontCandidates();

// The family list the app's text is set in: the desktop's own family for Latin text, then the first
// candidate that is installed, so a Chinese string resolves in one match instead of a search
// through the desktop's fallbacks at every size and weight. A missing family is left out; with
// none installed the desktop's fallbacks still apply.
QStringList appFontFamilies(const QString& desktopFamily, const QStringList& candidates,
                            const QStringList& installed);

// Sets the application font: the desktop's font (size and weight as they are) with the family list
// above, again whenever the desktop's theme changes.
void applyAppFont();

} // namespace vantora
