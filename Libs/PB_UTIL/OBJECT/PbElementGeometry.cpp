// End points, lengths, heights, areas and directions of elements, and the shortest, longest and
// "V" layer elements of sets.
#include "PbElementGeometry.h"

#include <cmath>

#include "PbAllgem.h"
#include "PbEntityKinds.h"
#include "PbObjectRead.h"
#include "PbPointPredicates.h"
#include "PbPolyline.h"
#include "PbTransforms.h"
#include "acedads.h"
#include "acedss.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;
constexpr int kSetFailed = -5002;

// The one arc segment of a polyline that has no other.
const struct_poly* singleArc(const pb::Segments& segments) {
    // The fabs lets through arcs of either turning sense, since the sign of a bulge only tells the
    // side. A bulge of 0.000005 counts as straight and gives nullptr. The result is the caller's
    // own head pointer, so use it only while that Segments object lives.
    return (segments.count == 1 && std::fabs(segments.head->bulge) >= kTolerance) ? segments.head : nullptr;
}

// Indices are one below the corner numbers: p[0] is corner 1 and p[3] is corner 4. In a vertical
// face p[3] stands over p[0] and p[2] over p[1].
struct Corners {
    ads_point p[4] = {};
    bool read(const ads_name ent) { return pb_read_face_points(ent, p[0], p[1], p[2], p[3]) == RTNORM; }
};

double horizontal(const ads_point a, const ads_point b) {
    double d = 0.0;
    pb_abstand_horizontal(a, b, &d);
    return d;
}

double thicknessOf(const ads_name ent) {
    double thickness = 0.0;
    pb_read_objekt_hight_enti(ent, &thickness);
    return thickness;
}

// The member with the best length by `better` (strictly), the earliest of equal ones.
template <class Better>
int bestBy(const ads_name set, ads_name ent, Better better) {
    // One pass over the set, keeping the best member so far. An empty set, or one without a
    // measurable member, still gives RTNORM and leaves ent as it was, so the caller has to preset
    // ent to notice that.
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return kSetFailed;
    bool found = false;
    double best = 0.0;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return kSetFailed;
        const int kind = pb_get_el_of_enti(member);
        if (!ZUB_CHECK(kind != RTERROR)) return kSetFailed;
        // This filter must stay in step with pb_get_length_elem, which answers RTNORM for other
        // kinds without writing a length. Without it an ARC would enter with the initial 0.0 and
        // win every search for the shortest.
        if (kind != PB_LINE && kind != PB_3DFACE && kind != PB_POLYLINE && kind != PB_LWPOLYLINE) continue;
        double value = 0.0;
        if (!ZUB_CHECK(pb_get_length_elem(member, &value) == RTNORM)) return kSetFailed;
        // The found flag admits the first measured member whatever its length; compared with the
        // initial best of 0.0, no member could ever be shorter. The strict comparison keeps the
        // earlier of equals: lengths 5, 3, 3 searched for the shortest give the second member.
        if (!found || better(value, best)) {
            found = true;
            best = value;
            // ent is overwritten with each better candidate, so after a later failure it may hold
            // an interim member. Use it only on RTNORM.
            pb_copy_entity_p(member, ent);
        }
    }
    return RTNORM;
}

}  // namespace

int pb_get_points_elem(const ads_name ent, ads_point start, ads_point end) {
    switch (pb_get_el_of_enti(ent)) {
        case PB_LINE:
            return pb_read_ap_ep_line(ent, start, end);
        case PB_POLYLINE:
        case PB_LWPOLYLINE: {
            pb::Segments segments;
            if (!segments.read(ent)) return RTERROR;
            // The arc pointer leads into the local segments, so both points are copied out before
            // the block ends.
            const struct_poly* arc = singleArc(segments);
            if (arc == nullptr) return RTERROR;
            pb_copy_point_p(arc->start, start);
            pb_copy_point_p(arc->end, end);
            return RTNORM;
        }
        case PB_ARC:
            return pb_read_ap_ep_arc(ent, start, end);
        case PB_3DFACE: {
            Corners c;
            if (!c.read(ent)) return RTERROR;
            // Corner 3 must lie over corner 2 and corner 4 over corner 1 in the plan, otherwise
            // the face has no single start and end. Corners (0,0,0), (4,0,0), (4,0,3), (0,0,3)
            // pass and give (0,0,0) and (4,0,0).
            if (pb_points_equal(c.p[1], c.p[2]) != RTNORM || pb_points_equal(c.p[0], c.p[3]) != RTNORM) return RTERROR;
            pb_copy_point_p(c.p[0], start);
            pb_copy_point_p(c.p[1], end);
            return RTNORM;
        }
        default:
            return RTERROR;
    }
}

