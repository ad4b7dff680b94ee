// Timing helpers of the benchmark drivers: the performance counter in milliseconds, and the
// median and minimum of a run of timings.
#pragma once
#include <windows.h>

#include <algorithm>
#include <vector>

inline double nowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds that one call of work takes.
template <typename Work>
double timeMs(Work work) {
    double start = nowMs();
    work();
    return nowMs() - start;
}

struct Timing {
    double median;
    double minimum;
};

inline Timing summary(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

inline double median(std::vector<double> times) { return summary(std::move(times)).median; }
