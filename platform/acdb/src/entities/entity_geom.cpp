/*
 * Turns entities into chains of segments and answers geometric queries from those chains alone.
 * entityPath tries the classes one after another, and block references lead back into it for their
 * contents. curveGeom lays the class's parameter ranges over such a chain, after which CurveGeom
 * converts between parameter, segment, t and distance. Intersections and extents build their paths
 * afresh on each call, so nothing has to be invalidated when an entity changes; snapping and
 * exploding work on a path the caller supplies.
 */
#include "entities/detail/entity_geom.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbEllipse.h"
#include "AcDbExtents.h"
#include "AcDbFace.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"
#include "AcDbSolid.h"
#include "core/Store.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/hatch_data.h"
#include "entities/detail/parts.h"
#include "entities/detail/region_data.h"

namespace acdbents {

namespace {

// Ends the recursion when blocks contain each other. Depth counts from 0, so references at depths
// 0 to 16 are expanded and deeper ones add nothing.
constexpr int kMaxBlockDepth = 16;

// Marks the ends of an open path that may extend.
void markExtension(Path& path, bool closed) {
    // In a path of one segment front and back are the same, so that segment gets both flags.
    if (path.empty() || closed) return;
    path.front().extendStart = true;
    path.back().extendEnd = true;
}

// Approximates the ellipse by chords, 256 for a full turn and at least 8: a quarter gets 64, while
// a hundredth of a turn would need 3 and gets 8.
Path ellipsePath(const AcDbEllipse* e) {
    Path path;
    const double u0 = e->startParam();
    double u1 = e->endParam();
    // An end at or before the start means that the arc passes parameter 0; equal parameters give
    // the whole ellipse.
    if (u1 <= u0) u1 += kTwoPi;
    const int k = std::max(8, static_cast<int>(std::ceil((u1 - u0) / kTwoPi * 256.0)));
    AcGePoint3d prev;
    e->getPointAtParam(u0, prev);
    for (int i = 1; i <= k; ++i) {
        AcGePoint3d next;
        e->getPointAtParam(u0 + (u1 - u0) * i / k, next);
        path.push_back(Seg::line(prev, next));
        prev = next;
    }
    return path;
}

// Fills pts and bulges in step, so that index i means the same vertex in both. Control vertices of
// a spline are skipped because they do not lie on the curve.
void collect2dVertices(const AcDb2dPolyline* pl, std::vector<AcGePoint3d>& pts, std::vector<double>& bulges) {
    const AcGeVector3d n = pl->normal();
    const double elevation = pl->elevation();
    pl->parts().forEachRead([&](const AcDbEntity* part) {
        const AcDb2dVertex* v = AcDb2dVertex::cast(part);
        if (v == nullptr || v->vertexType() == AcDb::k2dSplineCtlVertex) return;
        AcGePoint3d p = v->position();
        // Vertex positions are in entity coordinates; the polyline's elevation replaces their own
        // z before the change to world coordinates.
        p.z = elevation;
        pts.push_back(ocsToWcs(p, n));
        bulges.push_back(v->bulge());
    });
}

void collect3dVertices(const AcDb3dPolyline* pl, std::vector<AcGePoint3d>& pts) {
    pl->parts().forEachRead([&](const AcDbEntity* part) {
        const AcDb3dPolylineVertex* v = AcDb3dPolylineVertex::cast(part);
        if (v == nullptr || v->vertexType() == AcDb::k3dControlVertex) return;
        pts.push_back(v->position());
    });
}

// Vertices and faces are gathered first, because a face names its corners by their place in the
// complete vertex list.
void meshPath(const AcDbPolyFaceMesh* mesh, Path& path) {
    std::vector<AcGePoint3d> vertices;
    std::vector<const AcDbFaceRecord*> faces;
    mesh->parts().forEachRead([&](const AcDbEntity* part) {
        if (const auto* v = AcDbPolyFaceMeshVertex::cast(part)) vertices.push_back(v->position());
        else if (const auto* f = AcDbFaceRecord::cast(part)) faces.push_back(f);
    });
    for (const AcDbFaceRecord* f : faces) {
        std::vector<AcGePoint3d> corners;
        for (Adesk::UInt16 c = 0; c < 4; ++c) {
            Adesk::Int16 index = 0;
            f->getVertexAt(c, index);
            // Indices count from 1; an index of 0, as in the unused corner of a triangle, adds no
            // corner.
            if (index >= 1 && index <= static_cast<int>(vertices.size()))
                corners.push_back(vertices[static_cast<std::size_t>(index - 1)]);
        }
        // The modulo joins the last corner to the first. Each face contributes its own outline, so
        // an edge shared by two faces appears twice in the path.
        for (std::size_t c = 0; c < corners.size() && corners.size() > 1; ++c) {
            const AcGePoint3d& a = corners[c];
            const AcGePoint3d& b = corners[(c + 1) % corners.size()];
            if (!a.isEqualTo(b)) path.push_back(Seg::line(a, b));
        }
    }
}

// Appends the block's entities, skipping erased ones and those without a path. Each nesting level
// applies its own transform to what the level below returned, so the innermost transform acts
// first.
void blockPath(const AcDbBlockReference* ref, Path& path, int depth) {
    if (depth > kMaxBlockDepth) return;
    const auto* block = AcDbBlockTableRecord::cast(acdbcore::Store::peek(ref->blockTableRecord()));
    if (block == nullptr) return;
    const AcGeMatrix3d xform = ref->blockTransform();
    for (AcDbObjectId id : block->entityIds()) {
        const AcDbEntity* ent = AcDbEntity::cast(acdbcore::Store::peek(id));
        if (ent == nullptr || ent->isErased()) continue;
        Path sub;
        // Entities inside a block are asked for without extension, so their ends stay fixed even
        // when the reference itself is to be extended.
        if (!entityPath(ent, sub, false, depth + 1)) continue;
        transformPath(sub, xform);
        path.insert(path.end(), sub.begin(), sub.end());
    }
}

}  // namespace

// Four points give four segments when closed and three when open. Missing bulges count as 0, which
// lets 3D polylines pass an empty list.
Path polylinePath(const std::vector<AcGePoint3d>& pts, const std::vector<double>& bulges, bool closed,
                  const AcGeVector3d& normal) {
    Path path;
    const std::size_t n = pts.size();
    if (n == 0) return path;
    if (n == 1) {
        // A lone vertex becomes a zero-length line, so the path is not empty and curveGeom still
        // has a segment to carry parameter 0.
        path.push_back(Seg::line(pts[0], pts[0]));
        return path;
    }
    const std::size_t segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        const double bulge = i < bulges.size() ? bulges[i] : 0.0;
        path.push_back(Seg::bulged(pts[i], pts[(i + 1) % n], bulge, normal));
    }
    return path;
}

