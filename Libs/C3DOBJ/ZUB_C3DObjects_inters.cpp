// Draping polygons, plane sections and rectangles onto the faces of a 3D object.
#include "ZUB_C3DObjects.h"

#include <cstdlib>

#include "ZUB_C3DIntersPMesh.h"
#include "ZUB_CStrLine3D.h"
#include "ZUB_MeshCleanup.h"
#include "detail/C3DObjConstants.h"
#include "detail/ZubCheck.h"

using namespace c3dobj::detail;

namespace {

constexpr const wchar_t* kSource = L"C3DO_INT";

// A count other than 3 is read as four corners. The loops over vertex[] below take their bound
// from here, so the fourth slot of a triangle is left alone.
int corners(const C3D_FaceRecord& face) { return face.count == 3 ? 3 : 4; }

// The vector scaled to the length (its direction kept; a zero vector stays zero).
ZUB_CPoint3D scaled(ZUB_CPoint3D v, double length) {
    v.VectorLengthDirection(length);
    return v;
}

}  // namespace

// Walks the list from its head, so the cost grows with the index. An index below zero or past the
// end gives null. The cast holds because AddHitRecord and SectionWithPlane put ZUB_C3DIntersPMesh
// objects into the list.
ZUB_C3DIntersPMesh* ZUB_C3DObjects::RecordAt(int index) const {
    int i = 0;
    for (POSITION pos = intersections.GetHeadPosition(); pos != nullptr; ++i) {
        CObject* item = intersections.GetNext(pos);
        if (i == index) return static_cast<ZUB_C3DIntersPMesh*>(item);
    }
    return nullptr;
}

// Gives the point's number in workPoints, which the records store instead of coordinates; callers
// take a negative number as failure. The numbers mean nothing once workPoints is emptied, so the
// records have to be cleared along with it.
int ZUB_C3DObjects::AddWorkPoint(const ZUB_CPoint3D& point) { return workPoints.AddPoint(point); }

// Rebuilds the planes from the current vertices so that facePlanes[f] belongs to faceRecords[f].
// The searches below use one index for both arrays, so this has to run again after the faces
// change and before the next search.
int ZUB_C3DObjects::SetFacePlanes() {
    DeleteArrayOfPlanes(&facePlanes);
    facePlaneCount = 0;
    // An object without faces fails here and leaves facePlaneCount at 0.
    if (!ZUB_CHECK_AS(kSource, faceCount > 0 && AllocArrayOfPlanes(&facePlanes, faceCount))) return 0;
    facePlaneCount = faceCount;
    for (int f = 0; f < faceCount; ++f) {
        const C3D_FaceRecord& face = faceRecords[static_cast<std::size_t>(f)];
        ZUB_CPoint3D p[4];
        for (int c = 0; c < corners(face); ++c)
            if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(face, c, p[c]))) return 0;
        const int set = corners(face) == 3 ? PlaneFromThreePoints(p[0], p[1], p[2], facePlanes[f])
                                           : PlaneFromFourPoints(p[0], p[1], p[2], p[3], facePlanes[f]);
        if (!ZUB_CHECK_AS(kSource, set)) return 0;
    }
    return 1;
}

// The return value only tells whether the test could be made; the answer is in where, and callers
// take a non-zero value as lying in the face. The face is rebuilt as a closed polygon on each
// call, from its current vertices.
int ZUB_C3DObjects::IsPointInFace(const C3D_FaceRecord& face, const ZUB_SPlane* equation, const ZUB_CPoint3D& point,
                                  int& where) {
    where = 0;
    if (!ZUB_CHECK_AS(kSource, equation != nullptr)) return 0;
    ZUB_CPoly3D polygon(static_cast<unsigned>(corners(face)));
    for (int c = 0; c < corners(face); ++c) {
        ZUB_CPoint3D p;
        if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(face, c, p) && polygon.AddPoint(p) >= 0)) return 0;
    }
    polygon.SetPolyFlags(kPolyClosed);
    // PointPosition gets a copy, so the stored plane of the face cannot be changed through the
    // pointer.
    ZUB_SPlane plane = *equation;
    return ZUB_CHECK_AS(kSource, polygon.PointPosition(where, point, &plane)) ? 1 : 0;
}

