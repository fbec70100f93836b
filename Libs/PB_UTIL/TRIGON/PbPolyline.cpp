// Reading and measuring polylines, and the bulge arcs of their segments.
#include "PbPolyline.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "AcGePoint3d.h"
#include "PbAllgem.h"
#include "PbEntityKinds.h"
#include "PbPointPredicates.h"
#include "PbTransforms.h"
#include "ZUB_CPoly2D.h"
#include "acedads.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;
constexpr double kPi = std::numbers::pi;

void setPoint(ads_point target, const AcGePoint3d& p) {
    target[0] = p.x;
    target[1] = p.y;
    target[2] = p.z;
}

// Appends a record for the segment from vertex `from` to vertex `to` of the polyline record.
bool appendSegment(const ZUB_CPoly2D& poly, int from, int to, int index, struct_poly**& tail) {
    // Zeroed memory leaves next null, so the list is properly ended after each append.
    auto* rec = static_cast<struct_poly*>(std::calloc(1, sizeof(struct_poly)));
    if (rec == nullptr) return false;
    AcGePoint3d a, b;
    poly.GetPointAt(from, a);
    poly.GetPointAt(to, b);
    poly.GetBulgeAt(from, rec->bulge);
    setPoint(rec->start, a);
    setPoint(rec->end, b);
    rec->index = index;
    // Must come after start, end and bulge are filled in, since the length is worked out from
    // them.
    pb_get_length_polyseg(rec->start, rec->end, rec->bulge, &rec->length);
    *tail = rec;
    // tail is the address of the link to fill next. Being a reference, it moves on for the caller
    // too, so no append has to walk the list.
    tail = &rec->next;
    return true;
}

// The points and angles the arc tests share: start, end, centre and point at z 0, the turning
// direction, the angles from the centre and the sweeps to the end and to the point.
struct ArcFrame {
    ads_point start, end, centre, point;
    bool clockwise = false;
    double aA = 0, aB = 0, aP = 0, tB = 0, tP = 0;

    ArcFrame(const ads_point s, const ads_point e, const ads_point c, double bulge, const ads_point p) {
        pb_copy_point_p(s, start);
        pb_copy_point_p(e, end);
        pb_copy_point_p(c, centre);
        pb_copy_point_p(p, point);
        // acutDistance measures in three dimensions; with z at 0 the distance from centre to point
        // is the one in plan.
        start[2] = end[2] = centre[2] = point[2] = 0.0;
        // A bulge of 0 or a positive one below the tolerance also counts as clockwise.
        clockwise = bulge < kTolerance;
        aA = acutAngle(centre, start);
        aB = acutAngle(centre, end);
        aP = acutAngle(centre, point);
        // Sweeps run from the start in the turning direction. Counter-clockwise from angle 6.0 to
        // 0.5 the raw difference is -5.5, while the turn is about 0.78; the sweeps can be compared
        // only after pb_winkel_pos has dealt with such negative values.
        tB = clockwise ? aA - aB : aB - aA;
        tP = clockwise ? aA - aP : aP - aA;
        pb_winkel_pos(&tB);
        pb_winkel_pos(&tP);
    }
};

bool isPolyline(const ads_name ent) {
    const int kind = pb_get_el_of_enti(ent);
    return kind == PB_POLYLINE || kind == PB_LWPOLYLINE;
}

}  // namespace

// head and count are written only on success. The caller then owns the list and frees it with
// pb_free_struct_poly.
int pb_get_data_polyline(const ads_name ent, struct_poly** head, int* count) {
    ZUB_CPoly2D poly;
    if (!isPolyline(ent)) return RTERROR;
    if (!ZUB_CHECK(poly.ReadPoly2d(ent))) return RTERROR;
    const int vertices = poly.GetCount();
    const bool closed = poly.IsClosed() != 0;
    // A closed polyline needs a vertex before its closing segment; an open one a second vertex.
    if (vertices < 2) return RTERROR;
    // Four vertices give three segments when open and four when closed. The closing one runs from
    // vertex 3 back to vertex 0, has index 3 and takes its bulge from the last vertex.
    const int segments = vertices - 1 + (closed ? 1 : 0);
    struct_poly* list = nullptr;
    struct_poly** tail = &list;
    bool made = true;
    for (int i = 0; made && i + 1 < vertices; ++i) made = appendSegment(poly, i, i + 1, i, tail);
    if (made && closed) made = appendSegment(poly, vertices - 1, 0, segments - 1, tail);
    if (!ZUB_CHECK(made)) {
        // The records appended before the failure are still in the local list and would leak
        // without this.
        pb_free_struct_poly(&list);
        return RTERROR;
    }
    *head = list;
    *count = segments;
    return RTNORM;
}

// The head ends as null, so a second call on the same list does nothing.
int pb_free_struct_poly(struct_poly** head) {
    while (*head != nullptr) {
        struct_poly* next = (*head)->next;
        std::free(*head);
        *head = next;
    }
    return RTNORM;
}