// Whatever path held before is discarded. The result is also false for a known class that yields
// no segments, such as a reference to a block holding only texts.
bool entityPath(const AcDbEntity* ent, Path& path, bool extended, int depth) {
    path.clear();
    if (ent == nullptr) return false;
    // Stays true for outlines without free ends (faces, solids, regions, hatches, meshes, blocks),
    // so that markExtension leaves them alone.
    bool closed = true;
    if (const auto* line = AcDbLine::cast(ent)) {
        path.push_back(Seg::line(line->startPoint(), line->endPoint()));
        closed = false;
    } else if (const auto* arc = AcDbArc::cast(ent)) {
        const double a0 = arc->startAngle();
        double a1 = arc->endAngle();
        // Seg needs a1 >= a0: an arc from 270 to 90 degrees is stored as 270 to 450, and equal
        // angles become a full circle.
        if (a1 <= a0) a1 += kTwoPi;
        path.push_back(Seg::arc(arc->center(), arc->normal(), ecsDirection(0.0, arc->normal()),
                                arc->radius(), a0, a1));
        closed = false;
    } else if (const auto* circle = AcDbCircle::cast(ent)) {
        path.push_back(Seg::arc(circle->center(), circle->normal(), ecsDirection(0.0, circle->normal()),
                                circle->radius(), 0.0, kTwoPi));
    } else if (const auto* ellipse = AcDbEllipse::cast(ent)) {
        path = ellipsePath(ellipse);
        closed = true;   // flattened: never extended
    } else if (const auto* pl = AcDbPolyline::cast(ent)) {
        std::vector<AcGePoint3d> pts;
        std::vector<double> bulges;
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            AcGePoint3d p;
            double b = 0.0;
            pl->getPointAt(i, p);
            pl->getBulgeAt(i, b);
            pts.push_back(p);
            bulges.push_back(b);
        }
        closed = pl->isClosed();
        path = polylinePath(pts, bulges, closed, pl->normal());
    } else if (const auto* pl2 = AcDb2dPolyline::cast(ent)) {
        std::vector<AcGePoint3d> pts;
        std::vector<double> bulges;
        collect2dVertices(pl2, pts, bulges);
        closed = pl2->isClosed();
        path = polylinePath(pts, bulges, closed, pl2->normal());
    } else if (const auto* pl3 = AcDb3dPolyline::cast(ent)) {
        std::vector<AcGePoint3d> pts;
        collect3dVertices(pl3, pts);
        closed = pl3->isClosed();
        // The normal matters only for bulges, and there are none here.
        path = polylinePath(pts, {}, closed, AcGeVector3d::kZAxis);
    } else if (const auto* face = AcDbFace::cast(ent)) {
        AcGePoint3d c[4];
        for (Adesk::UInt16 i = 0; i < 4; ++i) face->getVertexAt(i, c[i]);
        // Edges between coinciding corners are left out, so a face whose fourth corner repeats the
        // third gives three edges.
        for (int i = 0; i < 4; ++i)
            if (!c[i].isEqualTo(c[(i + 1) % 4])) path.push_back(Seg::line(c[i], c[(i + 1) % 4]));
    } else if (const auto* solid = AcDbSolid::cast(ent)) {
        AcGePoint3d c[4];
        for (Adesk::UInt16 i = 0; i < 4; ++i) solid->getPointAt(i, c[i]);
        // A solid stores its last two corners crosswise; walking 0, 1, 3, 2 follows the outline,
        // whereas 0, 1, 2, 3 would cross itself.
        const AcGePoint3d order[4] = {c[0], c[1], c[3], c[2]};
        for (int i = 0; i < 4; ++i)
            if (!order[i].isEqualTo(order[(i + 1) % 4])) path.push_back(Seg::line(order[i], order[(i + 1) % 4]));
    } else if (const auto* region = AcDbRegion::cast(ent)) {
        path = region->data().path();
    } else if (const auto* hatch = AcDbHatch::cast(ent)) {
        path = hatch->data().path();
    } else if (const auto* mesh = AcDbPolyFaceMesh::cast(ent)) {
        meshPath(mesh, path);
    } else if (const auto* ref = AcDbBlockReference::cast(ent)) {
        blockPath(ref, path, depth);
    } else {
        return false;
    }
    if (extended) markExtension(path, closed);
    return !path.empty();
}

