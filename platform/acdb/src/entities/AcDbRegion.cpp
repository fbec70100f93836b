// Filing order (DWG): entity fields, Point3d origin, Vector3d normal, Vector3d x axis, Int32
// loop count, per loop Int32 vertex count, per vertex Point2d and Double bulge.
// DXF: 100 "AcDbModelerGeometry", 70 1, groups 1 with the same data as text (AcDbRegion.h).
#include "AcDbRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <sstream>

#include "AcDbCurve.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "core/DwgCount.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"
#include "entities/detail/polygon_boolean.h"
#include "entities/detail/region_data.h"

using namespace acdbents;

// Ties the class to the DXF record name REGION for the run-time class system.
ACRX_DXF_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, 0, 0, 0, REGION, ObjectDBX Classes)

namespace {

// A loop from a closed world path in the region's plane: each segment's start and bulge.
RegionLoop loopFromPath(const Path& path, const RegionData& plane) {
    // One vertex is stored per segment start, and the last segment ends at the first vertex by
    // implication, so the path passed in must be closed. A segment of no length is dropped and
    // adds no vertex.
    RegionLoop loop;
    for (const Seg& s : path) {
        if (s.length() <= 0.0) continue;
        if (s.kind == Seg::kLine) {
            loop.pts.push_back(plane.toPlane(s.p0));
            loop.bulges.push_back(0.0);
            continue;
        }
        // Arcs go in pieces of at most half a turn (a whole circle needs two vertices).
        const double sweep = s.a1 - s.a0;
        // A bulge is the tangent of a quarter of the swept angle and grows without bound towards a
        // full turn, hence the split. A whole circle gives two pieces of bulge tan(45 degrees) =
        // 1; a sweep of 1.5 pi gives two pieces of 0.75 pi, bulge about 0.668. The 1e-9 keeps a
        // half circle with rounding noise in one piece.
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / kPi - 1e-9)));
        // A positive bulge turns counter-clockwise about the plane normal, so an arc whose own
        // normal points the other way gets a negative one.
        const double sign = s.normal.dotProduct(plane.normal) > 0.0 ? 1.0 : -1.0;
        for (int k = 0; k < pieces; ++k) {
            loop.pts.push_back(plane.toPlane(k == 0 ? s.p0 : s.eval(static_cast<double>(k) / pieces)));
            loop.bulges.push_back(std::tan(sweep / pieces / 4.0) * sign);
        }
    }
    return loop;
}

// A lone full circle passes, since it starts and ends at one point; an empty path does not count
// as closed.
bool isClosedPath(const Path& path, double tol) {
    return !path.empty() && path.front().p0.distanceTo(path.back().p1) <= tol;
}

// Joins open pieces end to end into closed paths (pieces are reversed where needed).
std::vector<Path> chainPieces(std::vector<Path> pieces, double tol) {
    std::vector<Path> loops;
    std::vector<bool> used(pieces.size(), false);
    for (std::size_t start = 0; start < pieces.size(); ++start) {
        if (used[start]) continue;
        used[start] = true;
        Path loop = pieces[start];
        // Remembers what this attempt took, so that a chain which comes to a dead end can hand its
        // pieces back.
        std::vector<std::size_t> taken = {start};
        bool closed = isClosedPath(loop, tol);
        while (!closed) {
            bool found = false;
            // The chain grows at its tail, and the first unused piece that fits is taken. Where
            // several pieces meet in one point, the input order decides.
            for (std::size_t j = 0; j < pieces.size() && !found; ++j) {
                if (used[j]) continue;
                Path piece = pieces[j];
                if (piece.front().p0.distanceTo(loop.back().p1) <= tol) {
                    found = true;
                } else if (piece.back().p1.distanceTo(loop.back().p1) <= tol) {
                    // Turning a piece round takes both steps: the order of its segments and the
                    // direction of each segment.
                    std::reverse(piece.begin(), piece.end());
                    for (Seg& s : piece) s.reverse();
                    found = true;
                }
                if (!found) continue;
                used[j] = true;
                taken.push_back(j);
                piece.front().p0 = loop.back().p1;   // meet exactly
                loop.insert(loop.end(), piece.begin(), piece.end());
            }
            // No unused piece touches the tail, so this chain cannot close.
            if (!found) break;
            closed = isClosedPath(loop, tol);
        }
        if (!closed) {
            // The start piece stays marked, so later chains pass over it.
            for (std::size_t j : taken) used[j] = j == start;   // the others may close another loop
            continue;
        }
        // The ends met only within tol; the last end is now set to the very first point.
        loop.back().p1 = loop.front().p0;
        loops.push_back(std::move(loop));
    }
    return loops;
}