void pb_get_length_polyseg(const ads_point start, const ads_point end, double bulge, double* length) {
    if (std::fabs(bulge) < kTolerance) {
        *length = acutDistance(start, end);
        return;
    }
    ads_point centre;
    double radius = 0.0;
    if (pb_get_mp_rad_of_polyarc_p(start, end, bulge, centre, &radius) != RTNORM) {
        *length = 0.0;
        return;
    }
    const double a1 = acutAngle(centre, start);
    const double a2 = acutAngle(centre, end);
    // From (0,0) to (2,0) with bulge 1 the centre is (1,0) and the angles are pi and 0. The raw
    // difference -pi stands for a half turn, so with radius 1 the length is pi.
    double sweep = bulge < 0.0 ? a1 - a2 : a2 - a1;
    pb_winkel_pos(&sweep);
    *length = radius * sweep;
}

int pb_get_zKor_polyline(const ads_name ent, double* elevation) {
    const int kind = pb_get_el_of_enti(ent);
    if (kind != PB_POLYLINE && kind != PB_LWPOLYLINE) return RTERROR;
    zub::detail::ScopedChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        // The older polyline type keeps its elevation in the z of the header's group 10, in entity
        // coordinates, hence the conversion before it is handed out.
        if (kind == PB_POLYLINE && rb->restype == 10) {
            ads_point p = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
            pb_trans_ecs_ucs(ent, p);
            *elevation = p[2];
            break;
        }
        // In a lightweight polyline the group 10 items are two-dimensional vertices, so the height
        // is taken from group 38. If no matching group turns up, elevation keeps the caller's
        // value and the result is still RTNORM.
        if (kind == PB_LWPOLYLINE && rb->restype == 38) {
            *elevation = rb->resval.rreal;
            break;
        }
    }
    return RTNORM;
}

int pb_set_zKor_polyline(const ads_name ent, double elevation) {
    const int kind = pb_get_el_of_enti(ent);
    if (kind != PB_POLYLINE && kind != PB_LWPOLYLINE) return RTERROR;
    zub::detail::ScopedChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    // Edits the first matching item in place and leaves the rest of the list as read, because the
    // entire list is handed back to acdbEntMod.
    for (resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (kind == PB_POLYLINE && rb->restype == 10) {
            rb->resval.rpoint[2] = elevation;
            break;
        }
        if (kind == PB_LWPOLYLINE && rb->restype == 38) {
            rb->resval.rreal = elevation;
            break;
        }
    }
    if (!ZUB_CHECK(acdbEntMod(list.get()) == RTNORM)) return RTERROR;
    // Comes after acdbEntMod, so that the entity is redrawn from the changed data.
    if (!ZUB_CHECK(acdbEntUpd(ent) == RTNORM)) return RTERROR;
    return RTNORM;
}

int pb_get_mp_rad_of_polyarc_p(const ads_point start, const ads_point end, double bulge, ads_point centre,
                               double* radius) {
    // A straight segment has no finite circle, so it is refused before any geometry is done.
    if (std::fabs(bulge) < kTolerance) return RTERROR;
    const double a = acutAngle(start, end);
    const double h = acutDistance(start, end) / 2.0;
    // A bulge is the arc's height divided by half its chord, so s is that height. A negative bulge
    // makes s negative and puts top on the other side of the chord.
    const double s = h * bulge;
    ads_point middle, top;
    acutPolar(start, a, h, middle);
    acutPolar(middle, a - kPi / 2.0, s, top);
    // The perpendicular bisectors of start-top and end-top meet in the centre.
    ads_point from[2], to[2];
    const double* ends[2] = {start, end};
    for (int i = 0; i < 2; ++i) {
        // The bisector's length does not matter, since the intersection is unbounded. For (0,0) to
        // (2,0) with bulge 1, top is (1,-1); the first bisector leaves (0.5,-0.5) at 45 degrees
        // and meets the second in (1,0), so the radius is 1.
        const double d = acutDistance(ends[i], top);
        const double b = acutAngle(ends[i], top);
        acutPolar(ends[i], b, d / 2.0, from[i]);
        acutPolar(from[i], b + kPi / 2.0, d / 2.0, to[i]);
    }
    ads_point found;
    const int status = acdbInters(from[0], to[0], from[1], to[1], 0, found);
    // The host's own status is passed on, and centre and radius stay untouched.
    if (status != RTNORM) return status;
    pb_copy_point_p(found, centre);
    *radius = acutDistance(found, start);
    return RTNORM;
}

int pb_get_bulge_of_arc(const ads_point start, const ads_point end, const ads_point centre, double radius,
                        double* bulge) {
    double chord = 0.0;
    pb_abstand_horizontal(start, end, &chord);
    const double h = chord / 2.0;
    if (h < kTolerance) {
        // No chord, no arc between the points.
        *bulge = 0.0;
        return RTNORM;
    }
    // The centre's distance from the chord; a radius shorter than the half chord has none.
    const double d = std::fabs(radius - h) > kTolerance ? std::sqrt(std::fmax(radius * radius - h * h, 0.0)) : 0.0;
    // Height of the shorter arc over half the chord: radius 5 and chord 8 give h = 4, d = 3 and a
    // bulge of (5 - 3) / 4 = 0.5.
    double value = std::fabs((radius - d) / h);
    const ads_point triangle[3] = {{start[0], start[1], 0}, {end[0], end[1], 0}, {centre[0], centre[1], 0}};
    int orientation = -1;
    double area = 0.0;
    pb_get_area_gauss(triangle, 3, &orientation, &area);
    // A clockwise triangle means the centre lies to the right of the way from start to end, so the
    // shorter arc turns clockwise and its bulge is negative.
    if (orientation == 1) value = -value;
    *bulge = value;
    return RTNORM;
}

