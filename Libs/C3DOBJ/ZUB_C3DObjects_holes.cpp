// Cutting the draped outline out of the faces of a 3D object.
//
// The work points start as a copy of the outline, so outline point i is work point i; face
// vertices join them as they are needed. Each face the outline touches gets a hole polygon of
// work-point numbers: the face with a keyhole when the outline lies inside that one face, else
// the face minus the part on the hole's side. The polygons are decomposed into new faces, which
// replace the cut ones.
#include "ZUB_C3DObjects.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ZUB_C3DIntersPMesh.h"
#include "ZUB_C3DObjPolygon.h"
#include "ZUB_CFaces.h"
#include "ZUB_CStrLine3D.h"
#include "detail/C3DObjConstants.h"
#include "detail/ZubCheck.h"

using namespace c3dobj::detail;

namespace {

// The source name under which the failed checks in this file are logged.
constexpr const wchar_t* kSource = L"C3DOHOLE";

// A record whose count is 3 has three corners; every other count is treated as four.
int corners(const C3D_FaceRecord& face) { return face.count == 3 ? 3 : 4; }

// Brings an index on a closed ring into 0 to n - 1, also from below: with n = 6, -1 becomes 5 and
// 6 becomes 0. The second addition is needed because % keeps the sign of a negative i. n must not
// be 0.
int wrap(int i, int n) { return ((i % n) + n) % n; }

}  // namespace

// Runs the cut in a fixed order. The new faces are appended before the cut ones are removed,
// because the hole polygons and the face planes refer to faces by their number in the uncut table,
// and a removal would upset those numbers. A failed step returns at once and leaves the body as
// far as it had been changed.
int ZUB_C3DObjects::CutHoles() {
    if (!ZUB_CHECK_AS(kSource, BuildHolePolygons())) return 0;
    // An outline that cuts no face is a success: the body stays unchanged and nothing is written
    // or erased.
    if (holePolygons.IsEmpty()) return 1;
    if (!ZUB_CHECK_AS(kSource, AddHoleFaces())) return 0;
    if (!ZUB_CHECK_AS(kSource, RemoveCutFaces())) return 0;
    if (keepDrawing) return 1;
    // The changed body is written before its source is erased, so that a failed write leaves
    // the body in the drawing as it was.
    ads_name source;
    // WriteObject makes the new mesh the body's entity, so the name and kind of the source are
    // kept aside here for the later erasing.
    CopyAds_Name(source, entityName);
    const short sourceWas = sourceKind;
    if (!ZUB_CHECK_AS(kSource, WriteObject(1))) return 0;
    ads_name written;
    CopyAds_Name(written, entityName);
    // DeleteSourceEntity erases whatever the body's name and kind point at. They are turned back
    // to the source for this one call, otherwise the mesh just written would be erased.
    CopyAds_Name(entityName, source);
    sourceKind = sourceWas;
    const int erased = DeleteSourceEntity();
    // The body is bound to the new mesh before the result of the erasing is looked at, so a failed
    // erase still leaves it pointing at the written entity.
    CopyAds_Name(entityName, written);
    sourceKind = kKindPolyline;
    return ZUB_CHECK_AS(kSource, erased) ? 1 : 0;
}

// Chooses the way of cutting from the faces named in the intersection records: one and the same
// face throughout leads to the keyhole, two or more to cutting face by face. Old hole polygons go
// first, as their numbers refer to work points that are replaced here.
int ZUB_C3DObjects::BuildHolePolygons() {
    ClearHolePolygons();
    // This copy must come before any face vertex is added: the later steps put outline indices
    // straight into the polygons as work-point numbers.
    workPoints = outline;
    int single = -1;
    bool oneFace = true;
    for (POSITION pos = intersections.GetHeadPosition(); pos != nullptr;) {
        auto* record = static_cast<ZUB_C3DIntersPMesh*>(intersections.GetNext(pos));
        if (!ZUB_CHECK_AS(kSource, record != nullptr)) return 0;
        for (INT_PTR k = 0; k < record->faces.GetSize(); ++k) {
            const int f = static_cast<int>(record->faces[k]);
            if (single < 0) single = f;
            else if (f != single) oneFace = false;
        }
    }
    // Without a face in the records, single is still -1 and the second branch is taken.
    return oneFace && single >= 0 ? BuildSingleFaceHole(single) : BuildCutFacePolygons();
}

