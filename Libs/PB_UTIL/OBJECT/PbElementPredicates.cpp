// Meeting, collinear and parallel elements, chord midpoints, splitting and POINT entities.
#include "PbElementPredicates.h"

#include <cmath>
#include <numbers>

#include "PbAllgem.h"
#include "PbChain.h"
#include "PbElementGeometry.h"
#include "PbEntityCreate.h"
#include "PbEntityKinds.h"
#include "PbObjectRead.h"
#include "PbPointPredicates.h"
#include "PbPolyline.h"
#include "acedads.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The direction t against the reference alpha: the same or opposite within 1e-5.
bool sameDirection(double alpha, double t) {
    // Adding or taking half a turn gives the reversed direction, brought back into the range of
    // the angles before comparing. With alpha 0.5 and t 3.641593 the opposite is 0.5, which
    // agrees.
    double opposite = t - std::numbers::pi;
    pb_winkel_pos(&opposite);
    // Angles on either side of the 0 / 2pi seam differ by almost a full turn, so a difference
    // close to 2pi counts as well: 0.000001 and 6.283184 agree.
    for (const double d : {std::fabs(alpha - t), std::fabs(alpha - opposite)})
        if (d <= kTolerance || std::fabs(d - kTwoPi) <= kTolerance) return true;
    return false;
}

// The two points of a LINE (start, end) or 3DFACE (corners 4 and 3).
bool linePoints(const ads_name ent, ads_point p1, ads_point p2) {
    const int kind = pb_get_el_of_enti(ent);
    if (kind == PB_LINE) return pb_read_ap_ep_line(ent, p1, p2) == RTNORM;
    if (kind != PB_3DFACE) return false;
    ads_point c1, c2;
    // The output arguments are deliberately out of order: p2 receives corner 3 and p1 corner 4, so
    // the top edge runs in the direction from start to end. Corners 1 and 2 are read and dropped.
    return pb_read_face_points(ent, c1, c2, p2, p1) == RTNORM;
}

bool same(const ads_point a, const ads_point b) { return pb_points_equal(a, b) == RTNORM; }

}  // namespace

int pb_two_elems_same_point(const ads_name a, const ads_name b) {
    ads_point shared;
    return pb_two_elems_same_point_p(a, b, shared);
}

int pb_two_elems_same_point_p(const ads_name a, const ads_name b, ads_point point) {
    ads_point a1, a2, b1, b2;
    if (pb_get_points_elem(a, a1, a2) != RTNORM || pb_get_points_elem(b, b1, b2) != RTNORM) return RTERROR;
    bool met = false;
    const double* pairs[4][2] = {{a1, b1}, {a1, b2}, {a2, b1}, {a2, b2}};
    for (const auto& p : pairs) {
        // No break after a match, so later pairs overwrite earlier ones. For a from (0,0) to (5,0)
        // and b running back, a1-b2 matches first, then a2-b1, and the result is (5,0). Equality
        // ignores z, so the height is that of a. Without a match the point stays untouched.
        if (!same(p[0], p[1])) continue;
        pb_copy_point_p(p[0], point);
        met = true;
    }
    return met ? RTNORM : RTERROR;
}

int pb_two_elems_kolinear(const ads_name a, const ads_name b) {
    ads_point a1, a2, b1, b2;
    if (!linePoints(a, a1, a2) || !linePoints(b, b1, b2)) return RTERROR;
    const double alpha = acutAngle(a1, a2);
    // Both ends of b are sighted from a1, so a parallel but offset line fails. An end that
    // coincides with a1 has no direction from there, so the other end of b is used instead. For a
    // from (0,0) to (4,0), b from (6,0) to (9,0) passes, while an end at (9,1) gives about 0.11
    // rad and fails. The tolerance is an angle, so the permitted offset grows with distance: about
    // 0.01 at 1000 units.
    if (!sameDirection(alpha, same(a1, b1) ? acutAngle(a1, b2) : acutAngle(a1, b1))) return RTERROR;
    return sameDirection(alpha, same(a1, b2) ? acutAngle(a1, b1) : acutAngle(a1, b2)) ? RTNORM : RTERROR;
}