// Kinds outside the switch return RTNORM with the length untouched, so callers must initialise it
// or check the kind first, as bestBy does.
int pb_get_length_elem(const ads_name ent, double* length) {
    switch (pb_get_el_of_enti(ent)) {
        case PB_LINE: {
            ads_point a, b;
            // The height difference does not count: ends (0,0,0) and (3,4,12) give 5, not 13.
            if (pb_read_ap_ep_line(ent, a, b) == RTNORM) *length = horizontal(a, b);
            return RTNORM;
        }
        case PB_3DFACE: {
            Corners c;
            if (c.read(ent)) *length = horizontal(c.p[0], c.p[1]);
            return RTNORM;
        }
        case PB_POLYLINE:
        case PB_LWPOLYLINE: {
            pb::Segments segments;
            // There is no singleArc test here, unlike the point and area queries, so a straight
            // first segment is measured too.
            if (!segments.read(ent)) return RTERROR;
            *length = segments.head->length;
            return RTNORM;
        }
        default:
            return RTNORM;
    }
}

int pb_get_hights_elem(const ads_name ent, double* startHeight, double* endHeight) {
    switch (pb_get_el_of_enti(ent)) {
        case PB_LINE:
        case PB_POLYLINE:
        case PB_LWPOLYLINE:
            *startHeight = *endHeight = thicknessOf(ent);
            return RTNORM;
        case PB_3DFACE:
            pb_read_ah_eh_face(ent, startHeight, endHeight);
            return RTNORM;
        default:
            return RTNORM;
    }
}

int pb_get_area_elem(const ads_name ent, double* area) {
    switch (pb_get_el_of_enti(ent)) {
        case PB_LINE: {
            ads_point a, b;
            if (pb_read_ap_ep_line(ent, a, b) != RTNORM) return RTERROR;
            *area = horizontal(a, b) * thicknessOf(ent);
            return RTNORM;
        }
        case PB_POLYLINE:
        case PB_LWPOLYLINE: {
            pb::Segments segments;
            // The order matters: singleArc looks at segments that have been read, and its success
            // guarantees that head exists for the product below.
            if (!segments.read(ent) || singleArc(segments) == nullptr) return RTERROR;
            *area = segments.head->length * thicknessOf(ent);
            return RTNORM;
        }
        case PB_ARC: {
            double length = 0.0;
            if (pb_read_length_arc(ent, &length) != RTNORM) return RTERROR;
            *area = length * thicknessOf(ent);
            return RTNORM;
        }
        case PB_3DFACE: {
            Corners c;
            if (!c.read(ent)) return RTERROR;
            // Treats the face as a trapezoid with two parallel sides: side heights 2 and 4 over a
            // horizontal length of 5 give 3 * 5 = 15.
            const double height = (acutDistance(c.p[0], c.p[3]) + acutDistance(c.p[1], c.p[2])) / 2.0;
            *area = height * horizontal(c.p[0], c.p[1]);
            return RTNORM;
        }
        default:
            return RTERROR;
    }
}

int pb_get_hight_dir_elem(const ads_name ent, ads_point direction) {
    switch (pb_get_el_of_enti(ent)) {
        case PB_LINE: {
            // The holder releases the entity list on both ways out, so the direction is copied
            // into the caller's array before returning.
            zub::detail::ScopedChain list(acdbEntGet(ent));
            for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
                if (rb->restype != 210) continue;
                pb_copy_point_p(rb->resval.rpoint, direction);
                return RTNORM;
            }
            return RTERROR;
        }
        case PB_3DFACE: {
            Corners c;
            if (!c.read(ent)) return RTERROR;
            // Only the local copies are converted. Both corners need it before the subtraction,
            // because the difference is meant as a world direction. The result is not normalised:
            // a side 3 high gives a vector of length 3.
            pb_trans_ucs_wcs(c.p[0]);
            pb_trans_ucs_wcs(c.p[3]);
            for (int i = 0; i < 3; ++i) direction[i] = c.p[3][i] - c.p[0][i];
            return RTNORM;
        }
        default:
            return RTERROR;
    }
}

// Both searches share bestBy and differ only in the comparison, which must stay strict for the
// earliest of equal members to win.
int pb_get_elem_short(const ads_name set, ads_name ent) {
    return bestBy(set, ent, [](double value, double best) { return value < best; });
}

int pb_get_elem_long(const ads_name set, ads_name ent) {
    return bestBy(set, ent, [](double value, double best) { return value > best; });
}

int pb_get_lines_on_v_layers(const ads_name set, ads_name lines) {
    // The old set is released before anything is read, so lines must be initialised by the caller
    // and must not name the same set as the input.
    acedSSFree(lines);
    // Adding nothing to nothing creates a new empty set. It exists from here on even if a later
    // step fails, so the caller has to free it in that case too.
    if (!ZUB_CHECK(acedSSAdd(nullptr, nullptr, lines) == RTNORM)) return kSetFailed;
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return kSetFailed;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return kSetFailed;
        if (pb_get_el_of_enti(member) != PB_LINE) continue;
        ACHAR layer[kPbLayerBufferSize] = {};
        if (!ZUB_CHECK(pb_read_layer_from_obj(member, layer) == RTNORM)) return kSetFailed;
        // The layer test comes first, so acedSSAdd runs just for matching lines. Passing lines as
        // source and result extends the set in place. A layer beginning with "v" does not match.
        if (layer[0] == L'V' && !ZUB_CHECK(acedSSAdd(member, lines, lines) == RTNORM)) return kSetFailed;
    }
    return RTNORM;
}