// Searches for another face with an edge between the same two vertex numbers, in either direction.
// Pass a and b as absolute values, since the stored numbers are compared without their sign. Faces
// count as neighbours only through shared numbers, not through equal coordinates. If several faces
// share the edge, the lowest index wins; a boundary edge leaves neighbour at -1, and the return
// value is 1 in both cases.
int ZUB_C3DObjects::FindNeighbourFace(int a, int b, int f, int& neighbour) const {
    neighbour = -1;
    for (int g = 0; g < faceCount && neighbour < 0; ++g) {
        if (g == f) continue;
        const C3D_FaceRecord& face = faceRecords[static_cast<std::size_t>(g)];
        const int n = corners(face);
        for (int e = 0; e < n; ++e) {
            // A negative number marks a hidden edge, not another vertex. For a = 4 and b = 7, a
            // face holding 7 followed by -4 gives u = 7, v = 4 and matches through the second
            // test.
            const int u = std::abs(face.vertex[e]), v = std::abs(face.vertex[(e + 1) % n]);
            if ((u == a && v == b) || (u == b && v == a)) {
                neighbour = g;
                break;
            }
        }
    }
    return 1;
}

// Meets the line with the plane of each face, keeps the points that lie inside their face and
// returns the one nearest to start. A miss is a success with face at -1 and hit left as it was; 0
// means that a test failed.
int ZUB_C3DObjects::FindFaceHitByLine(const ZUB_CStrLine3D& line, const ZUB_CPoint3D& start, ZUB_CPoint3D& hit,
                                      int& face) {
    face = -1;
    if (!ZUB_CHECK_AS(kSource, facePlanes != nullptr && facePlaneCount == faceCount)) return 0;
    // Also the reach of the search: a hit farther from start than kSearchLimit is ignored.
    double best = kSearchLimit;
    for (int f = 0; f < faceCount; ++f) {
        ZUB_CPoint3D p(kHitTolerance);
        if (!facePlanes[f].InterPointStraigth(line, p)) continue;
        int where = 0;
        if (!IsPointInFace(faceRecords[static_cast<std::size_t>(f)], facePlanes[f].GetEquation(), p, where)) return 0;
        if (!where) continue;
        const double d = Distance(start, p);
        // At equal distance the later face wins, for instance the higher index of two faces that
        // meet in the hit point. The choice does not lose the other face, because
        // AddFacesAtHitPoint adds it to the record.
        if (d <= best) {
            best = d;
            face = f;
            hit = p;
        }
    }
    return 1;
}

// Finds where the section plane leaves face f: the line common to both planes is met with the
// sides of the face, and the first side in corner order that qualifies is taken. Side k runs from
// corner k to the next one, and edge returns k. With no exit, edge is -1, exitPoint is untouched
// and the result is still 1, so callers must test edge as well as the return value. A skipped
// value of -1 leaves out no side.
int ZUB_C3DObjects::FindSectionExit(int f, ZUB_CPlane& section, const ZUB_CPoint3D& from, const ZUB_CPoint3D& toward,
                                    ZUB_CPoint3D& exitPoint, int& edge, int skipped) {
    edge = -1;
    const C3D_FaceRecord* face = Face(f);
    if (!ZUB_CHECK_AS(kSource, face != nullptr && facePlanes != nullptr && section.GetEquation() != nullptr))
        return 0;
    // A zero toward means no target, and then a crossing on either side of from will do.
    // SectionWithPlane relies on this by passing the origin.
    const int bounded = !toward.Zero();
    ZUB_CStrLine3D span;
    if (bounded) {
        ZUB_CPoint3D s = from, t = toward;
        // The bound is checked in plan only: from, toward and the crossing are all flattened to Z
        // = 0, because the path over the faces rises and falls between the two ends.
        s.SetZ(0.0);
        t.SetZ(0.0);
        span.SetLine(s, t);
    }
    ZUB_CStrLine3D cut;
    if (!PlaneIntersectionLine(section, facePlanes[f], cut)) return 1;  // parallel planes: no exit
    const int n = corners(*face);
    for (int k = 0; k < n; ++k) {
        if (k == skipped) continue;
        ZUB_CPoint3D a, b;
        if (!ZUB_CHECK_AS(kSource, ReadFaceVertex(*face, k, a) && ReadFaceVertex(*face, (k + 1) % n, b))) return 0;
        ZUB_CStrLine3D side(a, b);
        ZUB_CPoint3D crossing(kHitTolerance);
        int onSide = 0;
        // The crossing must lie on the side itself, not on its extension. The point where the
        // section came in is refused too; without that the walk could leave through the side it
        // has just entered.
        if (!IntersectionPoint(cut, side, crossing, &onSide) || !onSide || crossing == from) continue;
        if (bounded) {
            ZUB_CPoint3D flat = crossing;
            flat.SetZ(0.0);
            // Drops crossings behind from or beyond toward, which gives the walk its direction and
            // makes it stop in the face that holds the target.
            if (!span.PointRepose(flat) || !span.PointLocated(flat)) continue;
        }
        exitPoint = crossing;
        edge = k;
        break;
    }
    return 1;
}