// The orientation has a meaning only within a plane, so the corners go into a temporary polygon
// that is transformed into the face's plane and tested there. The body's own points are not
// touched.
int ZUB_C3DObjects::FaceIsAntiClockwise(int f, int& anti) {
    anti = 0;
    const C3D_FaceRecord* face = Face(f);
    if (!ZUB_CHECK_AS(kSource, face != nullptr && facePlanes != nullptr && facePlanes[f].GetEquation() != nullptr))
        return 0;
    ZUB_CPoly3D polygon(kFacePolygonCapacity);
    for (int c = 0; c < corners(*face); ++c) {
        ZUB_CPoint3D p;
        if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(*face, c, p) && polygon.AddPoint(p) >= 0)) return 0;
    }
    polygon.SetPolyFlags(kPolyClosed);
    // Works on a copy, so the stored equation of the face stays out of the transformation.
    ZUB_SPlane plane = *facePlanes[f].GetEquation();
    if (!ZUB_CHECK_AS(kSource, polygon.TransformStart(&plane))) return 0;
    anti = polygon.IsAntiClockWise();
    polygon.TransformRemove();
    return 1;
}

// Reduces the three answers of IsPointInFace to yes or no: 1 (inside) and 2 (boundary) both count
// as inside. The result 0 means a failed check, not a point outside, so callers must look at both.
// The face planes must have been set.
int ZUB_C3DObjects::OutlinePointInFace(int f, int i, int& inside) {
    inside = 0;
    const C3D_FaceRecord* face = Face(f);
    ZUB_CPoint3D p;
    if (!ZUB_CHECK_AS(kSource, face != nullptr && outline.ReadPoint(p, static_cast<unsigned>(i)))) return 0;
    int where = 0;
    if (!IsPointInFace(*face, facePlanes[f].GetEquation(), p, where)) return 0;
    inside = where != 0;
    return 1;
}

