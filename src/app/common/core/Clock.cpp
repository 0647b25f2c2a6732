/*
 * Serves the current time from a replaceable function in one static slot, or from the system clock
 * while that slot is empty.
 */
#include "common/core/Clock.h"

namespace vantora::clock {

namespace {
std::function<QDateTime()>& override() {
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime now() {
    const auto& fn = override();
    return fn ? fn() : QDateTime::currentDateTime();
}

void setNowForTesting(std::function<QDateTime()> now) {
    override() = std::move(now);
}

} // namespace vantora::clock
