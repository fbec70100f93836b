/*
 * Works out a room's area and perimeter and writes both as texts into the attributes of the room's
 * info entity. A room is either one polyline on a "Z_" layer, measured as a whole, or a set of
 * elements forming a ring, which is first turned into corner points and bulges. Area is the
 * shoelace sum of the corners plus a signed circular segment for each bulged side, and the
 * absolute value is taken only at the end, so bulge signs must match the walking direction.
 * Deductions listed at the info entity are applied before the texts are written. The batch entry
 * at the end runs this for the rooms touched by a selection.
 */
#include "PbRoomArea.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "AcDbObjectId.h"
#include "EedChainItems.h"
#include "MyEntityAccess.h"
#include "PbAllgem.h"
#include "PbEedLists.h"
#include "PbEedWalk.h"
#include "PbElementGeometry.h"
#include "PbObjectChange.h"
#include "PbPointPredicates.h"
#include "PbPolyline.h"
#include "PbSets.h"
#include "PbStructLists.h"
#include "ZUB_CPoly2D.h"
#include "ZubResString.h"
#include "acedads.h"
#include "acedgraph.h"
#include "acedprint.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

constexpr double kTol = 1e-5;
constexpr UINT kMsgNoElements = 27013;
constexpr UINT kMsgNoArea = 27018;

// The bulge stored at a polyline element's first vertex; 0 for other kinds.
double elementBulge(const ads_name ent) {
    int type = EED_NO_TYPE;
    if (get_TYPE(ent, &type) != RTNORM || type != EED_POLYLINE) return 0.0;
    pb::Segments segments;
    return segments.read(ent) ? segments.head->bulge : 0.0;
}

// Half the chord in 3D, so a height difference counts here although shoelace() uses only x and y.
// From (0,0,0) to (3,4,0) it gives 2.5.
double half(const ads_point p, const ads_point q) {
    const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) / 2.0;
}

// Radius times swept angle; both carry the sign of the bulge, so the absolute value makes the
// length independent of direction. A chord of 2 with bulge 1 gives |1 * pi| = 3.1416.
double arcLength(const ads_point p, const ads_point q, double bulge) {
    return std::fabs(get_bulge_radius(p, q, bulge) * get_bulge_angle(bulge));
}

double distance3d(const ads_point p, const ads_point q) { return 2.0 * half(p, q); }

// Twice the signed area of the triangle with the origin, positive when p to q turns
// counterclockwise. Callers add it up over the closed outline and halve the sum.
double shoelace(const ads_point p, const ads_point q) { return p[0] * q[1] - q[0] * p[1]; }

AcDbObjectId idOf(const ads_name ent) {
    AcDbObjectId id;
    acdbGetObjectId(id, ent);
    return id;
}

bool isPolylineKind(const ads_name ent) {
    int type = EED_NO_TYPE;
    return get_TYPE(ent, &type) == RTNORM && type == EED_POLYLINE;
}

// A POLYLINE or LWPOLYLINE on a layer beginning "Z_"; an unreadable entity is reported when asked.
bool roomPolyline(const ads_name ent, bool report) {
    int type = -1;  // stays when the entity cannot be read
    ACHAR layer[kMyNameBufferSize] = {};
    // EED_NO_TYPE counts as read, because the entity was reached but is of no known kind; only the
    // untouched -1 means that reading failed. Such an entity is then simply no room polyline and
    // is not reported.
    const bool typed = get_TYPE(ent, &type) == RTNORM || type == EED_NO_TYPE;
    const bool layered = typed && get_Layer(ent, layer) == RTNORM;
    if (report && !ZUB_CHECK(layered)) return false;
    return layered && type == EED_POLYLINE && layer[0] == L'Z' && layer[1] == L'_';
}

struct Arrays {
    std::vector<ads_point> points;
    std::vector<double> bulges;
    explicit Arrays(std::size_t n) : points(n), bulges(n, 0.0) {}
};

}  // namespace

