#pragma once

#include <QDateTime>

#include <functional>

namespace vantora::clock {

// Current local date-time. Every rule that depends on "now" (once-a-day checks, day counts,
// double-back timing) reads it here so tests can pin it.
QDateTime now();

// Replaces the clock; an empty function restores the system clock.
void setNowForTesting(std::function<QDateTime()> now);

} // namespace vantora::clock
