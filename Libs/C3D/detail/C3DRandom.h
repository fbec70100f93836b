// The library's use of the C library's generator (outputs 0 to 32767), kept in one place so that
// point arrays and planes draw the same reproducible numbers.
#pragma once

#include <cstdlib>

#include "wincrt.h"

#include "detail/C3DConstants.h"

namespace c3d::detail {

inline constexpr double kRandMax = 32767.0;

inline void seedRandom() { srand(kRandomSeed); }

inline int drawRandom() { return rand(); }

// lo + (r / 32767) * (hi - lo) for a generator output r.
[[nodiscard]] inline double scaleRandom(int r, double lo, double hi) { return lo + (r / kRandMax) * (hi - lo); }

}  // namespace c3d::detail