// Walks the set in its order, which must be the ring order, and fills one corner and one bulge per
// element; both arrays need room for as many entries as the set has. Elements may be drawn either
// way round. For (0,0)-(4,0), (4,3)-(4,0), (4,3)-(0,0) the corners become (0,0), (4,0), (4,3), and
// the second element counts as reversed.
int get_array_point_bulge(const ads_name set, ads_point* points, double* bulges, int* last) {
    *last = 1;
    Adesk::Int32 k = 0;
    if (!ZUB_CHECK(acedSSLength(set, &k) == RTNORM)) return RTERROR;
    // Fewer than two elements form no ring; last is 0 then, while a set that cannot be read leaves
    // it at 1.
    if (k < 2) {
        *last = 0;
        return RTERROR;
    }
    ads_point a, b, c, d;
    ads_name ent, next;
    if (!ZUB_CHECK(acedSSName(set, 0, ent) == RTNORM)) return RTERROR;
    pb_get_points_elem(ent, a, b);
    for (Adesk::Int32 i = 0; i + 1 < k; ++i) {
        if (!ZUB_CHECK(acedSSName(set, i + 1, next) == RTNORM)) return RTERROR;
        pb_get_points_elem(next, c, d);
        // The joint with the next element is the far end of this one in the ring.
        const bool reversed = pb_points_equal(a, c) == RTNORM || pb_points_equal(a, d) == RTNORM;
        const double* joint = reversed ? a : b;
        // Only the first element supplies a corner of its own, the end away from the joint; every
        // later corner is the joint found in the previous step.
        if (i == 0) pb_copy_point_p(reversed ? b : a, points[0]);
        // A bulge is signed relative to the drawn direction, so walking an element backwards flips
        // its sign; otherwise an outward arc would be subtracted from the area.
        bulges[i] = reversed ? -elementBulge(ent) : elementBulge(ent);
        pb_copy_point_p(joint, points[i + 1]);
        // The next element becomes the current one with its ends already read, so after the loop
        // ent, a and b describe the last element.
        pb_copy_entity_p(next, ent);
        pb_copy_point_p(c, a);
        pb_copy_point_p(d, b);
    }
    // The last element runs from the last joint back to point 0.
    const bool reversed = pb_points_equal(a, points[k - 1]) != RTNORM && pb_points_equal(b, points[k - 1]) == RTNORM;
    bulges[k - 1] = reversed ? -elementBulge(ent) : elementBulge(ent);
    *last = k - 1;
    return RTNORM;
}

// Tests that each element i spans corner i and corner i + 1, in either direction, with the last
// one returning to corner 0. Gives 1 or 0; a set whose size is not last + 1, or an element without
// readable ends, gives 0.
int pb_ring_is_closed(const ads_name set, const ads_point* points, int last) {
    Adesk::Int32 k = 0;
    if (last < 1 || acedSSLength(set, &k) != RTNORM || k != last + 1) return 0;
    for (Adesk::Int32 i = 0; i < k; ++i) {
        ads_name ent;
        ads_point a, b;
        if (acedSSName(set, i, ent) != RTNORM || pb_get_points_elem(ent, a, b) != RTNORM) return 0;
        const double* p = points[i];
        const double* q = points[i == last ? 0 : i + 1];
        const bool along = pb_points_equal(a, p) == RTNORM && pb_points_equal(b, q) == RTNORM;
        const bool against = pb_points_equal(a, q) == RTNORM && pb_points_equal(b, p) == RTNORM;
        if (!along && !against) return 0;
    }
    return 1;
}

// Signed sweep of the arc, equal to 4 * atan(bulge): bulge 1 gives pi, 0 gives 0 and -1 gives -pi.
double get_bulge_angle(double bulge) { return 2.0 * (M_PI - 2.0 * std::atan2(1.0, bulge)); }

