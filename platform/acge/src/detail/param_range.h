// A curve's parameter interval as two numbers, open ends as infinities, for clamping.
#pragma once

#include <algorithm>
#include <limits>

#include "AcGeInterval.h"

namespace acge::detail {

struct ParamRange {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();

    double clamp(double t) const { return std::clamp(t, lo, hi); }
};

template <typename Curve>
ParamRange paramRange(const Curve& curve) {
    AcGeInterval interval;
    curve.getInterval(interval);
    ParamRange r;
    if (interval.isBoundedBelow()) r.lo = interval.lowerBound();
    if (interval.isBoundedAbove()) r.hi = interval.upperBound();
    return r;
}

}  // namespace acge::detail