// The data of a region of one closed planar loop, its loop counter-clockwise about its
// normal; false when the loop is not planar or encloses nothing.
bool regionDataOf(const Path& loop, RegionData& data) {
    // A zero normal means the loop spans no plane, for instance when its points lie on one line.
    const AcGeVector3d n = pathNormal(loop);
    if (n.isZeroLength()) return false;
    const double tol = pathTol(loop);
    const AcGePoint3d origin = loop.front().p0;
    for (const Seg& s : loop) {
        // The normal is a unit vector here, so these dot products are distances from the plane
        // through the first point, comparable with tol.
        if (std::abs((s.p0 - origin).dotProduct(n)) > tol || std::abs((s.p1 - origin).dotProduct(n)) > tol)
            return false;
        // Both ends of an arc can lie in the plane while its middle leaves it, so its own normal
        // has to be parallel too. Opposite directions pass, because loopFromPath settles the sign.
        if (s.kind == Seg::kArc && s.normal.crossProduct(n).length() > 1e-9) return false;
    }
    data = RegionData();
    // Vertices are held relative to the loop's first point. Origin, normal and x axis must be set
    // before loopFromPath runs, since it projects with them.
    data.origin = origin;
    data.normal = n;
    data.xAxis = ecsDirection(0.0, n);
    data.loops.push_back(loopFromPath(loop, data));
    const double area = data.signedArea();
    // A loop that folds back on itself, or is only a sliver within the tolerance, counts as
    // enclosing nothing.
    if (std::abs(area) <= tol * tol) return false;
    if (area < 0.0) {
        // Run the other way: new vertex k is old vertex n-1-k, new segment k old segment
        // n-2-k backwards (the closing one stays closing).
        RegionLoop& l = data.loops.front();
        const std::size_t count = l.pts.size();
        std::reverse(l.pts.begin(), l.pts.end());
        std::vector<double> bulges(count);
        // With four vertices the new bulges come from old indices 2, 1, 0, 3, each negated because
        // the arc is walked backwards. Using 2 * count keeps the unsigned subtraction from
        // wrapping: for the last k = 3 it gives 3, where count - 2 - k would be below zero.
        for (std::size_t k = 0; k < count; ++k) bulges[k] = -l.bulges[(2 * count - 2 - k) % count];
        l.bulges = std::move(bulges);
    }
    return true;
}

// Seventeen significant digits are enough for a double to come back unchanged from text, so DXF
// loses no precision.
std::string formatDouble(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

}  // namespace

