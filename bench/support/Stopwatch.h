// Wall-clock and process CPU time since a start: on a shared machine the CPU time shows
// the work itself (all of the process's threads), the wall time what a user waits.
#pragma once

#include <QElapsedTimer>
#include <ctime>

namespace bench {

class Stopwatch {
public:
    Stopwatch() { start(); }
    void start() {
        m_cpu = std::clock();
        m_wall.start();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return double(std::clock() - m_cpu) * 1000.0 / CLOCKS_PER_SEC; }

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu = 0;
};

} // namespace bench