// Builds one polygon that runs round the hole and round the face, joined by a bridge between a
// face vertex r and an outline point j that is passed in both directions. The hole and the face
// boundary have to run in opposite senses, hence both orientations are determined first.
int ZUB_C3DObjects::BuildSingleFaceHole(int f) {
    const int n = outline.GetCount();
    const C3D_FaceRecord* face = Face(f);
    if (!ZUB_CHECK_AS(kSource, n >= 3 && face != nullptr && facePlanes != nullptr)) return 0;
    const int count = corners(*face);

    // Orientations in the face's plane.
    ZUB_SPlane plane = *facePlanes[f].GetEquation();
    const int flags = outline.GetPolyFlags();
    // The orientation test is made on a closed outline; the caller's flags are put back right
    // after it.
    outline.SetPolyFlags(kPolyClosed);
    const int started = outline.TransformStart(&plane);
    const int outlineAnti = started ? outline.IsAntiClockWise() : 0;
    outline.TransformRemove();
    outline.SetPolyFlags(flags);
    int faceAnti = 0;
    if (!ZUB_CHECK_AS(kSource, started) || !FaceIsAntiClockwise(f, faceAnti)) return 0;

    // The points are read after TransformRemove, so that they can be compared with the face
    // vertices, which are not transformed.
    std::vector<ZUB_CPoint3D> ring(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        if (!ZUB_CHECK_AS(kSource, outline.ReadPoint(ring[static_cast<std::size_t>(k)], static_cast<unsigned>(k))))
            return 0;
    const auto at = [&ring, n](int k) -> const ZUB_CPoint3D& { return ring[static_cast<std::size_t>(wrap(k, n))]; };

    // The bridge: the first face vertex whose nearest outline point does not have it on one of
    // that point's two outline lines.
    int r = -1, j = -1;
    ZUB_CPoint3D bridgeStart;
    for (int v = 0; v < count && r < 0; ++v) {
        ZUB_CPoint3D p;
        if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(*face, v, p))) return 0;
        int nearest = -1;
        // The reach is also the limit of the search: a vertex with no outline point nearer than
        // this keeps nearest at -1. Of equally near points the first one stays.
        double best = kBridgeReach;
        for (int k = 0; k < n; ++k) {
            const double d = Distance(p, at(k));
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
        if (nearest < 0) continue;  // too far from the outline for a bridge
        // A bridge lying on the line of an outline edge would be collinear with that edge, so the
        // next face vertex is tried instead. The neighbours wrap round the ring: for nearest = 0
        // the one before is n - 1.
        const ZUB_CStrLine3D before(at(nearest), at(nearest - 1)), after(at(nearest), at(nearest + 1));
        if (before.PointRepose(p) || after.PointRepose(p)) continue;
        r = v;
        j = nearest;
        bridgeStart = p;
    }
    // If no vertex gives a usable bridge, the cut fails here, before a polygon has been created.
    if (!ZUB_CHECK_AS(kSource, r >= 0)) return 0;

    auto* hole = new ZUB_C3DObjPolygon;
    hole->SetFaceNumber(f);
    // The list owns the polygon from here on, so the early returns below do not leak it; a
    // half-built one stays in the list until ClearHolePolygons.
    holePolygons.AddTail(hole);
    const auto add = [&](const ZUB_CPoint3D& p) {
        const int number = AddWorkPoint(p);
        return number >= 0 && hole->polygon.AddNummerToEnd(static_cast<short>(number));
    };
    if (!ZUB_CHECK_AS(kSource, add(bridgeStart))) return 0;
    // The outline anticlockwise from j round to j, then the face boundary clockwise from r.
    for (int m = 0; m <= n; ++m) {
        const int k = wrap(outlineAnti ? j + m : j - m, n);
        if (!ZUB_CHECK_AS(kSource, hole->polygon.AddNummerToEnd(static_cast<short>(k)))) return 0;
    }
    // Starts with r again, which is the way back over the bridge. For a four-cornered
    // anticlockwise face with r = 0 the corners follow as 0, 3, 2, 1; the polygon closes from the
    // last one to the first entry, r.
    for (int m = 0; m < count; ++m) {
        ZUB_CPoint3D p;
        if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(*face, wrap(faceAnti ? r - m : r + m, count), p) && add(p)))
            return 0;
    }
    return 1;
}

// Edge k runs from corner k to corner k + 1, the last one back to corner 0. A point has to lie on
// the edge's line and also within its length. Where two edges would match at a corner, the lower
// number wins.
int ZUB_C3DObjects::FindFaceEdgeOfPoint(const C3D_FaceRecord& face, ZUB_CPoint3D& point, int& edge) {
    edge = -1;
    const int n = corners(face);
    for (int k = 0; k < n; ++k) {
        ZUB_CPoint3D a, b;
        if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(face, k, a) && ReadFaceVertex(face, (k + 1) % n, b))) return 0;
        const ZUB_CStrLine3D side(a, b);
        if (side.PointRepose(point) && side.PointLocated(point)) {
            edge = k;
            return 1;
        }
    }
    return 1;
}