// A hit on an edge or a corner belongs to several faces, and the section may go on in one that the
// line search did not pick. All faces that contain the point are therefore listed as possible
// starts for WalkSection.
int ZUB_C3DObjects::AddFacesAtHitPoint(ZUB_C3DIntersPMesh& record, int hitFace) {
    for (int g = 0; g < faceCount; ++g) {
        if (g == hitFace) continue;
        int where = 0;
        if (!IsPointInFace(faceRecords[static_cast<std::size_t>(g)], facePlanes[g].GetEquation(), record.hitPoint,
                           where))
            return 0;
        if (where) record.faces.Add(static_cast<UINT>(g));
    }
    return 1;
}

// Starts the record of one polygon vertex. The hit becomes points[0] and its face faces[0];
// WalkSection and the projections read points[0] as the place where the path begins. Records are
// appended in the order of the calls, which is the vertex order.
int ZUB_C3DObjects::AddHitRecord(int vertex, int face, const ZUB_CPoint3D& hit, int verticesOnly) {
    const int number = AddWorkPoint(hit);
    if (!ZUB_CHECK_AS(kSource, number >= 0)) return 0;
    auto* record = new ZUB_C3DIntersPMesh(static_cast<unsigned short>(vertex));
    intersections.AddTail(record);
    record->faces.Add(static_cast<UINT>(face));
    record->points.Add(static_cast<UINT>(number));
    record->hitPoint = hit;
    // The extra faces matter only for the walk between vertices, so the search for them is skipped
    // when just the vertices are wanted.
    return verticesOnly || AddFacesAtHitPoint(*record, face) ? 1 : 0;
}

// Follows the section from face to face, starting at the record's hit, and appends the points
// where it crosses edges. The target itself is not added: it is points[0] of the next record. The
// fallback, if given, is a second target tried on an entry face when the first yields no exit
// there.
int ZUB_C3DObjects::WalkSection(ZUB_C3DIntersPMesh& record, ZUB_CPlane& section, const ZUB_CPoint3D& toward,
                                const ZUB_CPoint3D* fallback) {
    ZUB_CPoint3D from;
    if (!ZUB_CHECK_AS(kSource, record.points.GetSize() > 0 && workPoints.ReadPoint(from, record.points[0])))
        return 0;
    ZUB_CPoint3D exitPoint(kHitTolerance);
    int edge = -1, current = -1;
    const INT_PTR entryFaces = record.faces.GetSize();
    // The first entry face with an exit decides where the walk goes; the others are not followed.
    for (INT_PTR k = 0; k < entryFaces && edge < 0; ++k) {
        const int f = static_cast<int>(record.faces[k]);
        if (!FindSectionExit(f, section, from, toward, exitPoint, edge, -1)) return 0;
        if (edge < 0 && fallback != nullptr && !FindSectionExit(f, section, from, *fallback, exitPoint, edge, -1))
            return 0;
        if (edge >= 0) current = f;
    }
    // No exit before the target means that both hits lie in one face. The record then keeps its
    // single point, and the outline runs straight on to the next hit.
    if (edge < 0) return 1;
    // Each step enters a new face; a body has no more faces than that to cross.
    for (int step = 0; step <= faceCount; ++step) {
        const int number = AddWorkPoint(exitPoint);
        if (!ZUB_CHECK_AS(kSource, number >= 0)) return 0;
        record.points.Add(static_cast<UINT>(number));
        const C3D_FaceRecord& face = faceRecords[static_cast<std::size_t>(current)];
        // The signs are removed because FindNeighbourFace compares absolute numbers.
        const int a = std::abs(face.vertex[edge]), b = std::abs(face.vertex[(edge + 1) % corners(face)]);
        int next = -1;
        FindNeighbourFace(a, b, current, next);
        // The section has reached an open border of the mesh; the points found so far stay in the
        // record.
        if (next < 0) return 1;
        // The exit of this face is the entry of the next one, so FindSectionExit will refuse it
        // there as a way out.
        from = exitPoint;
        current = next;
        record.faces.Add(static_cast<UINT>(next));
        if (!FindSectionExit(next, section, from, toward, exitPoint, edge, -1) || edge < 0) return 1;
    }
    return 1;
}

