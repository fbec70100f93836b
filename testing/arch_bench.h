// Timing for the benchmarks of `make bench`.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>

namespace arch::testing {

// The best of `runs` runs of `run` in seconds, each after `prepare` (which is not timed).
inline double bestSeconds(const std::function<void()>& run, const std::function<void()>& prepare = [] {},
                          int runs = 3) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The process's resident memory now ("VmRSS") or at its peak ("VmHWM") in bytes; 0 where the
// system does not tell.
inline double memoryBytes(const char* field = "VmRSS") {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0.0;
    char line[256];
    double kib = 0.0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kib = std::atof(line + n + 1);
    std::fclose(status);
    return kib * 1024.0;
}

// Starts the peak ("VmHWM") again from the memory in use now.
inline void resetPeakMemory() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

}  // namespace arch::testing