// Gives ps and pw one entry per segment, which the CurveGeom methods rely on. geom is reset first,
// so nothing of an earlier curve remains.
bool curveGeom(const AcDbCurve* curve, CurveGeom& geom) {
    geom = CurveGeom();
    if (curve == nullptr || AcDbEllipse::cast(curve) != nullptr) return false;
    if (!entityPath(curve, geom.segs, false)) return false;
    geom.tol = pathTol(geom.segs);
    if (const auto* line = AcDbLine::cast(curve)) {
        (void)line;
        geom.ps = {0.0};
        // A line's parameter is the distance from its start: a line of length 5 runs from 0 to 5.
        geom.pw = {geom.segs[0].length()};
    } else if (AcDbArc::cast(curve) != nullptr) {
        // An arc's parameter is its angle and may exceed 2 pi: from 270 to 90 degrees it starts at
        // 1.5 pi with width pi.
        geom.ps = {geom.segs[0].a0};
        geom.pw = {geom.segs[0].a1 - geom.segs[0].a0};
    } else if (AcDbCircle::cast(curve) != nullptr) {
        geom.ps = {0.0};
        geom.pw = {kTwoPi};
        geom.closed = geom.periodic = true;
    } else {
        // Polylines: one parameter per segment; a single vertex is the point at parameter 0.
        std::size_t vertices = 0;
        if (const auto* pl = AcDbPolyline::cast(curve)) {
            vertices = pl->numVerts();
        } else if (const auto* pl2 = AcDb2dPolyline::cast(curve)) {
            std::vector<AcGePoint3d> pts;
            std::vector<double> bulges;
            collect2dVertices(pl2, pts, bulges);
            vertices = pts.size();
        } else if (const auto* pl3 = AcDb3dPolyline::cast(curve)) {
            std::vector<AcGePoint3d> pts;
            collect3dVertices(pl3, pts);
            vertices = pts.size();
        }
        // The segment count cannot tell one vertex from two, as both give one segment; hence the
        // separate count. Width 0 makes start and end parameter equal for the lone vertex, while
        // an open polyline of three vertices runs from 0 to 2.
        const bool single = vertices == 1;
        for (std::size_t i = 0; i < geom.segs.size(); ++i) {
            geom.ps.push_back(static_cast<double>(i));
            geom.pw.push_back(single ? 0.0 : 1.0);
        }
        geom.closed = curve->isClosed();
    }
    return true;
}

