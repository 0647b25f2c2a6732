#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

#include <optional>

class QSettings;
class QWindow;

// Where the main window opens: inside the available area of a screen, at its last size, place and
// maximised state.

struct SavedPlacement {
    QRect geometry; // the window's normal (not maximised) geometry, frame excluded
    bool maximized = false;
};

struct Placement {
    QRect geometry;
    bool maximized = false;
    QSize minimumSize;
};

// The size of the first start, before anything is saved: room for the list with a page beside
// it (the two columns need 960 logical px), on screens from 1280×800 up; placeWindow() shrinks it
// to fit smaller ones.
inline constexpr QSize kFirstStartSize{1200, 800};

// `screens` are the available areas (panels excluded), the primary screen first. The window goes
// on the screen that holds most of its saved frame, or the primary one; it is made to fit that
// area, frame included, and moved fully into it. Without a saved state it opens at
// `defaultSize`, shrunk to fit, in the middle of the primary screen. The minimum size shrinks on
// screens smaller than it.
Placement placeWindow(const QList<QRect>& screens, const std::optional<SavedPlacement>& saved,
                      QSize defaultSize, QSize minimumSize, QMargins frame = {});

// Applies placeWindow() to a window before it is shown, keeps track of its normal geometry while
// it lives, and saves it in the "window" group of `settings` when the window closes. Without
// settings it only fits the window to the screen.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    WindowPlacement(QWindow* window, QSettings* settings, QSize defaultSize, QSize minimumSize);

    // Before the window is shown: its size, place and maximised state. Show it with
    // setVisible(true): show() would make it a normal window again.
    void restore();
    void save();
    // Brings the window to the front as it is (a later start of the program asked for it): a
    // minimised window comes back in the state it had, a maximised one stays maximised.
    void bringToFront();

    static std::optional<SavedPlacement> load(QSettings& settings);
    static void store(QSettings& settings, const SavedPlacement& placement);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onGeometryChanged();
    void onStatesChanged(Qt::WindowStates states);
    void fitFrameOnce();

    QWindow* m_window;
    QSettings* m_settings;
    QSize m_defaultSize;
    QSize m_minimumSize;
    QRect m_normal;
    QRect m_normalBefore; // the one before the last, for a resize reported ahead of maximising
    bool m_fitted = false;
};