// Signed radius from the half chord d and the arc's height h = bulge * d. With a chord of 2 and
// bulge 0.5, d is 1, h is 0.5 and the radius is 1.25 / 1 = 1.25.
double get_bulge_radius(const ads_point p, const ads_point q, double bulge) {
    const double d = half(p, q), h = bulge * d;
    // A height near zero would make the division blow up, so this case is reported and 1.0 is
    // returned; callers here test for a zero bulge first.
    if (!ZUB_CHECK(std::fabs(h) >= 1e-8)) return 1.0;
    return (h * h + d * d) / (2.0 * h);
}

// Area between chord and arc, taking its sign from the angle since the radius is squared. A chord
// of 2 gives 1.5708 for bulge 1 and -1.5708 for bulge -1.
double get_bulge_segment_area(const ads_point p, const ads_point q, double bulge) {
    const double r = get_bulge_radius(p, q, bulge), theta = get_bulge_angle(bulge);
    return r * r / 2.0 * (theta - std::sin(theta));
}

// Corners run from 0 to last inclusive, and the side after the last one returns to corner 0. A
// counterclockwise 2 by 2 square with one side of bulge 1 gives 8 / 2 + 1.5708 = 5.5708; walked
// clockwise with that bulge at -1, both parts turn negative and the result is the same.
double get_bulge_polygon_area(const ads_point* points, const double* bulges, int last) {
    double sum = 0.0, segments = 0.0;
    for (int i = 0; i <= last; ++i) {
        const double* q = points[i == last ? 0 : i + 1];
        sum += shoelace(points[i], q);
        if (bulges[i] != 0.0) segments += get_bulge_segment_area(points[i], q, bulges[i]);
    }
    return std::fabs(sum / 2.0 + segments);
}

int get_room_area_perimeter(const ads_point* points, const double* bulges, int last, double* area, double* perimeter,
                            const ads_name set) {
    *area = get_bulge_polygon_area(points, bulges, last);
    *perimeter = 0.0;
    std::vector<pb::Member> members;
    if (!pb::membersOf(set, members)) return RTERROR;
    // The perimeter comes from the elements themselves, not from the corner array, so their
    // direction does not matter. An element that cannot be measured adds nothing and does not fail
    // the call.
    for (const pb::Member& m : members) {
        acedRedraw(m.n, 0);
        if (isPolylineKind(m.n)) {
            pb::Segments segments;
            if (!segments.read(m.n)) continue;
            for (const struct_poly* s = segments.head; s != nullptr; s = s->next) *perimeter += s->length;
            continue;
        }
        ads_point a, b;
        double length = 0.0;
        if (pb_get_points_elem(m.n, a, b) == RTNORM && pb_abstand_horizontal(a, b, &length) == RTNORM)
            *perimeter += length;
    }
    return RTNORM;
}