namespace acdbents {

// Turns the stored plane vertices and bulges of loop i back into closed world segments. Area,
// length, extents and booleans all work on these rebuilt paths; i must be a valid index.
Path RegionData::loopPath(std::size_t i) const {
    const RegionLoop& loop = loops[i];
    std::vector<AcGePoint3d> pts;
    for (const AcGePoint2d& p : loop.pts) pts.push_back(toWorld(p));
    return polylinePath(pts, loop.bulges, true, normal);
}

// Strings the loops together without joining them: the end of one loop and the start of the next
// need not meet. It suits sums and extents, not a test for closure.
Path RegionData::path() const {
    Path all;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const Path p = loopPath(i);
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The sum depends on loop direction: an outer loop of area 100 running counter-clockwise about the
// normal and a hole of area 4 running clockwise give 96.
double RegionData::signedArea() const {
    double sum = 0.0;
    for (std::size_t i = 0; i < loops.size(); ++i) sum += pathArea(loopPath(i), normal);
    return sum;
}

}  // namespace acdbents

// The data object exists from construction on and is later replaced by value, so the methods use
// m_data without testing it for null.
AcDbRegion::AcDbRegion() : m_data(std::make_unique<RegionData>()) {}
// Defined here because destroying a unique_ptr needs the complete type of what it holds.
AcDbRegion::~AcDbRegion() = default;

// Makes one region per closed planar loop and appends it to the array, whose earlier entries stay.
// Closed curves come first, then loops chained from open pieces. Loops lying inside one another
// become separate regions, not holes. Nothing here keeps the new objects, so they are the caller's
// to add to a database or delete.
Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions) {
    std::vector<Path> closedLoops, pieces;
    // Runs parallel to closedLoops: owners[i] is the curve whose properties region i takes over.
    std::vector<const AcDbEntity*> owners;
    const AcDbEntity* first = nullptr;
    for (void* p : curveSegments) {
        const auto* curve = static_cast<const AcDbEntity*>(p);
        // Entities that are not curves, and curves without a path, are passed over without an
        // error.
        if (AcDbCurve::cast(curve) == nullptr) continue;
        Path path;
        if (!entityPath(curve, path)) continue;
        if (first == nullptr) first = curve;
        // The geometric test also catches a curve that does not call itself closed but whose ends
        // meet within tolerance.
        if (AcDbCurve::cast(curve)->isClosed() || isClosedPath(path, pathTol(path))) {
            closedLoops.push_back(std::move(path));
            owners.push_back(curve);
        } else {
            pieces.push_back(std::move(path));
        }
    }
    if (!pieces.empty()) {
        // The joining tolerance is taken from the open pieces together, so one value serves for
        // the whole chaining.
        Path all;
        for (const Path& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
        for (Path& loop : chainPieces(std::move(pieces), pathTol(all))) {
            closedLoops.push_back(std::move(loop));
            // A chained loop has several source curves, so it takes the properties of the first
            // usable curve in the input, which need not be part of that loop.
            owners.push_back(first);
        }
    }
    int made = 0;
    for (std::size_t i = 0; i < closedLoops.size(); ++i) {
        RegionData data;
        // Loops that are not planar or have no area are left out; the call fails only when no
        // region at all results.
        if (!regionDataOf(closedLoops[i], data)) continue;
        auto* region = new AcDbRegion();
        region->setPropertiesFrom(owners[i], false);
        *region->m_data = std::move(data);
        regions.append(region);
        ++made;
    }
    return made > 0 ? Acad::eOk : Acad::eInvalidInput;
}

// Combines the other region into this one and empties the other on success. The result consists of
// straight edges, since arcs are flattened before the polygon operation. Regions in different
// planes give eNotApplicable and keep their loops.
Acad::ErrorStatus AcDbRegion::booleanOper(AcDb::BoolOperType operation, AcDbRegion* pOther) {
    if (pOther == nullptr || pOther == this) return Acad::eInvalidInput;
    // The other region loses its loops below, so the caller must already have it open for write.
    if (!pOther->isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    RegionData& a = *m_data;
    RegionData& b = *pOther->m_data;
    pOther->assertWriteEnabled();
    // With an empty operand no geometry is needed: uniting into an empty region copies the other,
    // plane included; intersecting gives an empty region; subtracting an empty region changes
    // nothing. The other region is emptied in each case.
    if (b.loops.empty() || a.loops.empty()) {
        const bool keepOther = a.loops.empty() && operation == AcDb::kBoolUnite;
        const bool clearThis = operation == AcDb::kBoolIntersect || (a.loops.empty());
        if (keepOther) a = b;
        else if (clearThis) a.loops.clear();
        b.loops.clear();
        return Acad::eOk;
    }
    // The planes must be parallel and coincide within the summed tolerances; normals pointing in
    // opposite directions are accepted.
    if (a.normal.crossProduct(b.normal).length() > 1e-9 ||
        std::abs((b.origin - a.origin).dotProduct(a.normal)) > pathTol(a.path(), nullptr) + pathTol(b.path(), nullptr))
        return Acad::eNotApplicable;
    AcDbExtents ext;
    addToExtents(a.path(), ext);
    addToExtents(b.path(), ext);
    // The diagonal of the joint extents scales the tolerances below. For a diagonal of 100 they
    // are 1e-4 for flattening and 1e-7 for the polygon operation.
    const double size = ext.minPoint().distanceTo(ext.maxPoint());
    auto rings = [&](const RegionData& r) {
        Rings out;
        for (std::size_t i = 0; i < r.loops.size(); ++i) {
            Ring ring;
            // Both operands are projected into the plane of a, because b may have another origin
            // and x axis although it is coplanar.
            for (const Seg& s : flatten(r.loopPath(i), 1e-6 * size, 16)) ring.push_back(a.toPlane(s.p0));
            out.push_back(std::move(ring));
        }
        return out;
    };
    const BoolOp op = operation == AcDb::kBoolUnite       ? BoolOp::kUnion
                      : operation == AcDb::kBoolIntersect ? BoolOp::kIntersection
                                                          : BoolOp::kDifference;
    // Computed in full before the loops are cleared, as the rings are built from them. The floor
    // of 1e-12 keeps the tolerance above zero for tiny regions.
    const Rings result = polygonBoolean(rings(a), rings(b), op, std::max(1e-12, 1e-9 * size));
    a.loops.clear();
    for (const Ring& ring : result) {
        RegionLoop loop;
        loop.pts = ring;
        loop.bulges.assign(ring.size(), 0.0);
        a.loops.push_back(std::move(loop));
    }
    b.loops.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
    // The sign depends only on loop direction relative to the normal, so it is dropped after the
    // loops have been summed.
    area = std::abs(m_data->signedArea());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
    // The edges of holes count as well, since the path holds every loop.
    perimeter = pathLength(m_data->path());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
    normal = m_data->normal;
    return Acad::eOk;
}

bool AcDbRegion::isNull() const { return m_data->loops.empty(); }
int AcDbRegion::numLoops() const { return static_cast<int>(m_data->loops.size()); }

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    plane.set(m_data->origin, m_data->normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

// The new normal comes from the transformed axes and not from the old normal. Mirroring x turns
// axes (1,0,0), (0,1,0) into (-1,0,0), (0,1,0), whose cross product is (0,0,-1). The loops
// therefore keep their direction about the normal, and a mirrored bulge needs no change of sign.
Acad::ErrorStatus AcDbRegion::subTransformBy(const AcGeMatrix3d& xform) {
    RegionData& d = *m_data;
    AcGeVector3d x = d.xAxis, y = d.yAxis();
    x.transformBy(xform);
    y.transformBy(xform);
    const AcGeVector3d n = x.crossProduct(y);
    // The matrix squashes the plane to a line or point; returning before beginWrite leaves the
    // region untouched.
    if (n.isZeroLength()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    double scale = 1.0;
    bool mirrored = false;
    const bool similar = isSimilarity(xform, scale, mirrored);
    RegionData out;
    out.origin = xform * d.origin;
    out.normal = n.normal();
    out.xAxis = x.normal();
    for (std::size_t i = 0; i < d.loops.size(); ++i) {
        Path path = d.loopPath(i);
        transformPath(path, xform);   // a non-similar matrix flattens the arcs
        if (!similar) {
            // Flattening changes the number of vertices, so the loop is built anew from the path.
            RegionLoop loop = loopFromPath(path, out);
            out.loops.push_back(std::move(loop));
            continue;
        }
        RegionLoop loop;
        // Moving, turning, mirroring and uniform scaling keep the swept angle of an arc, so the
        // bulges carry over and only the vertices are projected anew.
        loop.bulges = d.loops[i].bulges;
        for (const AcGePoint2d& p : d.loops[i].pts) loop.pts.push_back(out.toPlane(xform * d.toWorld(p)));
        out.loops.push_back(std::move(loop));
    }
    *m_data = std::move(out);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::subExplode(AcDbVoidPtrArray& entitySet) const {
    if (isNull()) return Acad::eNotApplicable;
    explodePath(m_data->path(), m_data->normal, this, entitySet);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::subGetGeomExtents(AcDbExtents& extents) const { return pathExtents(this, extents); }

Acad::ErrorStatus AcDbRegion::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                               AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
    return intersectEntities(this, pEnt, intType, points);
}

Acad::ErrorStatus AcDbRegion::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    const RegionData& d = *m_data;
    pFiler->writePoint3d(d.origin);
    pFiler->writeVector3d(d.normal);
    pFiler->writeVector3d(d.xAxis);
    // The counts precede the data they describe; dwgInFields relies on exactly this order.
    pFiler->writeInt32(static_cast<Adesk::Int32>(d.loops.size()));
    for (const RegionLoop& loop : d.loops) {
        pFiler->writeInt32(static_cast<Adesk::Int32>(loop.pts.size()));
        for (std::size_t i = 0; i < loop.pts.size(); ++i) {
            pFiler->writePoint2d(loop.pts[i]);
            pFiler->writeDouble(loop.bulges[i]);
        }
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbRegion::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    // Everything is read into a local copy, so a failed read leaves the region's former loops and
    // plane in place.
    RegionData d;
    Adesk::Int32 loops = 0;
    pFiler->readPoint3d(&d.origin);
    pFiler->readVector3d(&d.normal);
    pFiler->readVector3d(&d.xAxis);
    if (acdbcore::readCount(pFiler, loops, kMaxPlausibleCount) != Acad::eOk) return pFiler->filerStatus();
    for (Adesk::Int32 i = 0; i < loops; ++i) {
        Adesk::Int32 n = 0;
        // The count is checked against a limit before it sizes the vectors below.
        if (acdbcore::readCount(pFiler, n, kMaxPlausibleCount) != Acad::eOk) return pFiler->filerStatus();
        RegionLoop loop;
        loop.pts.resize(static_cast<std::size_t>(n));
        loop.bulges.resize(static_cast<std::size_t>(n));
        for (Adesk::Int32 k = 0; k < n; ++k) {
            pFiler->readPoint2d(&loop.pts[static_cast<std::size_t>(k)]);
            pFiler->readDouble(&loop.bulges[static_cast<std::size_t>(k)]);
        }
        d.loops.push_back(std::move(loop));
    }
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    *m_data = std::move(d);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    const RegionData& d = *m_data;
    pFiler->writeSubclassMarker(L"AcDbModelerGeometry");
    pFiler->writeInt16(dxf(70), 1);
    // The widening goes character by character, which is enough for the plain ASCII text written
    // here.
    auto line = [&](const std::string& text) {
        const std::wstring wide(text.begin(), text.end());
        pFiler->writeString(dxf(1), wide.c_str());
    };
    line("ARCHREGION 1");
    line("PLANE " + formatDouble(d.origin.x) + " " + formatDouble(d.origin.y) + " " + formatDouble(d.origin.z) + " " +
         formatDouble(d.normal.x) + " " + formatDouble(d.normal.y) + " " + formatDouble(d.normal.z) + " " +
         formatDouble(d.xAxis.x) + " " + formatDouble(d.xAxis.y) + " " + formatDouble(d.xAxis.z));
    for (const RegionLoop& loop : d.loops) {
        // A unit square gives "LOOP 4" followed by four lines such as "V 1 0 0": x, y and bulge.
        line("LOOP " + std::to_string(loop.pts.size()));
        for (std::size_t i = 0; i < loop.pts.size(); ++i)
            line("V " + formatDouble(loop.pts[i].x) + " " + formatDouble(loop.pts[i].y) + " " +
                 formatDouble(loop.bulges[i]));
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbRegion::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    std::vector<std::string> lines;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        // Groups 1 and 3 carry the text. The other codes listed are accepted without being used;
        // for the rest the handler reports false to readGroups.
        if (rb.restype != 1 && rb.restype != 3) return rb.restype == 70 || rb.restype == 100 || rb.restype == 290 || rb.restype == 2;
        const std::wstring text = itemText(rb);
        // Group 3 continues the line before it, so its text is appended there; without a line
        // before it, it starts one.
        if (rb.restype == 3 && !lines.empty()) lines.back() += std::string(text.begin(), text.end());
        else lines.emplace_back(text.begin(), text.end());
        return true;
    });
    if (es != Acad::eOk) return es;
    RegionData d;
    bool ours = false;
    // Lines ahead of the ARCHREGION line have no effect, nor do V lines ahead of the first LOOP.
    for (const std::string& text : lines) {
        std::istringstream in(text);
        std::string word;
        in >> word;
        if (word == "ARCHREGION") {
            ours = true;
        } else if (ours && word == "PLANE") {
            in >> d.origin.x >> d.origin.y >> d.origin.z >> d.normal.x >> d.normal.y >> d.normal.z >> d.xAxis.x >>
                d.xAxis.y >> d.xAxis.z;
        } else if (ours && word == "LOOP") {
            // The number after LOOP is not read: the loop gets as many vertices as V lines follow.
            d.loops.emplace_back();
        } else if (ours && word == "V" && !d.loops.empty()) {
            AcGePoint2d p;
            double bulge = 0.0;
            in >> p.x >> p.y >> bulge;
            d.loops.back().pts.push_back(p);
            d.loops.back().bulges.push_back(bulge);
        }
    }
    // Solid-modeller data of other programs is not understood: the region stays empty.
    if (!ours) d = RegionData();
    *m_data = std::move(d);
    return Acad::eOk;
}
