/*
 * Works out a rectangle for the window that fits a screen, applies it, and follows the window so
 * the next start can return to it. placeWindow() only calculates; restore() uses it before the
 * window is shown, and the first expose uses it again with the real frame margins. Geometry
 * signals keep m_normal current while the window is in its normal state, and state changes may
 * roll it back to m_normalBefore. save() therefore stores the normal rectangle plus a maximised
 * flag, not the maximised size.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

namespace {

QRect withFrame(const QRect& client, const QMargins& frame) {
    return client.marginsAdded(frame);
}

// The primary screen goes first because placeWindow() falls back to the first entry.
QList<QRect> availableAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    return areas;
}

} // namespace

Placement placeWindow(const QList<QRect>& screens, const std::optional<SavedPlacement>& saved,
                      QSize defaultSize, QSize minimumSize, QMargins frame) {
    // An invalid saved rectangle counts as none, yet its maximised flag is still honoured below.
    const bool hasSaved = saved && saved->geometry.isValid();
    const QRect wanted = hasSaved ? saved->geometry : QRect(QPoint(0, 0), defaultSize);
    Placement placement{
        .geometry = wanted, .maximized = saved && saved->maximized, .minimumSize = minimumSize};
    // With no screen to fit into, the wanted rectangle goes back unchanged.
    if (screens.isEmpty())
        return placement;

    // The screen that shows most of the saved window; the primary one when none shows any of it.
    QRect screen = screens.first();
    if (hasSaved) {
        qint64 best = 0;
        for (const QRect& area : screens) {
            const QRect common = area.intersected(withFrame(wanted, frame));
            // Widened to 64 bits before multiplying, so the product cannot overflow int. The
            // strict comparison below lets the earlier screen win a tie.
            const qint64 size = qint64(common.width()) * common.height();
            if (!common.isEmpty() && size > best) {
                best = size;
                screen = area;
            }
        }
    }
    // Geometry here excludes the frame, so the frame comes off the screen instead: with a 30 px
    // title bar, a 1920×1080 area at 0,0 leaves 1920×1050 starting at y = 30.
    const QRect area = screen.marginsRemoved(frame);
    if (area.isEmpty())
        return placement;

    // A minimum larger than the area would force the window off the screen: 360×560 on an area 500
    // high becomes 360×500.
    placement.minimumSize = minimumSize.boundedTo(area.size());
    const QSize size = wanted.size().expandedTo(placement.minimumSize).boundedTo(area.size());
    QPoint topLeft = hasSaved ? wanted.topLeft()
                              : area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                                        (area.height() - size.height()) / 2);
    // QRect::right() is left + width - 1, hence the + 1. For an area 1920 wide at x = 0 and a
    // window 1200 wide, the largest x is 1919 + 1 - 1200 = 720, so a saved x of 900 becomes 720.
    // The size was capped to the area above, which keeps the upper bound from falling below the
    // lower one.
    topLeft.setX(qBound(area.left(), topLeft.x(), area.right() + 1 - size.width()));
    topLeft.setY(qBound(area.top(), topLeft.y(), area.bottom() + 1 - size.height()));
    placement.geometry = QRect(topLeft, size);
    return placement;
}

WindowPlacement::WindowPlacement(QWindow* window, QSettings* settings, QSize defaultSize,
                                 QSize minimumSize)
    : QObject(window)
    , m_window(window)
    , m_settings(settings)
    , m_defaultSize(defaultSize)
    , m_minimumSize(minimumSize) {
    window->installEventFilter(this);
    connect(window, &QWindow::windowStateChanged, this, &WindowPlacement::onStatesChanged);
    // Not Move/Resize events: some platforms change the geometry without sending them.
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, &WindowPlacement::onGeometryChanged);
}

void WindowPlacement::restore() {
    const std::optional<SavedPlacement> saved =
        m_settings ? load(*m_settings) : std::optional<SavedPlacement>();
    // No frame margins are passed yet; fitFrameOnce() corrects for them later.
    const Placement placement = placeWindow(availableAreas(), saved, m_defaultSize, m_minimumSize);
    m_window->setMinimumSize(placement.minimumSize);
    m_window->setGeometry(placement.geometry);
    // Both start equal, so a rollback before any geometry change still yields the placed
    // rectangle.
    m_normal = m_normalBefore = placement.geometry;
    if (placement.maximized)
        m_window->setWindowStates(Qt::WindowMaximized);
}

void WindowPlacement::bringToFront() {
    // Clears just the minimised bit, so a window that was also maximised returns maximised.
    const Qt::WindowStates states = m_window->windowStates();
    if (states & Qt::WindowMinimized)
        m_window->setWindowStates(states & ~Qt::WindowMinimized);
    m_window->setVisible(true);
    m_window->raise();
    m_window->requestActivate();
}

void WindowPlacement::save() {
    if (!m_settings)
        return;
    // In any other state, or when hidden, the current geometry is not the normal one, so the last
    // tracked m_normal is stored.
    const Qt::WindowStates states = m_window->windowStates();
    if (states == Qt::WindowNoState && m_window->isVisible())
        m_normal = m_window->geometry();
    store(*m_settings, {.geometry = m_normal, .maximized = bool(states & Qt::WindowMaximized)});
    m_settings->sync();
}

std::optional<SavedPlacement> WindowPlacement::load(QSettings& settings) {
    settings.beginGroup(QStringLiteral("window"));
    const QRect geometry = settings.value(QStringLiteral("geometry")).toRect();
    const bool maximized = settings.value(QStringLiteral("maximized")).toBool();
    settings.endGroup();
    // A missing key reads as a null rectangle, which is invalid; the maximised flag is then
    // dropped too.
    if (!geometry.isValid())
        return std::nullopt;
    return SavedPlacement{.geometry = geometry, .maximized = maximized};
}

void WindowPlacement::store(QSettings& settings, const SavedPlacement& placement) {
    settings.beginGroup(QStringLiteral("window"));
    settings.setValue(QStringLiteral("geometry"), placement.geometry);
    settings.setValue(QStringLiteral("maximized"), placement.maximized);
    settings.endGroup();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Close: // the window manager's close, or the window's own
            save();
            break;
        case QEvent::Expose:
            // Expose events also arrive when a window stops being exposed, hence the check.
            if (!m_fitted && m_window->isExposed())
                fitFrameOnce();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::onGeometryChanged() {
    // One move or resize can fire several of the connected signals. Skipping an unchanged
    // rectangle keeps a repeat from overwriting m_normalBefore with the same value.
    if (m_window->windowStates() == Qt::WindowNoState && m_window->isVisible() &&
        m_window->geometry() != m_normal) {
        m_normalBefore = m_normal;
        m_normal = m_window->geometry();
    }
}

void WindowPlacement::onStatesChanged(Qt::WindowStates states) {
    // Some window managers report the maximised size before the state: that size is not the
    // normal geometry to come back to.
    if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen)) || !m_window->screen())
        return;
    // If the tracked rectangle plus its frame covers the whole available area, it is taken for the
    // maximised size that arrived early. For example, 1920×1050 under a 30 px title bar fills a
    // 1920×1080 area, so the rectangle before it is put back.
    const QRect framed = m_normal.marginsAdded(m_window->frameMargins());
    if (framed.contains(m_window->screen()->availableGeometry()))
        m_normal = m_normalBefore;
}

// The frame's size is known only once the window manager has framed the window: if the title
// bar now pushes the window past the screen's edge, fit it again, once.
void WindowPlacement::fitFrameOnce() {
    // Set ahead of the checks, so a window first exposed while maximised is not refitted on a
    // later expose.
    m_fitted = true;
    const QMargins frame = m_window->frameMargins();
    if (frame.isNull() || m_window->windowStates() != Qt::WindowNoState)
        return;
    // The current geometry is passed as if saved, so the window stays on its screen and moves or
    // shrinks only as far as the frame requires.
    const Placement placement =
        placeWindow(availableAreas(), SavedPlacement{.geometry = m_window->geometry()},
                    m_defaultSize, m_minimumSize, frame);
    if (placement.geometry != m_window->geometry())
        m_window->setGeometry(placement.geometry);
}