// Works in two passes. The first sends a line through each vertex along the direction and records
// the hits; the second joins consecutive hits by walking the plane spanned by the polygon edge and
// the direction. It needs the planes from SetFacePlanes and an empty record list, both of which
// the callers prepare.
int ZUB_C3DObjects::ProjectAlongDirection(ZUB_CPoly3D& polygon, const ZUB_CPoint3D& direction, int verticesOnly) {
    const ZUB_CPoint3D drape = scaled(direction, kDrapeLength);
    const int n = polygon.GetCount();
    if (!ZUB_CHECK_AS(kSource, n >= 1 && facePlanes != nullptr)) return 0;
    const int closed = polygon.GetPolyFlags() & kPolyClosed;
    // Numbering starts afresh, so records from an earlier run must already be gone.
    workPoints.SetArrayNull();
    workPoints.SetArraySize(kWorkPoints);

    for (int i = 0; i < n; ++i) {
        ZUB_CPoint3D p;
        if (!ZUB_CHECK_AS(kSource, polygon.ReadPoint(p, static_cast<unsigned>(i)))) return 0;
        const ZUB_CStrLine3D line(p, p + drape);
        ZUB_CPoint3D hit(kHitTolerance);
        int face = -1;
        if (!FindFaceHitByLine(line, p, hit, face)) return 0;
        // A vertex that misses the body gets no record, so a record's position in the list can
        // differ from its vertex number.
        if (face < 0) continue;
        if (!AddHitRecord(i, face, hit, verticesOnly)) return 0;
    }
    if (verticesOnly) return 1;

    const int records = static_cast<int>(intersections.GetCount());
    for (int r = 0; r < records; ++r) {
        ZUB_C3DIntersPMesh* record = RecordAt(r);
        if (!ZUB_CHECK_AS(kSource, record != nullptr)) return 0;
        const int i = record->vertexNumber;
        int j = i + 1;
        if (j >= n) {
            // Records follow the vertex order, so the one for the last vertex is also the last in
            // the list and nothing remains to be joined on an open polygon.
            if (!closed) return 1;
            j = 0;
        }
        ZUB_CPoint3D a, b;
        if (!ZUB_CHECK_AS(kSource, polygon.ReadPoint(a, static_cast<unsigned>(i)) &&
                                       polygon.ReadPoint(b, static_cast<unsigned>(j))))
            return 0;
        if (a == b) b = a + direction;
        ZUB_CPlane section;
        // The third point is a moved along the direction by the length of the edge, which keeps
        // the three points of the plane at a similar distance from each other.
        if (!ZUB_CHECK_AS(kSource, section.SetEquation(a, b, a + scaled(direction, Distance(a, b)), 1))) return 0;
        // The last record of a closed polygon leads back to the first. With three vertices all
        // hit, r = 2 has i = 2, so j becomes 0 and RecordAt(0) is the target.
        ZUB_C3DIntersPMesh* next = r + 1 < records ? RecordAt(r + 1) : (j == 0 ? RecordAt(0) : nullptr);
        if (!ZUB_CHECK_AS(kSource, next != nullptr && next->points.GetSize() > 0)) return 0;
        ZUB_CPoint3D toward;
        if (!ZUB_CHECK_AS(kSource, workPoints.ReadPoint(toward, next->points[0]))) return 0;
        if (!WalkSection(*record, section, toward, nullptr)) return 0;
    }
    return 1;
}

