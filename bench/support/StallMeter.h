#pragma once
// The longest gap between ticks of a short timer on the UI thread: on the wall clock (what a user
// sees, including time the thread waited for a core on a busy machine) and in the UI thread's own
// CPU time (the work it did in one go, whatever else runs on the machine). A mark splits the
// gaps into those before it and those after it.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace vantora::bench {

inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

class StallMeter {
public:
    explicit StallMeter(int intervalMs) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        before = beforeCpu = after = afterCpu = 0;
        m_afterMark = false;
        m_wall.start();
        m_cpu = threadCpuMs();
        m_timer.start();
    }
    // Gaps from here on count as "after".
    void mark() {
        tick();
        m_afterMark = true;
    }
    void stop() {
        tick();
        m_timer.stop();
    }

    // Longest gaps in ms (all of them are "before" when there was no mark).
    double before = 0, beforeCpu = 0, after = 0, afterCpu = 0;

private:
    void tick() {
        const double wall = double(m_wall.nsecsElapsed()) / 1e6;
        m_wall.restart();
        const double cpu = threadCpuMs();
        double& longest = m_afterMark ? after : before;
        double& longestCpu = m_afterMark ? afterCpu : beforeCpu;
        longest = std::max(longest, wall);
        longestCpu = std::max(longestCpu, cpu - m_cpu);
        m_cpu = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_wall;
    double m_cpu = 0;
    bool m_afterMark = false;
};

} // namespace vantora::bench