// On a polyline of four segments, 2.25 gives segment 2 and t 0.25. A parameter on a joint belongs
// to the segment that starts there, so 2.0 is segment 2 at t 0, but the end parameter is the last
// segment at t 1. On false, seg and t are untouched.
bool CurveGeom::locate(double param, std::size_t& seg, double& t) const {
    if (segs.empty()) return false;
    const double start = startParam(), end = endParam();
    const double span = end - start;
    // Rounding slack that grows with the size of the parameters; values within it are clamped to
    // the range below.
    const double margin = 1e-9 * std::max(1.0, std::abs(end) + std::abs(start));
    if (periodic && span > 0.0 && (param < start - margin || param > end + margin)) {
        // On a circle -pi/2 stays negative after fmod and becomes 3 pi/2 with the added span. The
        // end parameter itself is not wrapped, so 2 pi does not turn into 0.
        param = start + std::fmod(param - start, span);
        if (param < start) param += span;
    }
    if (param < start - margin || param > end + margin) return false;
    param = std::clamp(param, start, end);
    seg = segs.size() - 1;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (param < ps[i] + pw[i] || i + 1 == segs.size()) {
            seg = i;
            break;
        }
    }
    // Segments of zero width would divide by zero; they answer t 0.
    t = pw[seg] > 0.0 ? (param - ps[seg]) / pw[seg] : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return true;
}

// Lengths of the segments before seg plus a share of its own; t is proportional to length on lines
// and arcs alike. seg must be a valid index.
double CurveGeom::distAt(std::size_t seg, double t) const {
    double d = 0.0;
    for (std::size_t i = 0; i < seg; ++i) d += segs[i].length();
    return d + t * segs[seg].length();
}

// With extend, t may leave [0, 1] on the end segments of an open curve; inner segments keep their
// limits. Without segments the result is -1 and seg and t are not set.
double CurveGeom::nearest(const AcGePoint3d& p, bool extend, std::size_t& seg, double& t) const {
    double best = -1.0;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        Seg s = segs[i];
        if (extend && !closed) {
            if (segs.size() == 1) s.extendStart = s.extendEnd = true;
            else if (i == 0) s.extendStart = true;
            else if (i + 1 == segs.size()) s.extendEnd = true;
            // An arc extends to its whole circle or not at all, so one flag brings the other.
            if (s.kind == Seg::kArc && (s.extendStart || s.extendEnd)) s.extendStart = s.extendEnd = true;
        }
        const double ti = s.closestT(p, extend);
        const double d = s.eval(ti).distanceTo(p);
        // On a tie the earlier segment stays: at a shared vertex that is its t 1, not the next
        // one's t 0. The small margin keeps rounding noise from changing the choice.
        if (best < 0.0 || d < best - 1e-15) {
            best = d;
            seg = i;
            t = ti;
        }
    }
    return best;
}

// Points are appended to what the array already holds. Paths that do not meet still give eOk, with
// nothing added.
Acad::ErrorStatus intersectEntities(const AcDbEntity* self, const AcDbEntity* other, AcDb::Intersect type,
                                    AcGePoint3dArray& points, const AcGeVector3d* projectionNormal) {
    if (other == nullptr) return Acad::eNullEntityPointer;
    Path a, b;
    const bool extendThis = type == AcDb::kExtendThis || type == AcDb::kExtendBoth;
    const bool extendArg = type == AcDb::kExtendArg || type == AcDb::kExtendBoth;
    if (!entityPath(self, a, extendThis) || !entityPath(other, b, extendArg)) return Acad::eNotApplicable;
    std::vector<AcGePoint3d> found;
    intersectPaths(a, b, found, projectionNormal);
    for (const AcGePoint3d& p : found) points.append(p);
    return Acad::eOk;
}

Acad::ErrorStatus pathExtents(const AcDbEntity* ent, AcDbExtents& extents) {
    Path path;
    if (!entityPath(ent, path)) return Acad::eInvalidExtents;
    AcDbExtents ext;
    addToExtents(path, ext);
    if (ext.isEmpty()) return Acad::eInvalidExtents;
    // Assigned only on success, so the caller's extents survive a failure.
    extents = ext;
    return Acad::eOk;
}

