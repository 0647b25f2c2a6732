#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

namespace vantora {

// The rule that closes the window only after the back command is given twice within 2 seconds.
// `onBack` runs first and may take the command for itself (returns true), as the tab frame does
// to leave operation mode.
class DoublePressBack {
public:
    enum class Outcome { Consumed, Warned, Close };
    static constexpr qint64 kWindowMs = 2000;

    explicit DoublePressBack(std::function<bool()> onBack = {});

    // One back command, timed with vantora::clock::now().
    Outcome backCommand();
    std::optional<QDateTime> lastPressedAt() const { return m_lastPressedAt; }

private:
    std::function<bool()> m_onBack;
    std::optional<QDateTime> m_lastPressedAt;
};

// Closes the application (QCoreApplication::quit unless a test replaced it).
void closeApplication();
// An empty function restores the default.
void setCloseApplicationHook(std::function<void()> hook);

} // namespace vantora
