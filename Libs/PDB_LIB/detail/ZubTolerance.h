// The tolerance of the core libraries' comparisons of coordinates, lengths, bulges, scale
// factors and stored doubles: two values within it are equal, a value within it of 0 is 0.
#pragma once

namespace zub::detail {

inline constexpr double kTolerance = 1e-5;

}  // namespace zub::detail