// Collects into a local list first, so duplicates are dropped among the new points only, not
// against those already in snapPoints.
void pathOsnap(const Path& path, const AcGeVector3d& normal, AcDb::OsnapMode mode, const AcGePoint3d& pickPoint,
               const AcGePoint3d& lastPoint, AcGePoint3dArray& snapPoints) {
    std::vector<AcGePoint3d> pts;
    const double tol = pathTol(path);
    switch (mode) {
    case AcDb::kOsModeEnd:
        for (const Seg& s : path) {
            addUnique(pts, s.p0, tol);
            addUnique(pts, s.p1, tol);
        }
        break;
    case AcDb::kOsModeMid:
        for (const Seg& s : path)
            if (!s.isFullCircle()) addUnique(pts, s.eval(0.5), tol);
        break;
    case AcDb::kOsModeCen:
        for (const Seg& s : path)
            if (s.kind == Seg::kArc) addUnique(pts, s.center, tol);
        break;
    // Tries the points at 0, 90, 180 and 270 degrees in the plane of normal and keeps those within
    // the arc's sweep: a half circle from 0 to 180 degrees gives three.
    case AcDb::kOsModeQuad:
        for (const Seg& s : path) {
            if (s.kind != Seg::kArc) continue;
            for (int q = 0; q < 4; ++q) {
                const AcGePoint3d p = s.center + ecsDirection(q * kPi / 2.0, normal) * s.radius;
                const double t = s.arcT(p);
                if (t >= -1e-12 && t <= 1.0 + 1e-12) addUnique(pts, p, tol);
            }
        }
        break;
    // Answers a single point, without extension, so it lies on the path itself.
    case AcDb::kOsModeNear: {
        double best = -1.0;
        AcGePoint3d bestP;
        for (const Seg& s : path) {
            const AcGePoint3d p = s.eval(s.closestT(pickPoint, false));
            const double d = p.distanceTo(pickPoint);
            if (best < 0.0 || d < best) {
                best = d;
                bestP = p;
            }
        }
        if (best >= 0.0) pts.push_back(bestP);
        break;
    }
    // The foot is sought on the unbounded line or whole circle and kept only if it falls within
    // the segment. On a line from (0,0) to (10,0), lastPoint (4,5) gives (4,0), while (12,5) gives
    // t 1.2 and no point. Without extension the nearest end would be taken for a foot.
    case AcDb::kOsModePerp:
        for (const Seg& s : path) {
            Seg e = s;
            e.extendStart = e.extendEnd = true;
            const double t = e.closestT(lastPoint, true);
            if (t >= -1e-12 && t <= 1.0 + 1e-12) addUnique(pts, s.eval(std::clamp(t, 0.0, 1.0)), tol);
        }
        break;
    default:
        break;
    }
    for (const AcGePoint3d& p : pts) snapPoints.append(p);
}

void copyProperties(const AcDbEntity* from, AcDbEntity* to) {
    if (from == nullptr || to == nullptr) return;
    to->setPropertiesFrom(from, false);
}

// The new entities are handed over as raw pointers in entitySet, so the caller has to dispose of
// them or add them to a database. Segments of zero length are skipped.
void explodePath(const Path& path, const AcGeVector3d& normal, const AcDbEntity* from, AcDbVoidPtrArray& entitySet) {
    const AcGeVector3d n = unitNormal(normal);
    for (const Seg& s : path) {
        if (s.length() <= 0.0) continue;
        AcDbEntity* made = nullptr;
        if (s.kind == Seg::kLine) {
            made = new AcDbLine(s.p0, s.p1);
        } else {
            // An arc entity runs counter-clockwise about its normal: a clockwise segment is the
            // same arc seen from its own (turned) normal, from its end to its start.
            Seg a = s;
            if (a.normal.dotProduct(n) < 0.0) a.reverse();
            // The entity measures its angles from the x axis belonging to its normal, which need
            // not be the segment's own xAxis. The angles are therefore worked out again from the
            // end points, after a possible reverse, rather than taken from a0 and a1.
            const AcGeVector3d ax = ecsDirection(0.0, a.normal);
            const AcGeVector3d ay = a.normal.crossProduct(ax);
            auto angleOf = [&](const AcGePoint3d& p) {
                const AcGeVector3d v = p - a.center;
                return normalizeAngle(std::atan2(v.dotProduct(ay), v.dotProduct(ax)));
            };
            made = new AcDbArc(a.center, a.normal, a.radius, angleOf(a.p0), angleOf(a.p1));
        }
        copyProperties(from, made);
        entitySet.append(made);
    }
}

}  // namespace acdbents
