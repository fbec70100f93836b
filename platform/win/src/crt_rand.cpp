// The original runtime's pseudo-random generator; results of the system depend on its sequence.
#include "wincrt.h"

#include <cstdint>

namespace {
// Per thread, starting at 1, as in the original's multithreaded runtime.
thread_local std::uint32_t holdRand = 1;
}  // namespace

void win_srand(unsigned int seed) { holdRand = static_cast<std::uint32_t>(seed); }

int win_rand() {
    holdRand = holdRand * 214013u + 2531011u;
    return static_cast<int>((holdRand >> 16) & 0x7fffu);
}
