#include "common/core/BaseController.h"

namespace vantora {

BaseController::BaseController(QObject* parent)
    : QObject(parent) {}

void BaseController::onResume() {
    setVisible(true);
}

void BaseController::onPause() {
    setVisible(false);
}

void BaseController::reportVisibleFraction(double fraction) {
    if (fraction == m_lastFraction)
        return;
    m_lastFraction = fraction;
    if (fraction == 1.0)
        onResume();
    else if (fraction == 0.0)
        onPause();
}

void BaseController::setVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

} // namespace vantora