// Treats every face listed in the records on its own: finds where the outline enters and leaves
// it, then replaces the part on the hole's side by the outline's run. A face with fewer than two
// outline points on its edges, or whose run leaves the face in between, is passed over without an
// error.
int ZUB_C3DObjects::BuildCutFacePolygons() {
    const int n = outline.GetCount();
    if (!ZUB_CHECK_AS(kSource, n >= 3)) return 0;
    outline.SetPolyFlags(kPolyClosed);

    std::vector<ZUB_CPoint3D> ring(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        if (!ZUB_CHECK_AS(kSource, outline.ReadPoint(ring[static_cast<std::size_t>(k)], static_cast<unsigned>(k))))
            return 0;
    // The centre of the outline's bounding box.
    double low[3], high[3];
    // The centre serves SplitFacePolygon as the point that tells on which side of the cut the hole
    // lies.
    for (int c = 0; c < 3; ++c) {
        low[c] = high[c] = ring[0][c];
        for (const ZUB_CPoint3D& p : ring) {
            low[c] = std::min(low[c], p[c]);
            high[c] = std::max(high[c], p[c]);
        }
    }
    holeCentre.Set((low[0] + high[0]) / 2.0, (low[1] + high[1]) / 2.0, (low[2] + high[2]) / 2.0);

    for (POSITION pos = intersections.GetHeadPosition(); pos != nullptr;) {
        auto* record = static_cast<ZUB_C3DIntersPMesh*>(intersections.GetNext(pos));
        if (!ZUB_CHECK_AS(kSource, record != nullptr)) return 0;
        for (INT_PTR k = 0; k < record->faces.GetSize(); ++k) {
            const int f = static_cast<int>(record->faces[k]);
            const C3D_FaceRecord* face = Face(f);
            if (!ZUB_CHECK_AS(kSource, face != nullptr)) return 0;
            auto hole = std::make_unique<ZUB_C3DObjPolygon>();
            hole->SetFaceNumber(f);
            // The corners are entered in face order, so position c in the polygon is corner c and
            // also the start of edge c. Both cutting methods rely on this when they take an edge
            // number as a position.
            for (int c = 0; c < corners(*face); ++c) {
                ZUB_CPoint3D p;
                int number = -1;
                if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(*face, c, p) && (number = AddWorkPoint(p)) >= 0 &&
                                               hole->polygon.AddNummerToEnd(static_cast<short>(number))))
                    return 0;
            }
            // Entry: the first outline point from the hit point on that lies on an edge.
            const ZUB_CPoint3D hit(record->hitPoint.GetX(), record->hitPoint.GetY(), record->hitPoint.GetZ(),
                                   kHitTolerance);
            // The hit point must be found again among the outline points; if it is not, the whole
            // cut fails, unlike the cases below, which merely skip the face.
            int hitIndex = -1;
            for (int i = 0; i < n && hitIndex < 0; ++i)
                if (ring[static_cast<std::size_t>(i)] == hit) hitIndex = i;
            if (!ZUB_CHECK_AS(kSource, hitIndex >= 0)) return 0;
            int s = -1, entryEdge = -1;
            // This search stops at the end of the outline and does not wrap.
            for (int i = hitIndex; i < n && s < 0; ++i) {
                if (!FindFaceEdgeOfPoint(*face, ring[static_cast<std::size_t>(i)], entryEdge)) return 0;
                if (entryEdge >= 0) s = i;
            }
            if (s < 0) continue;
            // Exit: the next outline point on an edge, round the outline.
            int t = -1, exitEdge = -1;
            // Starts one past the entry and wraps, so all other outline points get a turn but the
            // entry itself is not found again.
            for (int m = 1; m < n && t < 0; ++m) {
                const int i = wrap(s + m, n);
                if (!FindFaceEdgeOfPoint(*face, ring[static_cast<std::size_t>(i)], exitEdge)) return 0;
                if (exitEdge >= 0) t = i;
            }
            if (t < 0) continue;
            if (std::abs(s - t) != 1) {
                // First and last point are neighbours across the closing segment. With n = 6, s =
                // 0 and t = 5 become s = 5 and t = 0; the loop below then starts at 0, which is t,
                // and tests nothing. The edges are swapped along with their points.
                if (s == 0 && t == n - 1) {
                    std::swap(s, t);
                    std::swap(entryEdge, exitEdge);
                }
                bool crossesProperly = true;
                for (int i = wrap(s + 1, n); i != t && crossesProperly; i = wrap(i + 1, n)) {
                    int inside = 0;
                    if (!OutlinePointInFace(f, i, inside)) return 0;
                    crossesProperly = inside != 0;
                }
                if (!crossesProperly) continue;
            }
            // A run between two different edges cuts the face in two and one part is dropped; a
            // run that returns to its own edge only takes a bite out of that edge.
            const int built = entryEdge != exitEdge ? SplitFacePolygon(f, *hole, entryEdge, s, exitEdge, t, n)
                                                    : NotchFacePolygon(f, *hole, entryEdge, s, t, n);
            if (!ZUB_CHECK_AS(kSource, built)) return 0;
            // Several records can name the same face. A polygon that shares a number with one
            // already kept for that face is dropped and freed with its pointer; otherwise the list
            // takes over the ownership.
            bool known = false;
            for (POSITION q = holePolygons.GetHeadPosition(); q != nullptr && !known;)
                known = SharesVertexWith(*static_cast<ZUB_C3DObjPolygon*>(holePolygons.GetNext(q)), *hole) != 0;
            if (!known) holePolygons.AddTail(hole.release());
        }
    }
    return 1;
}