int pb_tre_points_kolinear(const ads_point p1, const ads_point p2, const ads_point p3) {
    return sameDirection(acutAngle(p1, p2), acutAngle(p1, p3)) ? RTNORM : RTERROR;
}

int pb_elems_parallel(const ads_name a, const ads_name b) {
    ads_point a1, a2, b1, b2;
    // Arcs and arc polylines take part with the direction of their chord, since that is what their
    // end points give.
    if (!ZUB_CHECK(pb_get_points_elem(a, a1, a2) == RTNORM && pb_get_points_elem(b, b1, b2) == RTNORM)) return -1;
    return sameDirection(acutAngle(a1, a2), acutAngle(b1, b2)) ? 0 : -1;
}

int pb_middle_point_of_line(const ads_name ent, ads_point middle, double* halfLength) {
    ads_point s, e;
    if (pb_get_points_elem(ent, s, e) != RTNORM) return RTERROR;
    double length = 0.0;
    pb_abstand_horizontal(s, e, &length);
    *halfLength = length / 2.0;
    // Goes half the plan length from the start along the chord: (0,0) to (6,8) has length 10, so 5
    // units lead to (3,4). For an arc this point lies on the chord, not on the curve.
    acutPolar(s, acutAngle(s, e), *halfLength, middle);
    return RTNORM;
}

int pb_split_elem_at_point(const ads_name ent, ads_name first, ads_name second, const ads_point point) {
    const int kind = pb_get_el_of_enti(ent);
    // New names are held locally until both parts exist, so a failure leaves the caller's outputs
    // alone.
    ads_name madeFirst, madeSecond;
    bool madeOne = false, madeTwo = false;
    if (kind == PB_LINE) {
        ads_point s, e;
        if (pb_read_ap_ep_line(ent, s, e) != RTNORM || pb_point_lies_on_line(s, e, point) != RTNORM) return RTERROR;
        // acdbEntLast has to follow each creation directly, because it returns the newest entity.
        // The parts get only points and normal; layer, colour and thickness of the source are not
        // carried over.
        madeOne = pb_make_line(s, point, 1234) == RTNORM && acdbEntLast(madeFirst) == RTNORM;
        madeTwo = madeOne && pb_make_line(point, e, 1234) == RTNORM && acdbEntLast(madeSecond) == RTNORM;
    } else if (kind == PB_ARC) {
        ads_point s, e, centre;
        double radius = 0.0, bulge = 0.0;
        if (pb_read_ap_ep_arc(ent, s, e) != RTNORM || pb_read_mp_rad_arc(ent, centre, &radius) != RTNORM)
            return RTERROR;
        pb_get_bulge_of_arc(s, e, centre, radius, &bulge);
        if (pb_point_lies_on_polyarc(s, e, radius, centre, bulge, point) != RTNORM) return RTERROR;
        // An ARC runs counterclockwise, so start to point and point to end keep its sense: an arc
        // from 0 to 90 degrees cut at 30 becomes 0 to 30 and 30 to 90.
        const double aS = acutAngle(centre, s), aE = acutAngle(centre, e), aP = acutAngle(centre, point);
        madeOne = pb_make_arc(centre, aS, aP, radius, 1234) == RTNORM && acdbEntLast(madeFirst) == RTNORM;
        madeTwo = madeOne && pb_make_arc(centre, aP, aE, radius, 1234) == RTNORM && acdbEntLast(madeSecond) == RTNORM;
    } else {
        // RTNORM here does not mean that two parts exist; first and second are not set.
        return RTNORM;
    }
    // Undoes a half-finished split. The source is erased only after this check, so it survives any
    // failure.
    if (!madeTwo) {
        if (madeOne) acdbEntDel(madeFirst);
        return RTERROR;
    }
    acdbEntDel(ent);
    pb_copy_entity_p(madeFirst, first);
    pb_copy_entity_p(madeSecond, second);
    return RTNORM;
}

int pb_make_point(double x, double y, double z) {
    // The coordinates go into group 10 unconverted, so they have to be world coordinates, unlike
    // those for pb_make_point_p.
    const ads_point at = {x, y, z};
    pb::Chain chain;
    chain.text(0, L"POINT").point(10, at);
    return ZUB_CHECK(chain.make()) ? RTNORM : RTERROR;
}
