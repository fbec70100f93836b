// Reversing, moving the ends of, replacing and splitting polyline elements.
#include "PbPolylineEdit.h"

#include <array>
#include <cmath>
#include <cwchar>
#include <vector>

#include "AcGePoint3d.h"
#include "PbAllgem.h"
#include "PbEntityKinds.h"
#include "PbObjectChange.h"
#include "PbObjectRead.h"
#include "PbPointPredicates.h"
#include "PbPolyline.h"
#include "ZUB_CPoly2D.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;
using zub::detail::ScopedChain;

// Points and bulges of a polyline to be made: bulge i belongs to the segment from point i.
struct Vertices {
    // Each element is three packed doubles, so that make() can pass the whole array on as
    // ads_point.
    std::vector<std::array<double, 3>> points;
    std::vector<double> bulges;

    void add(const ads_point p, double bulge) {
        points.push_back({p[0], p[1], p[2]});
        bulges.push_back(bulge);
    }
    // pb_make_poli of the vertices, the new polyline into `made`; false when it was not made.
    bool make(ads_name made, double elevation = 0.0) const {
        // pb_make_poli takes the highest index, not the count, and would accept a single vertex
        // (last 0); the two-vertex minimum is kept here.
        if (points.size() < 2) return false;
        const int last = static_cast<int>(points.size()) - 1;
        if (pb_make_poli(reinterpret_cast<const ads_point*>(points.data()), bulges.data(), last, elevation, 1234) !=
            RTNORM)
            return false;
        // pb_make_poli hands back no name, so the new polyline is fetched as the drawing's last
        // entity; nothing else may be created in between.
        return acdbEntLast(made) == RTNORM;
    }
};

using pb::Segments;

bool isArc(double bulge) { return std::fabs(bulge) > kTolerance; }

// The bulge of the part from `from` to `to` of the arc segment: the shorter arc on its circle,
// with the segment's turning.
double partBulge(const struct_poly& seg, const ads_point from, const ads_point to) {
    ads_point centre;
    double radius = 0.0, bulge = 0.0;
    // Without a circle there is nothing to divide, so the segment's own bulge goes back unchanged.
    if (pb_get_mp_rad_of_polyarc_p(seg.start, seg.end, seg.bulge, centre, &radius) != RTNORM) return seg.bulge;
    pb_get_bulge_of_arc(from, to, centre, radius, &bulge);
    // pb_get_bulge_of_arc takes its sign from the side of the centre and gives +1 for a half
    // circle whichever way it turns, so only the magnitude is used. For (1,0) to (-1,0) with bulge
    // -1, the part up to (0,-1) is a quarter circle: tan(22.5°) = 0.414, returned as -0.414.
    return std::copysign(std::fabs(bulge), seg.bulge);
}

bool pointOnSegment(const struct_poly& seg, const ads_point point) {
    if (!isArc(seg.bulge)) return pb_point_lies_on_line(seg.start, seg.end, point) == RTNORM;
    ads_point centre;
    double radius = 0.0;
    if (pb_get_mp_rad_of_polyarc_p(seg.start, seg.end, seg.bulge, centre, &radius) != RTNORM) return false;
    return pb_point_lies_on_polyarc(seg.start, seg.end, radius, centre, seg.bulge, point) == RTNORM;
}

// The text belongs to the list and is valid only as long as the chain that holds it.
const ACHAR* textOf(const resbuf* list, int code) {
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb->resval.rstring;
    return nullptr;
}