// Removes the face vertices on the hole's side of the chord from entry to exit and puts the
// outline's run in their place. Marking, inserting and deleting are separate passes, because
// entryEdge and exitEdge are positions that hold only while no vertex has been removed.
int ZUB_C3DObjects::SplitFacePolygon(int f, ZUB_C3DObjPolygon& hole, int entryEdge, int entryIndex, int exitEdge,
                                     int exitIndex, int n) {
    int anti = 0;
    if (!FaceIsAntiClockwise(f, anti)) return 0;
    ZUB_CPoint3D from, to;
    if (!ZUB_CHECK_AS(kSource, outline.ReadPoint(from, static_cast<unsigned>(entryIndex)) &&
                                   outline.ReadPoint(to, static_cast<unsigned>(exitIndex))))
        return 0;
    const ZUB_CStrLine3D chord(from, to);
    // A centre exactly on the chord counts as the positive side, and so does a vertex at distance
    // 0 below.
    const int side = chord.DistanceNormalWithinSign(holeCentre) >= 0.0 ? 1 : 0;

    // Face vertices on the hole's side of the chord are marked for removal.
    ZUB_CPolygon& polygon = hole.polygon;
    bool entryVertexMarked = false;
    for (int i = polygon.GetPolygonCount() - 1; i >= 0; --i) {
        const short number = polygon.ReadNummer(static_cast<short>(i));
        ZUB_CPoint3D p;
        if (!ZUB_CHECK_AS(kSource, workPoints.ReadPoint(p, static_cast<unsigned>(number)))) return 0;
        const double d = chord.DistanceNormalWithinSign(p);
        if ((side == 1 && d >= 0.0) || (side == 0 && d < 0.0)) {
            // The mark is an offset added to the number, so the vertex keeps its place in the
            // polygon until the last loop.
            if (!ZUB_CHECK_AS(kSource, polygon.ChangeNummer(static_cast<short>(number + kMarkOffset),
                                                            static_cast<short>(i))))
                return 0;
            if (i == entryEdge) entryVertexMarked = true;
        }
    }

    // The outline's run inside the face goes in where the cut vertices were.
    int position = entryVertexMarked ? exitEdge : entryEdge;
    // The run has to follow the order of the face's vertices. When the hole's side and the face's
    // orientation agree, it is therefore taken from the exit back to the entry.
    const bool backwards = side == anti;
    int index = backwards ? exitIndex : entryIndex;
    const int end = backwards ? entryIndex : exitIndex;
    for (int step = 0; step <= n; ++step) {
        // The position advances with each number, so the run keeps the order in which it is
        // walked.
        if (!ZUB_CHECK_AS(kSource, polygon.AppendNummerAfter(static_cast<short>(index), static_cast<short>(position++))))
            return 0;
        if (index == end) break;
        index = wrap(backwards ? index - 1 : index + 1, n);
        // The end point lies on an edge of the face and is appended without an inside test.
        if (index == end) continue;
        int inside = 0;
        if (!OutlinePointInFace(f, index, inside)) return 0;
        if (!inside) break;
    }
    // Goes from the back, so a deletion does not move the positions still to be checked.
    for (int i = polygon.GetPolygonCount() - 1; i >= 0; --i)
        if (polygon.ReadNummer(static_cast<short>(i)) >= kMarkedLimit &&
            !ZUB_CHECK_AS(kSource, polygon.DeleteNummer(static_cast<short>(i))))
            return 0;
    return 1;
}