int pb_point_lies_on_polyarc(const ads_point start, const ads_point end, double radius, const ads_point centre,
                             double bulge, const ads_point point) {
    const ArcFrame f(start, end, centre, bulge, point);
    if (std::fabs(acutDistance(f.centre, f.point) - radius) > kTolerance) return RTERROR;
    // The ends are accepted before the sweeps are compared: a point a hair before the start has a
    // sweep of almost a full turn and would fail below.
    if (pb_points_equal(f.point, f.start) == RTNORM || pb_points_equal(f.point, f.end) == RTNORM) return RTNORM;
    // Counter-clockwise from angle 0 to 1.5, a point at 1.0 has the smaller sweep and passes,
    // while one at 3.0 fails.
    return radius * f.tB >= radius * f.tP ? RTNORM : RTERROR;
}

int pb_get_dist_point_arcstart(const ads_point start, const ads_point end, double radius, const ads_point centre,
                               double bulge, const ads_point point, double* length) {
    const ArcFrame f(start, end, centre, bulge, point);
    if (std::fabs(acutDistance(f.centre, f.point) - radius) > kTolerance) return RTERROR;
    if (pb_points_equal(f.point, f.start) == RTNORM) {
        *length = 0.0;
        return RTNORM;
    }
    // Uses the end's sweep instead of the point's, so a point within tolerance of the end gives
    // the full arc length.
    if (pb_points_equal(f.point, f.end) == RTNORM) {
        *length = radius * f.tB;
        return RTNORM;
    }
    if (radius * f.tB - radius * f.tP > -kTolerance) {
        *length = radius * f.tP;
        return RTNORM;
    }
    return RTERROR;
}

int pb_get_point_arc_through_dist_arcstart(const ads_point start, const ads_point end, double radius,
                                           const ads_point centre, double bulge, ads_point point, double distance) {
    // Negative distances end here too and give the start.
    if (distance < kTolerance) {
        pb_copy_point_p(start, point);
        return RTNORM;
    }
    // There is no point to test, so start fills that place; only the centre, the direction, aA and
    // tB are used below.
    const ArcFrame f(start, end, centre, bulge, start);
    double target = f.clockwise ? f.aA - distance / radius : f.aA + distance / radius;
    pb_winkel_pos(&target);
    const double arcLength = radius * f.tB;
    // Copying the end spares it the rounding of the angle calculation.
    if (std::fabs(distance - arcLength) < kTolerance) {
        pb_copy_point_p(end, point);
        return RTNORM;
    }
    acutPolar(f.centre, target, radius, point);
    // Past the end the point is still written, further along the circle, and only the result tells
    // the caller.
    return distance - kTolerance > arcLength ? RTERROR : RTNORM;
}

int pb_get_point_arc_through_dist_Polystart(const ads_name ent, ads_point point, double distance, double* angle) {
    struct_poly* list = nullptr;
    int count = 0;
    if (pb_get_data_polyline(ent, &list, &count) != RTNORM || list == nullptr) return RTERROR;
    double before = 0.0, sum = 0.0;
    const struct_poly* taken = nullptr;
    for (const struct_poly* rec = list; rec != nullptr; rec = rec->next) {
        before = sum;
        sum += rec->length;
        taken = rec;
        // A distance that falls on a shared vertex goes to the segment ending there. One beyond
        // the total length leaves the last segment taken.
        if (sum + kTolerance > distance) break;
    }
    if (std::fabs(taken->bulge) > kTolerance) {
        ads_point centre;
        double radius = 0.0;
        pb_get_mp_rad_of_polyarc_p(taken->start, taken->end, taken->bulge, centre, &radius);
        // The arc counts from its own start, so the lengths of the earlier segments are taken off.
        // The result is not looked at: a distance past the end still gives a point on the circle.
        pb_get_point_arc_through_dist_arcstart(taken->start, taken->end, radius, centre, taken->bulge, point,
                                               distance - before);
        *angle = acutAngle(point, centre);
    } else {
        // Measured back from the segment's end. With lengths 10 and 5 and distance 12, the second
        // segment is taken, sum is 15 and the point lies 3 before its end. Beyond the total the
        // difference is negative and the point lies on the segment's extension.
        acutPolar(taken->end, acutAngle(taken->end, taken->start), sum - distance, point);
        *angle = acutAngle(taken->start, taken->end) + kPi / 2.0;
    }
    pb_free_struct_poly(&list);
    return RTNORM;
}
