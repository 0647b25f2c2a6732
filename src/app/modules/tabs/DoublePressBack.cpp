/*
 * Decides what a back command does: the callback may consume it, otherwise a first press warns and
 * a timely second one closes. Closing goes through a replaceable hook.
 */
#include "modules/tabs/DoublePressBack.h"

#include "common/core/Clock.h"

#include <QCoreApplication>

namespace vantora {

namespace {
std::function<void()>& closeHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

DoublePressBack::DoublePressBack(std::function<bool()> onBack)
    : m_onBack(std::move(onBack)) {}

DoublePressBack::Outcome DoublePressBack::backCommand() {
    if (m_onBack && m_onBack())
        return Outcome::Consumed;
    const QDateTime now = clock::now();
    // A gap of exactly 2000 ms still closes; at 2001 the press warns and starts a new window.
    if (!m_lastPressedAt || m_lastPressedAt->msecsTo(now) > kWindowMs) {
        m_lastPressedAt = now;
        return Outcome::Warned;
    }
    m_lastPressedAt.reset();
    return Outcome::Close;
}

void closeApplication() {
    if (closeHook())
        closeHook()();
    else
        QCoreApplication::quit();
}

void setCloseApplicationHook(std::function<void()> hook) {
    closeHook() = std::move(hook);
}

} // namespace vantora