// Measures a polyline made of a header and separate VERTEX entities; a header of another kind,
// such as LWPOLYLINE, gives RTERROR. The results are written only at the end, so a failure leaves
// them untouched.
int get_polyline_area_length(const ads_name ent, double* area, double* length) {
    zub::detail::ScopedChain header(acdbEntGet(ent));
    if (!header || !eed::isText(pb_find_group(header.get(), 0), 0, L"POLYLINE")) return RTERROR;
    const resbuf* flags = pb_find_group(header.get(), 70);
    const bool closed = flags != nullptr && (flags->resval.rint & 1) != 0;
    ads_name at = {ent[0], ent[1]};
    ads_point first = {0, 0, 0}, previous = {0, 0, 0};
    double previousBulge = 0.0, sum = 0.0, segments = 0.0, total = 0.0;
    bool started = false;
    for (;;) {
        ads_name sub;
        if (acdbEntNext(at, sub) != RTNORM) return RTERROR;
        zub::detail::ScopedChain vertex(acdbEntGet(sub));
        if (!vertex) return RTERROR;
        // The first entity that is not a VERTEX ends the run of vertices.
        if (!eed::isText(pb_find_group(vertex.get(), 0), 0, L"VERTEX")) break;
        const resbuf* point = pb_find_group(vertex.get(), 10);
        const resbuf* bulge = pb_find_group(vertex.get(), 42);
        if (point == nullptr || bulge == nullptr) return RTERROR;
        if (started) {
            sum += shoelace(previous, point->resval.rpoint);
            if (previousBulge != 0.0) {
                segments += get_bulge_segment_area(previous, point->resval.rpoint, previousBulge);
                total += arcLength(previous, point->resval.rpoint, previousBulge);
            } else {
                total += distance3d(previous, point->resval.rpoint);
            }
        } else {
            pb_copy_point_p(point->resval.rpoint, first);
            started = true;
        }
        pb_copy_point_p(point->resval.rpoint, previous);
        // A bulge belongs to the side leaving its vertex, so it is kept until the next vertex, or
        // the closing step, supplies the other end.
        previousBulge = bulge->resval.rreal;
        at[0] = sub[0];
        at[1] = sub[1];
    }
    if (!started) return RTERROR;
    // An open polyline is still closed by a straight side for the area, but that side adds no
    // length.
    const double closing = closed ? previousBulge : 0.0;
    sum += shoelace(previous, first);
    if (closing != 0.0) {
        segments += get_bulge_segment_area(previous, first, closing);
        total += arcLength(previous, first, closing);
    } else if (closed) {
        total += distance3d(previous, first);
    }
    *area = std::fabs(sum / 2.0 + segments);
    *length = total;
    return RTNORM;
}

int is_room_polyline(const ads_name ent) { return roomPolyline(ent, true) ? 1 : 0; }

// Gives 1 with info set when the handle after the first "RINF" text leads to a readable entity, 0
// when there is none, and RTERROR when the entity's data cannot be read. Callers must compare with
// 1, because RTERROR is also nonzero.
int get_room_info_entity(const ads_name ent, ads_name info) {
    if (pb_list_name_exist(ent, L"RINF") != RTNORM) return 0;
    zub::detail::ScopedChain chain(My_entgetx(ent));
    if (!chain) return RTERROR;
    for (const resbuf* rb = chain.get(); rb != nullptr; rb = rb->rbnext) {
        if (!eed::isText(rb, 1000, L"RINF")) continue;
        const resbuf* handle = rb->rbnext;
        if (handle == nullptr || (handle->restype != 1005 && handle->restype != 1000)) return 0;
        if (My_handent(eed::textOf(handle), info) != RTNORM) return 0;
        zub::detail::ScopedChain check(acdbEntGet(info));
        return check ? 1 : 0;
    }
    return 0;
}

// Sums the polylines in the info entity's "ABZUG" list. The area starts at 0 here, but the length
// is added to what the caller passes in, so it must be set beforehand.
int get_deduction_area(const ads_name info, double* area, double* length) {
    *area = 0.0;
    LISTE_ENAME* list = nullptr;
    const int read = pb_get_list_entities(L"ABZUG", info, &list, nullptr);
    for (const LISTE_ENAME* e = list; e != nullptr; e = e->next) {
        if (!isPolylineKind(e->name)) continue;
        const AcDbObjectId id = idOf(e->name);
        double a = 0.0, l = 0.0;
        if (ZUB_GetPolyAreaAndLength(&id, a, l) == 0) continue;
        *area += a;
        *length += l;
    }
    pb_release_liste_ename(&list);
    return read == RTNORM ? 1 : 0;
}

int write_room_area_texts(const ads_name info, double area, double perimeter) {
    ACHAR text[64] = {};
    // The "%%190" goes in as an argument, not in the format, so both percent signs survive: 12.5
    // becomes "12.50m%%1902".
    std::swprintf(text, 64, L"%4.2fm%ls%ls", area, L"%%190", L"2");
    pb_change_value_from_attrib(info, L"M2", text);
    std::swprintf(text, 64, L"%4.2fm", perimeter);
    pb_change_value_from_attrib(info, L"M1", text);
    return RTNORM;
}