// Same two passes as ProjectAlongDirection, but each vertex has its own direction, read from
// directions under the same index. That array therefore needs at least as many points as the
// polygon.
int ZUB_C3DObjects::ProjectAlongDirections(ZUB_CPoly3D& polygon, ZUB_CPoly3D& directions, int verticesOnly) {
    const int n = polygon.GetCount();
    if (!ZUB_CHECK_AS(kSource, n >= 1 && facePlanes != nullptr && directions.GetCount() >= n)) return 0;
    const int closed = polygon.GetPolyFlags() & kPolyClosed;
    workPoints.SetArrayNull();
    workPoints.SetArraySize(kWorkPoints);
    const auto drapeOf = [&directions](int i, ZUB_CPoint3D& d) {
        return directions.ReadPoint(d, static_cast<unsigned>(i)) ? 1 : 0;
    };

    for (int i = 0; i < n; ++i) {
        ZUB_CPoint3D a, dir;
        if (!ZUB_CHECK_AS(kSource, polygon.ReadPoint(a, static_cast<unsigned>(i)) && drapeOf(i, dir))) return 0;
        const ZUB_CPoint3D drape = scaled(dir, kDrapeLength);
        const ZUB_CStrLine3D line(a, a + drape);
        ZUB_CPoint3D hit(kHitTolerance);
        int face = -1;
        if (!FindFaceHitByLine(line, a, hit, face)) continue;  // a failed search skips the vertex
        if (face < 0) {
            // The vertex misses the body: the nearest point where its edge's draping surface
            // crosses a face edge stands for it.
            int j = i + 1;
            if (j >= n) {
                if (!closed) continue;
                j = 0;
            }
            ZUB_CPoint3D b, dirB;
            if (!ZUB_CHECK_AS(kSource, polygon.ReadPoint(b, static_cast<unsigned>(j)) && drapeOf(j, dirB))) return 0;
            ZUB_CPlane surface;
            // If the four points give no plane, the vertex is passed over without a record.
            if (!PlaneFromFourPoints(a, b, a + drape, b + scaled(dirB, Distance(a, b)), surface)) continue;
            double best = kSearchLimit;
            for (int f = 0; f < faceCount; ++f) {
                ZUB_CPoint3D crossing(kHitTolerance);
                int edge = -1;
                // With a and b as the ends, only crossings that lie between them in plan can stand
                // in for the vertex.
                if (!FindSectionExit(f, surface, a, b, crossing, edge, -1)) return 0;
                if (edge < 0) continue;
                const double d = Distance(a, crossing);
                if (d < best) {
                    best = d;
                    hit = crossing;
                    face = f;
                }
            }
            if (face < 0) continue;
        }
        if (!AddHitRecord(i, face, hit, verticesOnly)) return 0;
    }
    if (verticesOnly) return 1;

    const int records = static_cast<int>(intersections.GetCount());
    for (int r = 0; r < records; ++r) {
        ZUB_C3DIntersPMesh* record = RecordAt(r);
        if (!ZUB_CHECK_AS(kSource, record != nullptr)) return 0;
        const int i = record->vertexNumber;
        // The last vertex is followed by vertex 0.
        const int j = i + 1 < n ? i + 1 : 0;
        ZUB_CPoint3D a, b, dirA, dirB;
        if (!ZUB_CHECK_AS(kSource, polygon.ReadPoint(a, static_cast<unsigned>(i)) &&
                                       polygon.ReadPoint(b, static_cast<unsigned>(j)) && drapeOf(i, dirA) &&
                                       drapeOf(j, dirB)))
            return 0;
        if (a == b) b = a + dirB;
        ZUB_CPlane section;
        if (!ZUB_CHECK_AS(kSource, section.SetEquation(a, b, a + scaled(dirA, Distance(a, b)), 1))) return 0;
        ZUB_C3DIntersPMesh* next = r + 1 < records ? RecordAt(r + 1) : nullptr;
        // The next hit is the target when there is one. The last record has none, so it heads for
        // the polygon vertex b and, if no exit lies that way, for a.
        ZUB_CPoint3D toward = b;
        if (next != nullptr &&
            !ZUB_CHECK_AS(kSource, next->points.GetSize() > 0 && workPoints.ReadPoint(toward, next->points[0])))
            return 0;
        if (!WalkSection(*record, section, toward, next == nullptr ? &a : nullptr)) return 0;
    }
    return 1;
}

