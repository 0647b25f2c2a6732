/*
 * Keeps one process-wide atomic tally, so threads can count and read retries without a lock.
 */
#include "common/core/HeldFile.h"

#include <atomic>

namespace vantora {

namespace {
std::atomic<quint64> g_retries{0};
} // namespace

quint64 heldFileRetries() {
    return g_retries.load();
}

void countHeldFileRetry() {
    ++g_retries;
}

} // namespace vantora
