#pragma once

#include <QObject>

namespace vantora {

// Base of the screen controllers that refresh when their screen comes fully into view. The view
// reports how much of it is on screen; exactly 1 resumes the controller, exactly 0 pauses it, and
// anything in between changes nothing.
class BaseController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
public:
    explicit BaseController(QObject* parent = nullptr);

    bool isVisible() const { return m_visible; }

    // Subclasses extend these with their refresh work and call the base version.
    Q_INVOKABLE virtual void onResume();
    Q_INVOKABLE virtual void onPause();

    // Called by the view whenever its visible fraction changes.
    Q_INVOKABLE void reportVisibleFraction(double fraction);

Q_SIGNALS:
    void visibleChanged();

protected:
    void setVisible(bool visible);

private:
    bool m_visible = false;
    double m_lastFraction = -1;
};

} // namespace vantora
