/*
 * Converts points and angles between coordinate systems by passing them to the host's transform
 * functions and reducing the outcome to RTNORM or RTERROR. Points go through in place, while an
 * angle is rebuilt from two converted points, the origin and a tip at distance 1. The angle
 * functions share one module-wide scratch area and fill in its source and target system before
 * each conversion, so nothing in it may be relied on between calls.
 */
#include "PbTransforms.h"

#include <cmath>

#include "MyTrans.h"
#include "acedsysvar.h"
#include "acedtrans.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"

namespace {

// Module-wide storage of the transforms, as the element model keeps it.
struct Scratch {
    ads_point origin, tip;
    resbuf from{}, to{};
    int status = RTNORM;
};
Scratch scratch;

// For acedTrans a short integer names a fixed system, and 1 is the current UCS.
resbuf userSystem() {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = 1;
    return rb;
}

// For acedTrans a 3D point names the object system that has this vector as its normal.
resbuf normalSystem(const ads_point normal) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = normal[i];
    return rb;
}

// Converts the origin and the point at distance 1 in the angle's direction; the new angle, or
// false when a conversion fails (the origin first).
bool convertAngle(const resbuf& from, const resbuf& to, double& angle) {
    const ads_point zero = {0, 0, 0};
    ads_point tip;
    acutPolar(zero, angle, 1.0, tip);
    if (acedTrans(zero, &from, &to, 0, scratch.origin) != RTNORM) return false;
    if (acedTrans(tip, &from, &to, 0, scratch.tip) != RTNORM) return false;
    // Subtracting the converted origin removes any shift between the systems. For a UCS at
    // (10,0,0) turned by 90 degrees, angle 0 gives origin (10,0) and tip (10,1), hence pi/2. The
    // result lies within -pi to pi, so 3pi/2 can return as -pi/2.
    angle = std::atan2(scratch.tip[1] - scratch.origin[1], scratch.tip[0] - scratch.origin[0]);
    return true;
}

}  // namespace

int pb_cross_product(ads_point result, const ads_point a, const ads_point b) {
    // All three components are computed before any is stored, so result may be the same array as a
    // or b.
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    result[0] = x;
    result[1] = y;
    result[2] = z;
    return RTNORM;
}

int pb_ucs_normal(ads_point result) {
    // The world axes stand in for a variable that cannot be read; if both fail the result is
    // (0,0,1).
    ads_point x = {1, 0, 0}, y = {0, 1, 0};
    resbuf rb{};
    if (acedGetVar(L"UCSXDIR", &rb) == RTNORM && rb.restype == RT3DPOINT)
        for (int i = 0; i < 3; ++i) x[i] = rb.resval.rpoint[i];
    if (acedGetVar(L"UCSYDIR", &rb) == RTNORM && rb.restype == RT3DPOINT)
        for (int i = 0; i < 3; ++i) y[i] = rb.resval.rpoint[i];
    return pb_cross_product(result, x, y);
}

int pb_trans_ecs_ucs(const ads_name ent, ads_point point) {
    return trans_ECS_UCS(ent, point) == RTNORM ? RTNORM : RTERROR;
}

int pb_trans_ucs_wcs(ads_point point) {
    return trans_UCS_WCS(point) == RTNORM ? RTNORM : RTERROR;  // reports a refusal itself
}

int pb_trans_ucs_dcs(ads_point point) { return ZUB_CHECK(trans_UCS_DCS(point) == RTNORM) ? RTNORM : RTERROR; }

int pb_trans_ucs_ocs(const ads_point normal, const ads_point point, ads_point result) {
    // The conversion works in place, so it runs on result and the caller's point stays as it was.
    for (int i = 0; i < 3; ++i) result[i] = point[i];
    return ZUB_CHECK(trans_UCS_extrusion(normal, result) == RTNORM) ? RTNORM : RTERROR;
}

int pb_trans_wcs_ucs(ads_point point) { return trans_WCS_UCS(point) == RTNORM ? RTNORM : RTERROR; }

int pb_trans_angle_ucs_ocs(const ads_point normal, double* angle) {
    scratch.from = userSystem();
    scratch.to = normalSystem(normal);
    double converted = *angle;
    if (!ZUB_CHECK(convertAngle(scratch.from, scratch.to, converted))) return RTERROR;
    *angle = converted;
    return RTNORM;
}

int pb_trans_angle_ocs_ucs(const ads_point normal, double* angle) {
    scratch.from = normalSystem(normal);
    scratch.to = userSystem();
    // The angle can be passed directly because convertAngle assigns it only after both points have
    // been converted.
    convertAngle(scratch.from, scratch.to, *angle);
    return RTNORM;
}

int pb_trans_point_ucs_wcs(ads_point point) { return pb_trans_ucs_wcs(point); }
int pb_trans_point_wcs_ucs(ads_point point) { return pb_trans_wcs_ucs(point); }
int pb_trans_point_ecs_ucs(const ads_name ent, ads_point point) { return pb_trans_ecs_ucs(ent, point); }