// Finds one face that the plane crosses at two points, then follows the chain of neighbouring
// faces from its second point. The whole section goes into a single record. Only the chain
// containing that first face is traced, so a separate second loop is not collected.
int ZUB_C3DObjects::SectionWithPlane(ZUB_CPlane& plane) {
    if (!ZUB_CHECK_AS(kSource, facePlanes != nullptr)) return 0;
    workPoints.SetArrayNull();
    workPoints.SetArraySize(kWorkPoints);
    const ZUB_CPoint3D origin;
    ZUB_CPoint3D first(kHitTolerance), second(kHitTolerance);
    int start = -1, firstEdge = -1, secondEdge = -1;
    for (int f = 0; f < faceCount && start < 0; ++f) {
        if (!FindSectionExit(f, plane, origin, origin, first, firstEdge, -1)) return 0;
        if (firstEdge < 0) continue;
        // Passing the first point as from makes the search return a different one. A face that the
        // plane only touches at one corner has no second point and is not used as the start.
        if (!FindSectionExit(f, plane, first, origin, second, secondEdge, -1)) return 0;
        if (secondEdge >= 0) start = f;
    }
    // A plane that misses the body is not an error: no record is made, the outline stays empty and
    // FinishIntersection sets intersectionFound to 0.
    if (start < 0) return 1;

    const int firstNumber = AddWorkPoint(first), secondNumber = AddWorkPoint(second);
    if (!ZUB_CHECK_AS(kSource, firstNumber >= 0 && secondNumber >= 0)) return 0;
    auto* record = new ZUB_C3DIntersPMesh(0);
    intersections.AddTail(record);
    record->faces.Add(static_cast<UINT>(start));
    record->points.Add(static_cast<UINT>(firstNumber));
    record->points.Add(static_cast<UINT>(secondNumber));
    record->hitPoint = first;

    const auto edgeEnds = [this](int f, int e, int& a, int& b) {
        const C3D_FaceRecord& face = faceRecords[static_cast<std::size_t>(f)];
        a = std::abs(face.vertex[e]);
        b = std::abs(face.vertex[(e + 1) % corners(face)]);
    };
    // The chain closes when it comes back to where it started.
    const ZUB_CPoint3D closing1(first.GetX(), first.GetY(), first.GetZ(), kEdgePointTolerance);
    const ZUB_CPoint3D closing2(second.GetX(), second.GetY(), second.GetZ(), kEdgePointTolerance);
    int a = 0, b = 0;
    edgeEnds(start, secondEdge, a, b);
    int current = start, lastEdge = firstEdge;
    ZUB_CPoint3D last = second;
    // Every step enters another face; the chain crosses each face at most twice.
    for (int step = 0; step <= 2 * faceCount; ++step) {
        int next = -1;
        FindNeighbourFace(a, b, current, next);
        // Back at the first face, the loop is complete. On a box cut through its four side faces,
        // the walk passes the other three and stops when the next neighbour is the start.
        if (next == start) break;
        if (next < 0) {
            // The chain reached the body's boundary: on the first step it turns back and goes on
            // from its other end; later the same edge is given again and the walk ends.
            edgeEnds(current, lastEdge, a, b);
            FindNeighbourFace(a, b, current, next);
            if (next < 0) break;
            last = first;
        }
        ZUB_CPoint3D crossing(kHitTolerance);
        int edge = -1;
        if (!FindSectionExit(next, plane, last, origin, crossing, edge, -1)) return 0;
        if (edge < 0) break;
        if (crossing == closing1 && crossing == closing2) break;
        const int number = AddWorkPoint(crossing);
        if (!ZUB_CHECK_AS(kSource, number >= 0)) return 0;
        bool known = false;
        // AddWorkPoint may return a number the record already holds, as when the last face leads
        // back to the first point. Such a number is not listed twice, but its face is still added.
        for (INT_PTR k = 0; k < record->points.GetSize() && !known; ++k) known = record->points[k] == static_cast<UINT>(number);
        if (!known) record->points.Add(static_cast<UINT>(number));
        record->faces.Add(static_cast<UINT>(next));
        edgeEnds(next, edge, a, b);
        current = next;
        lastEdge = edge;
        last = crossing;
    }
    return 1;
}