int update_room_area(ads_name ent) {
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    // Frees the selection set on each of the many returns below.
    struct Free {
        ads_name* s;
        ~Free() { acedSSFree(*s); }
    } freeSet{&set};
    const bool isRoomPolyline = is_room_polyline(ent) == 1;
    // Keeps the name the caller gave, so the outline is measured by it whatever the "RINF" search
    // does to ent.
    ads_name outline = {ent[0], ent[1]};
    if (isRoomPolyline) {
        if (!ZUB_CHECK(acedSSAdd(ent, set, set) == RTNORM)) return PB_ROOM_NO_ELEMENTS;
    } else {
        ACHAR name[kPbHandleTextSize] = {};
        if (pb_rl_in_obj(name, ent) != RTNORM) return PB_ROOM_NO_LIST;
        if (pb_get_listelements(name, ent, set) != RTNORM) return PB_ROOM_NO_ELEMENTS;
    }
    if (pb_list_name_exist_in_set(set, L"RINF", ent) != RTNORM) return PB_ROOM_NO_RINF;
    ads_name info;
    if (get_room_info_entity(ent, info) != 1) return PB_ROOM_NO_INFO;
    double area = 0.0, perimeter = 0.0;
    if (isRoomPolyline) {
        const AcDbObjectId id = idOf(outline);
        if (ZUB_GetPolyAreaAndLength(&id, area, perimeter) == 0) return PB_ROOM_NO_MEASURE;
    } else {
        Adesk::Int32 k = 0;
        if (!ZUB_CHECK(acedSSLength(set, &k) == RTNORM)) return PB_ROOM_NO_MEASURE;
        Arrays arrays(static_cast<std::size_t>(k) + 2);
        int last = 0;
        if (get_array_point_bulge(set, arrays.points.data(), arrays.bulges.data(), &last) != RTNORM ||
            get_room_area_perimeter(arrays.points.data(), arrays.bulges.data(), last, &area, &perimeter, set) != RTNORM)
            return PB_ROOM_NO_MEASURE;
    }
    double deductedArea = 0.0, deductedLength = 0.0;
    // The result is ignored on purpose of the zeros set above: with nothing to deduct, the room
    // keeps its full values.
    get_deduction_area(info, &deductedArea, &deductedLength);
    // A deducted outline reduces the area but lengthens the boundary: 20 and 18 with a 1 by 1
    // deduction become 19 and 22.
    write_room_area_texts(info, area - deductedArea, perimeter + deductedLength);
    return RTNORM;
}

// Updates room polylines directly and other rooms through the list their member belongs to.
// Failures do not stop the loop, and the result is 1 in every case.
int RechneFlaechenDerBeruehrtenRaeumeNeu(const ads_name set) {
    Adesk::Int32 n = 0;
    if (acedSSLength(set, &n) != RTNORM) return 1;
    std::vector<std::wstring> handled;
    const auto lower = [](std::wstring s) {
        for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
        return s;
    };
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name member;
        if (acedSSName(set, i, member) != RTNORM) continue;
        int result = RTNORM;
        if (roomPolyline(member, false)) {
            result = update_room_area(member);
        } else {
            ACHAR name[kPbHandleTextSize] = {};
            if (pb_first_list_of_family(name, member, L'R') != RTNORM) continue;
            // Names are compared in lower case, so spellings differing only in case count as one
            // room.
            const std::wstring key = lower(name);
            bool seen = false;
            for (const auto& h : handled) seen = seen || h == key;
            if (seen) continue;
            // Noted before the update, so a room that fails is neither tried nor reported again
            // for its other members.
            handled.push_back(key);
            result = update_room_area(member);
        }
        if (result == PB_ROOM_NO_ELEMENTS) acutPrintf(L"%s", ZubLoadResString(kMsgNoElements));
        if (result == PB_ROOM_NO_MEASURE) acutPrintf(L"%s", ZubLoadResString(kMsgNoArea));
    }
    return 1;
}
