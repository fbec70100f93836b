// Collecting intersection candidates that lie on both curves.
#pragma once

#include "AcGeTol.h"

namespace acge::detail {

// Keeps, in order, the first count candidates that lie on a and on b (isOn with tol); intn is the
// number kept and p1, p2 receive them. True when one or more were kept.
template <typename Point, typename A, typename B>
bool keepOnBoth(const A& a, const B& b, const Point* cand, int count, int& intn, Point& p1, Point& p2,
                const AcGeTol& tol) {
    intn = 0;
    for (int i = 0; i < count; ++i) {
        if (!a.isOn(cand[i], tol) || !b.isOn(cand[i], tol)) continue;
        (intn == 0 ? p1 : p2) = cand[i];
        ++intn;
    }
    return intn > 0;
}

}  // namespace acge::detail
