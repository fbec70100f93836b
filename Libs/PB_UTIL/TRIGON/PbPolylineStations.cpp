/*
 * Numbers the segments of a polyline from 1 and works with stations, the path length from the
 * polyline's start. The queries by segment number build the segment list afresh, look up one
 * record and free the list, so nothing is kept between calls. Searches from point to station and
 * back walk the segments in order and add up their lengths. Moving an end and exploding make the
 * new entities first, put the old one's layer and "PLAVEX-ARCH" data on them and erase the old one
 * last, because it is the source of both. Crossings with a line are appended to the caller's list.
 */
#include "PbPolylineStations.h"

#include <array>
#include <cmath>
#include <utility>
#include <cstdlib>
#include <vector>

#include "AcDbEntity.h"
#include "MyEntityAccess.h"
#include "PbAllgem.h"
#include "PbEntityCreate.h"
#include "PbIntersect.h"
#include "PbObjectOpen.h"
#include "PbElementGeometry.h"
#include "PbEntityKinds.h"
#include "PbObjectChange.h"
#include "PbPointPredicates.h"
#include "PbPolyline.h"
#include "PbPolylineEdit.h"
#include "PbSets.h"
#include "acedads.h"
#include "acedinput.h"
#include "acedss.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"

namespace {

// Has to agree with the limit in pb_get_mp_rad_of_polyarc_p, which refuses a bulge below 1e-5; a
// smaller value here would send it bulges that it rejects.
constexpr double kTol = 1e-5;

bool isArc(double bulge) { return std::fabs(bulge) > kTol; }

double planDistance(const ads_point a, const ads_point b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// The segment list of the polyline, freed with the holder.
struct Plines {
    LISTE_PLINE* head = nullptr;
    Plines() = default;
    Plines(const Plines&) = delete;
    Plines& operator=(const Plines&) = delete;
    ~Plines() { pb_release_liste_pline(&head); }
    // Null stands both for an unreadable polyline and for a number that does not exist. The record
    // belongs to this holder and is gone with it, so callers copy what they need.
    const LISTE_PLINE* find(const ads_name ent, int number) {
        if (pb_get_data_pline(ent, &head) != RTNORM) return nullptr;
        for (const LISTE_PLINE* p = head; p != nullptr; p = p->next)
            if (p->number == number) return p;
        return nullptr;
    }
};

void copy(const ads_point from, ads_point to) { pb_copy_point_p(from, to); }

// The layer and the element-model data of the old entity put on the new one.
bool carryOver(const ads_name from, const ads_name to) {
    ACHAR layer[kMyNameBufferSize] = {};
    if (!ZUB_CHECK(get_Layer(from, layer) == RTNORM) || !ZUB_CHECK(pb_change_layer_from_obj(to, layer) == RTNORM))
        return false;
    resbuf* data = nullptr;
    {
        auto old = pb::openEntity<AcDbEntity>(from, AcDb::kForRead);
        if (!ZUB_CHECK(old.openStatus() == Acad::eOk)) return false;
        data = old->xData(L"PLAVEX-ARCH");
    }
    // An entity without data of this application has nothing to carry over, which counts as
    // success.
    if (data == nullptr) return true;
    auto made = pb::openEntity<AcDbEntity>(to, AcDb::kForWrite);
    const bool written = ZUB_CHECK(made.openStatus() == Acad::eOk) && ZUB_CHECK(made->setXData(data) == Acad::eOk);
    acutRelRb(data);
    return written;
}

// The drawing's last entity, made by the creator, with the old entity's layer and data; a new
// entity that cannot take them is erased again.
bool madeFrom(const ads_name old, int created, ads_name made) {
    // Relies on acdbEntLast, so it has to follow the creating call directly; callers pass that
    // call as the argument `created`.
    if (created != RTNORM || acdbEntLast(made) != RTNORM) return false;
    if (carryOver(old, made)) return true;
    acdbEntDel(made);
    return false;
}

// Gives 0 when the elevation cannot be read or its group is missing.
double elevationOf(const ads_name ent) {
    double elevation = 0.0;
    pb_get_zKor_polyline(ent, &elevation);
    return elevation;
}

}  // namespace

// Returns 1 or 0, not RTNORM or RTERROR; pb_get_data_pline tests the result as a truth value.
int pb_get_mitpkt_segment(const ads_point start, const ads_point end, double bulge, ads_point point) {
    if (!isArc(bulge)) {
        for (int i = 0; i < 3; ++i) point[i] = (start[i] + end[i]) / 2.0;
        return 1;
    }
    ads_point centre;
    double radius = 0.0;
    if (pb_get_mp_rad_of_polyarc_p(start, end, bulge, centre, &radius) != RTNORM) return 0;
    // The bulge is the tangent of a quarter of the included angle, so twice its arctangent is half
    // of that angle. With centre (0,0) and start (1,0), bulge 1 gives pi/2 and the middle (0,1),
    // bulge -1 gives (0,-1).
    const double half = 2.0 * std::atan(bulge);  // half the included angle, signed
    acutPolar(centre, acutAngle(centre, start) + half, radius, point);
    point[2] = start[2];
    return 1;
}

// Builds the complete list before touching `head`, so a failure leaves the caller's list as it
// was. On success the old list is freed, so `*head` must be null or a valid list on entry.
int pb_get_data_pline(const ads_name ent, LISTE_PLINE** head) {
    pb::Segments segments;
    if (!ZUB_CHECK(segments.read(ent))) return RTERROR;
    LISTE_PLINE* first = nullptr;
    LISTE_PLINE** tail = &first;
    double station = 0.0;
    int number = 0;
    for (const struct_poly* s = segments.head; s != nullptr; s = s->next) {
        // calloc leaves `next` null, so the list is properly ended after each append and can be
        // released half built.
        auto* rec = static_cast<LISTE_PLINE*>(std::calloc(1, sizeof(LISTE_PLINE)));
        if (!ZUB_CHECK(rec != nullptr) || !ZUB_CHECK(pb_get_mitpkt_segment(s->start, s->end, s->bulge, rec->middlePoint))) {
            std::free(rec);
            pb_release_liste_pline(&first);
            return RTERROR;
        }
        copy(s->start, rec->start);
        copy(s->end, rec->end);
        rec->number = ++number;
        rec->bulge = s->bulge;
        rec->length = s->length;
        // Segments of length 4 and 6 get the middle stations 2 and 7 and the end stations 4 and
        // 10.
        rec->middleStation = station + s->length / 2.0;
        station += s->length;
        rec->endStation = station;
        *tail = rec;
        tail = &rec->next;
    }
    pb_release_liste_pline(head);
    *head = first;
    return RTNORM;
}

// Frees with std::free to match the calloc in pb_get_data_pline. The head ends up null, so
// releasing twice does no harm.
int pb_release_liste_pline(LISTE_PLINE** head) {
    while (*head != nullptr) {
        LISTE_PLINE* next = (*head)->next;
        std::free(*head);
        *head = next;
    }
    return RTNORM;
}

// The result is RTNORM in every case; a segment that is not found reads as 0, the same as a
// straight one.
int pb_get_typ_segment_pline(const ads_name ent, int number, int* kind) {
    Plines list;
    const LISTE_PLINE* p = list.find(ent, number);
    *kind = p != nullptr && isArc(p->bulge) ? 1 : 0;
    return RTNORM;
}

// A segment that is not found gives station 0 with RTNORM.
int pb_get_endlg_segment_pline(const ads_name ent, int number, double* station) {
    Plines list;
    const LISTE_PLINE* p = list.find(ent, number);
    *station = p != nullptr ? p->endStation : 0.0;
    return RTNORM;
}

int pb_get_mitlg_segment_pline(const ads_name ent, int number, double* station) {
    Plines list;
    const LISTE_PLINE* p = list.find(ent, number);
    *station = p != nullptr ? p->middleStation : 0.0;
    return RTNORM;
}

// The point stays as the caller set it when the segment is not found, and the result is still
// RTNORM; the end and middle point queries below behave alike.
int pb_get_stapkt_segment_pline(const ads_name ent, int number, ads_point point) {
    Plines list;
    if (const LISTE_PLINE* p = list.find(ent, number)) copy(p->start, point);
    return RTNORM;
}

int pb_get_endpkt_segment_pline(const ads_name ent, int number, ads_point point) {
    Plines list;
    if (const LISTE_PLINE* p = list.find(ent, number)) copy(p->end, point);
    return RTNORM;
}

int pb_get_mitpkt_segment_pline(const ads_name ent, int number, ads_point point) {
    Plines list;
    if (const LISTE_PLINE* p = list.find(ent, number)) copy(p->middlePoint, point);
    return RTNORM;
}

// Adds up whole segments until one holds the point, then adds the part up to it. With segments of
// 4 and 6 and a point 1 past the second vertex, the station is 5 and the number 2. A point on no
// segment also returns RTNORM, with the full sum and the last segment's number.
int pb_get_dist_from_point_poly(const ads_name ent, const ads_point point, double* station, int* number) {
    *station = 0.0;
    *number = 0;
    Plines list;
    if (pb_get_data_pline(ent, &list.head) != RTNORM) return RTERROR;
    for (const LISTE_PLINE* p = list.head; p != nullptr; p = p->next) {
        ++*number;
        if (!isArc(p->bulge)) {
            if (pb_point_lies_on_line(p->start, p->end, point) == RTNORM) {
                *station += planDistance(p->start, point);
                return RTNORM;
            }
            *station += planDistance(p->start, p->end);
            continue;
        }
        ads_point centre;
        double radius = 0.0, along = 0.0;
        // The order matters: the first call fills the centre and radius that the next two use, and
        // the length is asked for only once the point is known to be on the arc.
        if (pb_get_mp_rad_of_polyarc_p(p->start, p->end, p->bulge, centre, &radius) == RTNORM &&
            pb_point_lies_on_polyarc(p->start, p->end, radius, centre, p->bulge, point) == RTNORM &&
            pb_get_dist_point_arcstart(p->start, p->end, radius, centre, p->bulge, point, &along) == RTNORM) {
            *station += along;
            return RTNORM;
        }
        *station += p->length;
    }
    return RTNORM;
}

int pb_get_point_on_arc(const ads_point start, const ads_point end, double radius, const ads_point centre,
                        double bulge, ads_point point, double length) {
    return pb_get_point_arc_through_dist_arcstart(start, end, radius, centre, bulge, point, length);
}

int pb_get_point_on_poli(const ads_name ent, ads_point point, ads_point second, double station, int* number) {
    *number = 0;
    pb::Segments segments;
    if (!segments.read(ent)) return RTERROR;
    double sum = 0.0;
    for (const struct_poly* s = segments.head; s != nullptr; s = s->next) {
        const double previous = sum;
        sum += s->length;
        ++*number;
        // A station on a vertex belongs to the segment ending there: with lengths 4 and 6, station
        // 4 is the end of segment 1 and 4.5 lies on segment 2. The tolerance also lets a station a
        // hair past the polyline's end still land on the last segment.
        if (sum + kTol <= station) continue;
        if (isArc(s->bulge)) {
            ads_point centre;
            double radius = 0.0;
            if (pb_get_mp_rad_of_polyarc_p(s->start, s->end, s->bulge, centre, &radius) != RTNORM) return RTERROR;
            pb_get_point_on_arc(s->start, s->end, radius, centre, s->bulge, point, station - previous);
            // `second` fixes a direction at the point: the centre on an arc, a point 0.2 to the
            // side on a straight segment.
            copy(centre, second);
        } else {
            // Measures backwards from the end. For a second segment (0,0) to (6,0) with sum 10 and
            // station 4.5, the point lies 5.5 before the end at (0.5,0), and `second` at
            // (0.5,-0.2), right of the direction of travel.
            const double w = acutAngle(s->end, s->start);
            acutPolar(s->end, w, sum - station, point);
            acutPolar(point, w + M_PI / 2.0, 0.2, second);
        }
        return RTNORM;
    }
    // The station lies beyond the end; `number` then holds the count of segments.
    return RTERROR;
}

// Works out the bulge as sagitta over half chord, which, unlike pb_get_bulge_of_arc, also covers
// arcs longer than a half circle; `m` is a point on the wanted arc. The result is never negative,
// so the caller adds the sign.
int pb_get_bulge_of_arc_new(const ads_point a, const ads_point b, const ads_point centre, double radius, double* bulge,
                            const ads_point m) {
    const double h = planDistance(a, b) / 2.0;
    // A radius within 1e-5 of the half chord counts as a half circle, d = 0. fmax keeps the root
    // real when the chord is longer than the diameter.
    const double d = std::fabs(radius - h) > kTol ? std::sqrt(std::fmax(radius * radius - h * h, 0.0)) : 0.0;
    const ads_point withCentre[3] = {{a[0], a[1], 0}, {b[0], b[1], 0}, {centre[0], centre[1], 0}};
    const ads_point withMiddle[3] = {{a[0], a[1], 0}, {b[0], b[1], 0}, {m[0], m[1], 0}};
    int o1 = 0, o2 = 0;
    double area = 0.0;
    pb_get_area_gauss(withCentre, 3, &o1, &area);
    pb_get_area_gauss(withMiddle, 3, &o2, &area);
    // Equal orientations put the centre and `m` on the same side of the chord, which means the
    // longer arc. With radius 5 and half chord 3, d is 4: the longer arc gives (5 + 4) / 3 = 3,
    // the shorter one (5 - 4) / 3 = 0.333.
    const double sagitta = o1 == o2 ? radius + d : radius - d;
    *bulge = h > 0.0 ? std::fabs(sagitta / h) : 0.0;
    return RTNORM;
}

// Squares the factor once for each binary digit of |n| and multiplies it in where the digit is 1:
// n = 5 is 101, giving x times x^4. n = 0 gives 1 for any x; a negative n gives the reciprocal.
double pb_pow(double x, int n) {
    double result = 1.0, factor = x;
    for (unsigned k = static_cast<unsigned>(std::abs(n)); k != 0; k >>= 1) {
        if ((k & 1) != 0) result *= factor;
        factor *= factor;
    }
    return n < 0 ? 1.0 / result : result;
}

int pb_reverse_elem(const ads_name ent) {
    const int kind = pb_get_el_of_enti(ent);
    if (kind == PB_LINE) {
        ads_point start, end;
        // Both ends are read before either is changed, because the second change needs the
        // original start.
        if (pb_get_points_elem(ent, start, end) != RTNORM) return RTERROR;
        return pb_change_startpoint_line(ent, end) == RTNORM && pb_change_endpoint_line(ent, start) == RTNORM
                   ? RTNORM
                   : RTERROR;
    }
    if (kind == PB_POLYLINE || kind == PB_LWPOLYLINE) return pb_reverse_poly(ent) == RTNORM ? RTNORM : RTERROR;
    // Kinds that are neither line nor polyline stay as they are and count as success.
    return RTNORM;
}

// Turns the members, in the order of the set, so that each starts where the one before it ends.
// After (0,0)-(5,0), a member (9,0)-(5,0) shares the end point and is reversed to (5,0)-(9,0).
int pb_check_dir_elems(ads_name first, const ads_name set) {
    std::vector<pb::Member> members;
    if (!pb::membersOf(set, members)) return RTERROR;
    for (const pb::Member& x : members) {
        ads_point e1, e2, x1, x2;
        if (pb_get_points_elem(first, e1, e2) == RTNORM && pb_get_points_elem(x.n, x1, x2) == RTNORM) {
            if (pb_points_equal(e1, x1) == RTNORM) pb_reverse_elem(x.n);
            if (pb_points_equal(e2, x2) == RTNORM) pb_reverse_elem(x.n);
        }
        // Each member becomes the reference for the next one, even when its points could not be
        // read; on return `first` names the last member.
        pb_copy_entity_p(x.n, first);
    }
    return RTNORM;
}

// Unlike pb_change_start_end_poli, keeps the layer, the element-model data and the elevation, and
// an arc end segment may stay longer than a half circle.
int pb_change_start_end_poly_new(ads_name ent, const ads_point point, int side) {
    Plines list;
    if (pb_get_data_pline(ent, &list.head) != RTNORM) return RTERROR;
    std::vector<const LISTE_PLINE*> segs;
    for (const LISTE_PLINE* p = list.head; p != nullptr; p = p->next) segs.push_back(p);
    std::vector<std::array<double, 3>> points;
    std::vector<double> bulges;
    for (const LISTE_PLINE* p : segs) {
        points.push_back({p->start[0], p->start[1], p->start[2]});
        bulges.push_back(p->bulge);
    }
    points.push_back({segs.back()->end[0], segs.back()->end[1], segs.back()->end[2]});
    bulges.push_back(segs.back()->bulge);
    const bool first = side == 1;
    const LISTE_PLINE& end = first ? *segs.front() : *segs.back();
    const std::size_t moved = first ? 0 : points.size() - 1;
    const std::size_t seg = first ? 0 : segs.size() - 1;
    // The new position goes in before the bulge is worked out, because `a` and `b` below are read
    // from `points`.
    points[moved] = {point[0], point[1], point[2]};
    ads_point centre;
    double radius = 0.0;
    if (isArc(end.bulge) && pb_get_mp_rad_of_polyarc_p(end.start, end.end, end.bulge, centre, &radius) == RTNORM) {
        const ads_point a = {points[seg][0], points[seg][1], points[seg][2]};
        const ads_point b = {points[seg + 1][0], points[seg + 1][1], points[seg + 1][2]};
        double bulge = 0.0;
        // The old arc's middle point tells on which side of the new chord the arc runs.
        pb_get_bulge_of_arc_new(a, b, centre, radius, &bulge, end.middlePoint);
        bulges[seg] = std::copysign(bulge, end.bulge);
    } else {
        bulges[seg] = 0.0;
    }
    ads_name made;
    const int last = static_cast<int>(points.size()) - 1;
    // The arguments are evaluated first, so the polyline exists by the time madeFrom asks for the
    // last entity.
    if (!madeFrom(ent, pb_make_poli(reinterpret_cast<const ads_point*>(points.data()), bulges.data(), last,
                                    elevationOf(ent), 1234),
                  made))
        return RTERROR;
    if (!ZUB_CHECK(acdbEntDel(ent) == RTNORM)) return RTERROR;
    pb_copy_entity_p(made, ent);
    return RTNORM;
}

// Straight segments become lines; arcs become two-vertex polylines in mode 0 and ARC entities in
// any other mode. All pieces are made before the set or the original is touched.
int pb_explode_poly(const ads_name ent, ads_name set, int mode) {
    pb::Segments segments;
    if (!segments.read(ent)) return RTERROR;
    const double elevation = elevationOf(ent);
    std::vector<pb::Member> pieces;
    bool made = true;
    for (const struct_poly* s = segments.head; s != nullptr && made; s = s->next) {
        ads_point a, b;
        copy(s->start, a);
        copy(s->end, b);
        // Stays RTERROR when an arc has no circle, so that madeFrom refuses the piece and the loop
        // ends.
        int created = RTERROR;
        if (!isArc(s->bulge)) {
            a[2] = b[2] = elevation;
            created = pb_make_line(a, b, 256);
        } else if (mode == 0) {
            const ads_point two[2] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
            const double bulges[2] = {s->bulge, 0.0};
            created = pb_make_poli(two, bulges, 1, elevation, 1234);
        } else {
            ads_point centre;
            double radius = 0.0;
            if (pb_get_mp_rad_of_polyarc_p(a, b, s->bulge, centre, &radius) == RTNORM) {
                centre[2] = elevation;
                double from = acutAngle(centre, a), to = acutAngle(centre, b);
                // An ARC runs counter-clockwise from its first angle to its second. A clockwise
                // segment from (0,1) to (1,0) about the origin has the angles pi/2 and 0, and they
                // change places to give 0 to pi/2.
                if (s->bulge < 0.0) std::swap(from, to);
                created = pb_make_arc(centre, from, to, radius, 256);
            }
        }
        pb::Member piece{};
        made = madeFrom(ent, created, piece.n);
        if (made) pieces.push_back(piece);
    }
    if (!made) {
        // All or nothing: the pieces made so far are erased and the polyline stays. A piece that
        // failed in carryOver was already erased by madeFrom.
        for (const pb::Member& p : pieces) acdbEntDel(p.n);
        return RTERROR;
    }
    for (const pb::Member& p : pieces)
        if (!ZUB_CHECK(acedSSAdd(p.n, set, set) == RTNORM)) return RTERROR;
    return ZUB_CHECK(acdbEntDel(ent) == RTNORM) ? RTNORM : RTERROR;
}

// An entity that yields no segments returns RTNORM and adds nothing to the list, as if there were
// no crossing.
int pb_intersect_line_poly(const ads_name ent, const ads_point a, const ads_point b, LISTE_POINT** list) {
    pb::Segments segments;
    if (!segments.read(ent)) return RTNORM;
    for (const struct_poly* s = segments.head; s != nullptr; s = s->next) {
        if (!isArc(s->bulge)) {
            ads_point x;
            if (pb_intersect_line_line(a, b, s->start, s->end, x) == RTNORM &&
                pb_point_lies_on_line(s->start, s->end, x) == RTNORM)
                pb_append_liste_points(list, x);
            continue;
        }
        ads_point centre, x1, x2;
        double radius = 0.0;
        int count = 0;
        if (pb_get_mp_rad_of_polyarc_p(s->start, s->end, s->bulge, centre, &radius) != RTNORM) continue;
        pb_intersect_line_arc(a, b, s->start, s->end, centre, radius, s->bulge, x1, x2, &count);
        // x1 and x2 are used only as far as `count` says they were found.
        if (count >= 1) pb_append_liste_points(list, x1);
        if (count == 2) pb_append_liste_points(list, x2);
    }
    return RTNORM;
}

int pb_release_liste_intersect(LISTE_POINT** list) { return pb_release_liste_point(list); }

// The picked point is discarded. Only a cancel gives RTERROR; any other answer, Enter included,
// lets the caller go on.
int pb_wait_point(const ACHAR* prompt) {
    ads_point point;
    return acedGetPoint(nullptr, prompt, point) == RTCAN ? RTERROR : RTNORM;
}