// Returns the first matching pair inside the list itself, so that a caller can change the value in
// place and give the same list to acdbEntMod.
resbuf* groupOf(resbuf* list, int code) {
    for (resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

// The next VERTEX after the entity with its extended data of the element model.
ScopedChain nextVertex(ads_name current) {
    // Steps `current` forward in place: from the header to the first vertex, and on the next call
    // to the second.
    if (acdbEntNext(current, current) != RTNORM) return ScopedChain();
    resbuf* apps = acutBuildList(RTSTR, L"PLAVEX-ARCH", RTNONE);
    ScopedChain list(acdbEntGetX(current, apps));
    acutRelRb(apps);
    const ACHAR* type = textOf(list.get(), 0);
    // The SEQEND behind the last vertex ends up here too, so an empty chain also means that there
    // are no more vertices.
    if (type == nullptr || std::wcscmp(type, L"VERTEX") != 0) return ScopedChain();
    return list;
}

int reverseLightweight(const ads_name ent) {
    ZUB_CPoly2D poly;
    if (!ZUB_CHECK(poly.ReadPoly2d(ent))) return RTERROR;
    if (!ZUB_CHECK(poly.GetCount() == 2)) return RTERROR;
    AcGePoint3d a, b;
    double bulge = 0.0;
    poly.GetPointAt(0, a);
    poly.GetPointAt(1, b);
    poly.GetBulgeAt(0, bulge);
    // The same arc run backwards turns the other way. (0,0) to (2,0) with bulge 0.5 passes through
    // (1,-0.5); (2,0) to (0,0) needs -0.5 to pass through the same point.
    bulge = -bulge;
    poly.SetPointAt(0, b);
    poly.SetPointAt(1, a);
    poly.SetBulgeAt(0, bulge);
    return ZUB_CHECK(poly.UpdatePoly2d()) ? RTNORM : RTERROR;
}

// The first two vertices of a 2D POLYLINE exchange their positions as the polyline stores them;
// the first bulge is negated, the data of the element model stay with each vertex.
int reverseOldStyle(const ads_name ent) {
    // Read only to turn away entities that are no readable polyline; the records are not used
    // below.
    Segments segments;
    if (!segments.read(ent)) return RTERROR;  // reported by the reader
    // nextVertex overwrites the name it is given, and `ent` is still needed for the update at the
    // end.
    ads_name current = {ent[0], ent[1]};
    ScopedChain first = nextVertex(current);
    ScopedChain second = first ? nextVertex(current) : ScopedChain();
    resbuf* p1 = groupOf(first.get(), 10);
    resbuf* p2 = groupOf(second.get(), 10);
    if (!ZUB_CHECK(p1 != nullptr && p2 != nullptr)) return RTERROR;
    // Only the coordinates change places, not the vertices, so each list keeps its entity name and
    // extended data. Both points are in the same stored system and need no conversion.
    for (int i = 0; i < 3; ++i) std::swap(p1->resval.rpoint[i], p2->resval.rpoint[i]);
    if (resbuf* bulge = groupOf(first.get(), 42)) bulge->resval.rreal = -bulge->resval.rreal;
    if (!ZUB_CHECK(acdbEntMod(first.get()) == RTNORM)) return RTERROR;
    if (!ZUB_CHECK(acdbEntMod(second.get()) == RTNORM)) return RTERROR;
    // Changes to the vertices show on screen only once the header is updated.
    return ZUB_CHECK(acdbEntUpd(ent) == RTNORM) ? RTNORM : RTERROR;
}

}  // namespace

// Every kind other than a lightweight polyline goes to reverseOldStyle, whose reader refuses what
// is no polyline.
int pb_change_direction_poli(const ads_name ent) {
    return pb_get_el_of_enti(ent) == PB_LWPOLYLINE ? reverseLightweight(ent) : reverseOldStyle(ent);
}

int pb_change_start_end_poli(ads_name ent, const ads_point point, int which) {
    Segments segments;
    if (!segments.read(ent)) return RTERROR;
    std::vector<const struct_poly*> list;
    for (const struct_poly* rec = segments.head; rec != nullptr; rec = rec->next) list.push_back(rec);
    Vertices v;
    for (const struct_poly* rec : list) v.add(rec->start, rec->bulge);
    // n segments give n + 1 vertices. The last bulge is mere filling: the new polyline is open, so
    // no segment starts at its last vertex.
    v.add(list.back()->end, list.back()->bulge);
    const bool start = which == 1;
    // With three segments (vertices 0 to 3), moving the start changes segment 0 and vertex 0 and
    // keeps vertex 1; moving the end changes segment 2 and vertex 3 and keeps vertex 2.
    const std::size_t seg = start ? 0 : list.size() - 1;
    const std::size_t moved = start ? 0 : list.size();
    const std::size_t kept = start ? 1 : list.size() - 1;
    const struct_poly& end = *list[seg];
    const ads_point keptPoint = {v.points[kept][0], v.points[kept][1], v.points[kept][2]};
    ads_point centre;
    double radius = 0.0;
    // The call fails for a bulge below 1e-5, which is how a straight end segment reaches the else
    // branch.
    if (pb_get_mp_rad_of_polyarc_p(end.start, end.end, end.bulge, centre, &radius) == RTNORM) {
        double bulge = 0.0;
        pb_get_bulge_of_arc(keptPoint, point, centre, radius, &bulge);
        // When the start is moved, the bulge is worked out against the segment's direction; the
        // old bulge therefore supplies the sign.
        v.bulges[seg] = std::copysign(std::fabs(bulge), end.bulge);
    } else {
        v.bulges[seg] = 0.0;
    }
    v.points[moved] = {point[0], point[1], point[2]};
    ads_name made;
    if (!v.make(made)) return RTERROR;
    // The old polyline is erased while `ent` still names it; only then is the name overwritten.
    acdbEntDel(ent);
    pb_copy_entity_p(made, ent);
    return RTNORM;
}

int pb_elem_to_poli(ads_name ent, int /*unused*/) {
    const int kind = pb_get_el_of_enti(ent);
    ads_point start, end;
    double bulge = 0.0;
    if (kind == PB_LINE) {
        if (pb_read_ap_ep_line(ent, start, end) != RTNORM) return RTERROR;
    } else if (kind == PB_ARC) {
        ads_point centre;
        double radius = 0.0;
        if (pb_read_ap_ep_arc(ent, start, end) != RTNORM || pb_read_mp_rad_arc(ent, centre, &radius) != RTNORM)
            return RTERROR;
        // An arc from (1,0) to (0,1) about the origin has its centre on the left and gets +0.414,
        // the tangent of a quarter of 90°.
        pb_get_bulge_of_arc(start, end, centre, radius, &bulge);
    } else {
        return RTERROR;
    }
    ACHAR layer[kPbLayerBufferSize] = L"0";
    // The layer has to be read before the element is erased; pb_make_poli puts the new polyline on
    // layer "0", so it is set again at the end.
    pb_read_layer_from_obj(ent, layer);
    Vertices v;
    v.add(start, bulge);
    v.add(end, bulge);
    ads_name made;
    if (!v.make(made, start[2])) return RTERROR;
    acdbEntDel(ent);
    pb_copy_entity_p(made, ent);
    pb_change_layer_from_obj(ent, layer);
    return RTNORM;
}

// Walks the segments once, filling `before` up to the split and `after` from there on. For
// vertices A, B, C, D and a point P on B-C, the results are A, B, P and P, C, D.
int pb_break_poli_at_point(const ads_name ent, ads_name first, ads_name second, const ads_point point) {
    Segments segments;
    if (!segments.read(ent)) return RTERROR;
    Vertices before, after;
    const struct_poly* split = nullptr;
    for (const struct_poly* rec = segments.head; rec != nullptr; rec = rec->next) {
        // The first segment that holds the point wins; once `split` is set, later segments are not
        // tested.
        if (split == nullptr && pointOnSegment(*rec, point)) {
            split = rec;
            const bool arc = isArc(rec->bulge);
            before.add(rec->start, arc ? partBulge(*rec, rec->start, point) : rec->bulge);
            before.add(point, 0.0);
            after.add(point, arc ? partBulge(*rec, point, rec->end) : rec->bulge);
            after.add(rec->end, 0.0);
        } else if (split == nullptr) {
            before.add(rec->start, rec->bulge);
        } else {
            // The last vertex of `after` was added with bulge 0 because its segment was not yet
            // known; this record starts there and supplies the bulge.
            after.bulges.back() = rec->bulge;
            after.add(rec->end, 0.0);
        }
    }
    if (split == nullptr) return RTERROR;
    ads_name madeFirst, madeSecond;
    if (!before.make(madeFirst)) return RTERROR;
    if (!after.make(madeSecond)) {
        // Both parts or neither: the first is erased again when the second cannot be made, and the
        // caller's names are still untouched.
        acdbEntDel(madeFirst);
        return RTERROR;
    }
    pb_copy_entity_p(madeFirst, first);
    pb_copy_entity_p(madeSecond, second);
    return RTNORM;
}
