/*
 * Does small point arithmetic, finds the direction of the current UCS z axis in world coordinates,
 * and maps a scale to a step code.
 */
#include "ZubAdsVector.h"

#include <cmath>

#include "PDB_Error.h"
#include "acedsysvar.h"
#include "acedtrans.h"
#include "detail/ZubCheck.h"

namespace {

constexpr int kWcs = 0;
constexpr int kUcs = 1;

}  // namespace

int vplus(const ads_point a, const ads_point b, ads_point out) {
    // Each component is read before it is written, so out may be a or b.
    for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
    return RTNORM;
}

int vminus(const ads_point a, const ads_point b, ads_point out) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
    return RTNORM;
}

int vplusr(const ads_point a, ads_real dx, ads_real dy, ads_real dz, ads_point out) {
    out[0] = a[0] + dx;
    out[1] = a[1] + dy;
    out[2] = a[2] + dz;
    return RTNORM;
}

int vminusr(const ads_point a, ads_real dx, ads_real dy, ads_real dz, ads_point out) {
    return vplusr(a, -dx, -dy, -dz, out);
}

int cootr(const ads_point origin, ads_real angle, ads_real dx, ads_real dy, ads_point out) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Both coordinates are computed before out is written, so out may be origin. From (1, 1) with
    // angle pi/2, dx 2 and dy 0 the result is (1, 3).
    const double x = origin[0] + dx * c - dy * s;
    const double y = origin[1] + dx * s + dy * c;
    out[0] = x;
    out[1] = y;
    out[2] = origin[2];
    return RTNORM;
}

// The comparison is strict, so with eps 0 even equal values give 0.
int real_eq_EPS(ads_real a, ads_real b, ads_real eps) { return std::fabs(a - b) < eps ? 1 : 0; }

int get_norm(ads_point out) {
    resbuf origin{};
    const bool haveOrigin = acedGetVar(L"UCSORG", &origin) == RTNORM &&
                            (origin.restype == RT3DPOINT || origin.restype == RTPOINT);
    ZUB_CHECK(haveOrigin);
    if (!haveOrigin) return RTERROR;
    resbuf from{}, to{};
    from.restype = RTSHORT;
    from.resval.rint = kUcs;
    to.restype = RTSHORT;
    to.resval.rint = kWcs;
    const ads_point zAxis = {0.0, 0.0, 1.0};
    ads_point world;
    const int status = acedTrans(zAxis, &from, &to, 0, world);
    ZUB_CHECK(status == RTNORM);
    if (status != RTNORM) return RTERROR;
    // The transformed point is the UCS origin plus the z axis, so the origin is taken off: with an
    // unrotated UCS at (10, 0, 0), (10, 0, 1) becomes (0, 0, 1).
    for (int i = 0; i < 3; ++i) out[i] = world[i] - origin.resval.rpoint[i];
    return RTNORM;
}

int Best_MST_Code(double scale) {
    struct Step {
        double from;
        int code;
    };
    // Must stay in descending order, as the first step reached wins: 75 passes over 100 and stops
    // at 50, giving 5. Scales below 2.5 give 0.
    static constexpr Step kSteps[] = {{1000.0, 9}, {500.0, 8}, {200.0, 7}, {100.0, 6}, {50.0, 5},
                                      {20.0, 4},   {10.0, 3},  {5.0, 2},   {2.5, 1}};
    for (const Step& step : kSteps)
        if (scale >= step.from) return step.code;
    return 0;
}