// Builds the rectangle in the plane of the face met by a vertical line through the insertion
// point. The direction and slope points are moved vertically onto that same plane, even where it
// extends beyond the face. The corners are appended to polyline, which should come in empty.
int ZUB_C3DObjects::BuildRectangleOnMesh(ZUB_CPoly3D& polyline, ZUB_CPoint3D& insertionPoint,
                                         ZUB_CPoint3D& directionPoint, ZUB_CPoint3D& slopePoint, double width,
                                         double depth, int perpendicular) {
    const ZUB_CPoint3D up(0.0, 0.0, kRectangleProbe, 1e-12);
    const ZUB_CStrLine3D probe(insertionPoint, insertionPoint + up);
    ZUB_CPoint3D a(kHitTolerance);
    int face = -1;
    if (!FindFaceHitByLine(probe, insertionPoint, a, face)) return 0;
    // No face above or below the insertion point: polyline gets no corners, and the caller
    // recognises this by the count.
    if (face < 0) return 1;
    ZUB_CPoint3D b(kHitTolerance), c(kHitTolerance);
    if (!ZUB_CHECK_AS(kSource,
                      facePlanes[face].InterPointStraigth(ZUB_CStrLine3D(directionPoint, directionPoint + up), b)))
        return 0;
    if (perpendicular == 0) {
        if (!ZUB_CHECK_AS(kSource, facePlanes[face].InterPointStraigth(ZUB_CStrLine3D(slopePoint, slopePoint + up), c)))
            return 0;
    } else {
        ZUB_CPoint3D n;
        if (!ZUB_CHECK_AS(kSource, facePlanes[face].GetNormal(n))) return 0;
        n.Normalize();
        // The normal is turned upwards so that the side on which the depth is laid off does not
        // depend on the corner order of the face.
        if (n.GetZ() < 0.0) n = -n;
        ZUB_CPoint3D turned;
        CrossProduct(turned, n, b - a);
        c = a + turned;
    }
    // Without a direction or a slope the rectangle has no sides.
    if (!ZUB_CHECK_AS(kSource, b != a && c != a)) return 0;
    const auto unit = [](const ZUB_CPoint3D& v) { return scaled(v, 1.0); };
    // The insertion point is the middle of the side k4-k1, and b and c supply directions only.
    // With a = (0,0), b = (1,0), c = (0,1), width 4 and depth 2 the corners are (-2,0), (-2,2),
    // (2,2) and (2,0).
    const ZUB_CPoint3D k1 = a + unit(a - b) * (width / 2.0);
    const ZUB_CPoint3D k2 = k1 + unit(c - a) * depth;
    const ZUB_CPoint3D k3 = k2 + unit(b - a) * width;
    const ZUB_CPoint3D k4 = k3 + unit(a - c) * depth;
    for (const ZUB_CPoint3D* k : {&k1, &k2, &k3, &k4})
        if (!ZUB_CHECK_AS(kSource, polyline.AddPoint(*k) >= 0)) return 0;
    polyline += ZUB_CPoint3D(0.0, 0.0, kRectangleLift, 1e-12);
    return 1;
}

// Strings the points of all records together in list order. This gives a continuous path because
// each record starts at its own hit and ends before the next one. The closed flag is taken from
// the polygon, so it must be set there beforehand.
int ZUB_C3DObjects::CollectOutline(ZUB_CPoly3D& polygon) {
    outline.NullSize();
    if (!ZUB_CHECK_AS(kSource, outline.SetSize(kWorkPoints))) return 0;
    for (POSITION pos = intersections.GetHeadPosition(); pos != nullptr;) {
        auto* record = static_cast<ZUB_C3DIntersPMesh*>(intersections.GetNext(pos));
        for (INT_PTR k = 0; k < record->points.GetSize(); ++k) {
            ZUB_CPoint3D p(kHitTolerance);
            if (!ZUB_CHECK_AS(kSource, workPoints.ReadPoint(p, record->points[k]) && outline.AddPoint(p) >= 0))
                return 0;
        }
    }
    if (polygon.GetPolyFlags() & kPolyClosed) outline.SetPolyFlags(kPolyClosed);
    return 1;
}

