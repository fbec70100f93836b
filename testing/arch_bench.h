// Timing for the benchmarks of `make bench`.
#pragma once

#include <algorithm>
#include <chrono>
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

}  // namespace arch::testing