// Entry and exit lie on the same edge, so no face vertex is removed; the run is inserted between
// the two ends of that edge. The polygon must still hold just the face's corners, as edge and edge
// + 1 are used as positions.
int ZUB_C3DObjects::NotchFacePolygon(int f, ZUB_C3DObjPolygon& hole, int edge, int entryIndex, int exitIndex, int n) {
    ZUB_CPolygon& polygon = hole.polygon;
    const int count = polygon.GetPolygonCount();
    ZUB_CPoint3D from, to, edgeStart, edgeEnd;
    if (!ZUB_CHECK_AS(kSource,
                      count > 0 && outline.ReadPoint(from, static_cast<unsigned>(entryIndex)) &&
                          outline.ReadPoint(to, static_cast<unsigned>(exitIndex)) &&
                          workPoints.ReadPoint(edgeStart, static_cast<unsigned>(polygon.ReadNummer(
                                                              static_cast<short>(edge)))) &&
                          workPoints.ReadPoint(edgeEnd, static_cast<unsigned>(polygon.ReadNummer(
                                                            static_cast<short>((edge + 1) % count))))))
        return 0;
    // Tells whether entry to exit runs the same way as the edge. The point nearer to the edge's
    // end has to be inserted first, since later numbers push it towards that end.
    const bool same = DotProduct(to - from, edgeEnd - edgeStart) > 0.0;
    const int start = same ? exitIndex : entryIndex;
    const int stop = same ? entryIndex : exitIndex;
    int inside = 0;
    if (!OutlinePointInFace(f, wrap(start + 1, n), inside)) return 0;
    // The neighbour after the start decides which way round the outline the run lies within the
    // face; the boundary counts as inside.
    const int step = inside ? 1 : -1;

    // Each number goes directly after the edge's start, so the run ends up reversed.
    const auto insert = [&](int index) {
        return ZUB_CHECK_AS(kSource, polygon.AppendNummerAfter(static_cast<short>(index), static_cast<short>(edge)));
    };
    if (!insert(start)) return 0;
    int inserted = 1;
    int index = start;
    // For edge 0, entry 4, exit 7 in the edge's direction and a run lying backwards, 7, 6, 5, 4
    // are inserted in turn, which gives corner 0, 4, 5, 6, 7, corner 1. The bound n ends the walk
    // even if stop is never met.
    for (int k = 0; k < n; ++k) {
        index = wrap(index + step, n);
        if (index == stop) {
            if (!insert(stop)) return 0;
            ++inserted;
            break;
        }
        if (!OutlinePointInFace(f, index, inside)) return 0;
        if (!inside) break;
        if (!insert(index)) return 0;
        ++inserted;
    }
    // If the walk ended directly after the start, the other edge point is still added, so both are
    // in the polygon.
    if (inserted < 2 && !insert(stop)) return 0;
    return 1;
}

// Compares work-point numbers, not coordinates.
int ZUB_C3DObjects::SharesVertexWith(const ZUB_C3DObjPolygon& a, const ZUB_C3DObjPolygon& b) const {
    if (a.GetFaceNumber() != b.GetFaceNumber()) return 0;
    for (short i = 0; i < a.polygon.GetPolygonCount(); ++i)
        if (b.polygon.FindNummer(a.polygon.ReadNummer(i)) >= 0) return 1;
    return 0;
}