// Replaces the caller's polygon by the outline, even if that is empty. Too few points is a success
// with intersectionFound at 0, so callers have to look at both.
int ZUB_C3DObjects::FinishIntersection(ZUB_CPoly3D& polygon, int cutHoles, unsigned minimumPoints) {
    if (!CollectOutline(polygon)) return 0;
    polygon = outline;
    intersectionFound = outline.GetCount() >= static_cast<int>(minimumPoints) ? 1 : 0;
    if (intersectionFound && cutHoles && !ZUB_CHECK_AS(kSource, CutHoles())) return 0;
    return 1;
}

// Drapes the polygon along one common direction. The old records are cleared and the planes
// rebuilt before the projection, which relies on both. The polygon is input and result at once.
int ZUB_C3DObjects::IntersPolyfacemesh(ZUB_CPoly3D& polygon, ZUB_CPoint3D& direction, int verticesOnly, int cutHoles,
                                       int keepDrawing_) {
    if (!ZUB_CHECK_AS(kSource, facesLoaded)) return 0;
    keepDrawing = keepDrawing_;
    ClearIntersections();
    if (!SetFacePlanes() || !ProjectAlongDirection(polygon, direction, verticesOnly)) return 0;
    return FinishIntersection(polygon, cutHoles, 1);
}

int ZUB_C3DObjects::IntersPolyfacemesh(ZUB_CPoly3D& polygon, ZUB_CPoly3D& directions, int verticesOnly,
                                       int cutHoles, int keepDrawing_) {
    if (!ZUB_CHECK_AS(kSource, facesLoaded)) return 0;
    keepDrawing = keepDrawing_;
    ClearIntersections();
    if (!SetFacePlanes() || !ProjectAlongDirections(polygon, directions, verticesOnly)) return 0;
    return FinishIntersection(polygon, cutHoles, 1);
}

int ZUB_C3DObjects::IntersPolyfacemesh(ZUB_CPoly3D& result, ZUB_CPlane& plane, int cutHoles, int keepDrawing_) {
    if (!ZUB_CHECK_AS(kSource, facesLoaded)) return 0;
    keepDrawing = keepDrawing_;
    ClearIntersections();
    if (!SetFacePlanes()) return 0;
    // Set before the section is finished because CollectOutline copies the flag from here to the
    // outline.
    result.SetPolyFlags(kPolyClosed);
    if (!SectionWithPlane(plane)) return 0;
    return FinishIntersection(result, cutHoles, 1);
}

int ZUB_C3DObjects::IntersPolyfacemesh(ZUB_CPoly3D& result, ZUB_CPoint3D& insertionPoint,
                                       ZUB_CPoint3D& directionPoint, ZUB_CPoint3D& slopePoint, double width,
                                       double depth, int perpendicular, int cutHoles, int keepDrawing_) {
    if (!ZUB_CHECK_AS(kSource, facesLoaded)) return 0;
    keepDrawing = keepDrawing_;
    ClearIntersections();
    if (!SetFacePlanes()) return 0;
    if (!BuildRectangleOnMesh(result, insertionPoint, directionPoint, slopePoint, width, depth, perpendicular))
        return 0;
    // The insertion point met no face, which is reported as nothing found rather than as an error.
    if (result.GetCount() < 4) {
        intersectionFound = 0;
        return 1;
    }
    result.SetPolyFlags(kPolyClosed);
    // Only the direction counts, since the projection scales it to its own lengths.
    const ZUB_CPoint3D down(0.0, 0.0, -1.0, 1e-12);
    if (!ProjectAlongDirection(result, down, 0)) return 0;
    // A draped rectangle needs at least its four corners to count as found.
    return FinishIntersection(result, cutHoles, 4);
}
