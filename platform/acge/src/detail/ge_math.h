// Small numeric helpers shared by the geometry sources.
#pragma once

#include <cmath>
#include <numbers>

namespace acge::detail {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle a brought into [0, 2pi). A result that rounds up to 2pi becomes 0.
inline double normalizeAngle(double a) {
    double r = std::fmod(a, kTwoPi);
    if (r < 0.0) r += kTwoPi;
    if (r >= kTwoPi) r = 0.0;
    return r;
}

// The end angle of an arc made to lie after its start: end is moved up by whole turns until it
// is at least start (an end equal to start stays, a zero sweep; the full circle is given as
// start, start + 2pi).
inline double endAfterStart(double start, double end) {
    if (end >= start) return end;
    return end + std::ceil((start - end) / kTwoPi) * kTwoPi;
}

}  // namespace acge::detail