// Decomposes the hole polygons into faces, moves the resulting points into the body's vertex pool
// and appends the faces with their numbers translated. The cut faces stay in the table until
// RemoveCutFaces.
int ZUB_C3DObjects::AddHoleFaces() {
    // Each polygon is decomposed in a face set of its own whose points are those of the one
    // before, so the points the decompositions add keep their numbers.
    ZUB_CPoly3D pool(workPoints);
    pool.SetPolyFlags(kPolyFaceMesh);
    std::vector<C3D_FaceRecord> added;
    for (POSITION pos = holePolygons.GetHeadPosition(); pos != nullptr;) {
        auto* hole = static_cast<ZUB_C3DObjPolygon*>(holePolygons.GetNext(pos));
        const int f = hole != nullptr ? hole->GetFaceNumber() : -1;
        if (!ZUB_CHECK_AS(kSource, hole != nullptr && Face(f) != nullptr && facePlanes != nullptr)) return 0;
        ZUB_SPlane plane = *facePlanes[f].GetEquation();
        ZUB_CFaces faces;
        faces.SetSimplePoly(pool);
        faces.TransformRemove();
        if (!ZUB_CHECK_AS(kSource, faces.SetPolygon(hole->polygon, &plane) && faces.Decompose(0))) return 0;
        short count = 0;
        const C3D_FaceRecord* records = faces.GetResult(&count);
        // The records are copied at once, as the face set they come from ends with this pass of
        // the loop.
        if (records != nullptr) added.insert(added.end(), records, records + count);
        pool = static_cast<const ZUB_CPoly3D&>(faces);
        pool.TransformRemove();
    }
    if (!ZUB_CHECK_AS(kSource, !added.empty())) return 0;
    workPoints = pool;

    // Work point k becomes body vertex map[k] (1-based); equal points merge.
    std::vector<short> map(static_cast<std::size_t>(workPoints.GetCount()), 0);
    for (int k = 0; k < workPoints.GetCount(); ++k) {
        ZUB_CPoint3D p;
        int index = -1;
        if (!ZUB_CHECK_AS(kSource, workPoints.ReadPoint(p, static_cast<unsigned>(k)) && (index = AddPoint(p)) >= 0))
            return 0;
        map[static_cast<std::size_t>(k)] = static_cast<short>(index + 1);
    }
    // The table only grows. With the sizes of 500 and 20, 490 faces and 15 new ones give 505, so
    // room becomes 525.
    const int total = faceCount + static_cast<int>(added.size());
    const std::size_t room = static_cast<std::size_t>(total > kFaceTableRecords ? total + kFaceTableSpare
                                                                                : kFaceTableRecords);
    if (faceRecords.size() < room) faceRecords.resize(room, C3D_FaceRecord{0, {0, 0, 0, 0}});
    for (C3D_FaceRecord record : added) {
        for (short& v : record.vertex) {
            // 0 is an unused corner, as in a triangle, and must not be looked up. The sign belongs
            // to the edge and is carried over: with map[2] = 41, -3 becomes -41.
            if (v == 0) continue;
            const int k = std::abs(v) - 1;
            if (!ZUB_CHECK_AS(kSource, k < static_cast<int>(map.size()))) return 0;
            v = static_cast<short>(v < 0 ? -map[static_cast<std::size_t>(k)] : map[static_cast<std::size_t>(k)]);
        }
        // Appending at the end leaves the numbers of the old faces as they are, which
        // RemoveCutFaces needs.
        faceRecords[static_cast<std::size_t>(faceCount++)] = record;
    }
    vertexCount = GetCount();
    return 1;
}

// Lets a face set delete the cut faces and copies the remaining table back. The vertices they used
// stay in the pool.
int ZUB_C3DObjects::RemoveCutFaces() {
    ZUB_CFaces faces;
    if (!ZUB_CHECK_AS(kSource, faces.InitWithFaces(*this))) return 0;
    std::vector<int> cut;
    for (POSITION pos = holePolygons.GetHeadPosition(); pos != nullptr;) {
        auto* hole = static_cast<ZUB_C3DObjPolygon*>(holePolygons.GetNext(pos));
        if (!ZUB_CHECK_AS(kSource, hole != nullptr)) return 0;
        // A face can have more than one hole polygon but may be deleted only once; a second
        // deletion under the same number could hit another face.
        if (std::find(cut.begin(), cut.end(), hole->GetFaceNumber()) != cut.end()) continue;
        if (!ZUB_CHECK_AS(kSource, static_cast<int>(cut.size()) < kMaxCutFaces)) return 0;
        cut.push_back(hole->GetFaceNumber());
    }
    std::sort(cut.begin(), cut.end());
    // Highest number first, so that a deletion cannot shift the faces still to be deleted.
    for (auto it = cut.rbegin(); it != cut.rend(); ++it)
        if (!ZUB_CHECK_AS(kSource, faces.DeleteFace(static_cast<short>(*it)))) return 0;
    short count = 0;
    const C3D_FaceRecord* records = faces.GetResult(&count);
    if (!ZUB_CHECK_AS(kSource, records != nullptr && count >= 1)) return 0;
    // Overwrites the table from the front. Records behind the new faceCount are left in place and
    // no longer count.
    std::copy(records, records + count, faceRecords.begin());
    faceCount = count;
    return 1;
}
