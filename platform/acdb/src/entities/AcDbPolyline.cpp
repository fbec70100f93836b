// Filing order (DWG): entity fields, Int32 vertex count, per vertex Point2d, Double bulge,
// start width, end width; Boolean closed, Boolean plinegen, Double constant width, elevation,
// thickness, Vector3d normal.
// DXF: 100 "AcDbPolyline", 90, 70, 43 (when the widths are constant), 38, 39, per vertex 10,
// 40, 41, 42; 210. Every vertex carries its groups, as the host's entity lists have them.
#include "AcDbPolyline.h"

#include <algorithm>
#include <cmath>

#include "AcDb2dPolyline.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGePlane.h"
#include "core/DwgCount.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"
#include "entities/detail/ocs_plane.h"
#include "entities/detail/parts.h"

using namespace acdbents;

// Keeps a planar curve as a list of 2D vertices that share one normal and one elevation; world
// coordinates are worked out only on request. Vertex i carries the bulge and widths of the segment
// running from it to vertex i+1, and in a closed polyline the last vertex carries the segment back
// to the first. Segment queries classify the index with segType() first, then build a Seg from two
// neighbouring vertices; offsetting and splitting do their geometry on such segments at z = 0 and
// turn the results back into vertices. Edits call beginWrite() before touching the members, and
// the DWG and DXF readers collect into locals and assign the members at the end.
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, 0, 0, 0, LWPOLYLINE, ObjectDBX Classes)

namespace {

// Lifts a plane point to z = 0, without the elevation, so that the 3D Seg helpers can be used on
// plane coordinates.
AcGePoint3d flat(const AcGePoint2d& p) { return {p.x, p.y, 0.0}; }

// The sweep of an arc segment from a to b about centre c, in its running sense (ccw when
// counterClockwise), in (0, 2pi].
double sweepOf(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, bool counterClockwise) {
    const double aa = std::atan2(a.y - c.y, a.x - c.x), ab = std::atan2(b.y - c.y, b.x - c.x);
    // The difference can be negative when the arc crosses the atan2 cut. From 170 to -170 degrees
    // counterclockwise it is -340, which normalises to a sweep of 20.
    double d = counterClockwise ? ab - aa : aa - ab;
    d = normalizeAngle(d);
    // Coinciding end directions mean a full turn here, not an empty arc.
    return d == 0.0 ? kTwoPi : d;
}

// An offset segment in the polyline's own (2D, z = 0) coordinates, or false when the offset
// swallows an arc.
bool offsetSeg(const Seg& s, double d, Seg& out) {
    if (s.kind == Seg::kLine) {
        const AcGeVector3d dir = s.p1 - s.p0;
        if (dir.isZeroLength()) return false;
        // A positive distance moves to the right of the running direction: for a line along +x the
        // right vector is (0, -1), so d = 1 shifts it to y = -1.
        const AcGeVector3d right = AcGeVector3d(dir.y, -dir.x, 0.0).normal() * d;
        out = Seg::line(s.p0 + right, s.p1 + right);
        return true;
    }
    const bool ccw = s.normal.z > 0.0;
    // The right side of a counterclockwise arc is its outside, so the radius grows with d; a
    // clockwise arc has its right side towards the centre and shrinks. Both cases match the side
    // chosen for lines.
    const double r = s.radius + (ccw ? d : -d);
    // An arc of radius 2 moved inwards by 3 would get radius -1, so there is no offset arc. The
    // negated test also turns away a NaN radius.
    if (!(r > 0.0)) return false;
    out = s;
    out.radius = r;
    // Both ends slide along their own radii, so centre and sweep stay as they were and only the
    // radius changes.
    out.p0 = s.center + (s.p0 - s.center).normal() * r;
    out.p1 = s.center + (s.p1 - s.center).normal() * r;
    return true;
}

// The bulge is the tangent of a quarter of the sweep, negative for clockwise arcs: a half circle
// gives tan(45 degrees) = 1. It is computed from the current end points, so an arc whose ends were
// moved by a join gets the bulge of its new sweep.
double bulgeOf(const Seg& s) {
    if (s.kind == Seg::kLine) return 0.0;
    const bool ccw = s.normal.z > 0.0;
    const double sweep = sweepOf(s.p0, s.p1, s.center, ccw);
    return std::tan(sweep / 4.0) * (ccw ? 1.0 : -1.0);
}

}  // namespace

AcDbPolyline::AcDbPolyline() = default;
// Only reserves room; numVerts() is still 0 until vertices are added.
AcDbPolyline::AcDbPolyline(unsigned int num) { m_vertices.reserve(num); }
AcDbPolyline::~AcDbPolyline() = default;

unsigned int AcDbPolyline::numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
    if (!indexOk(index)) return Acad::eInvalidIndex;
    const AcGePoint2d& p = m_vertices[index].point;
    // The stored point is in plane coordinates; the elevation is its third coordinate and the
    // normal sets the axes, so both take part in the world position.
    point = ocsToWcs(AcGePoint3d(p.x, p.y, m_elevation), m_normal);
    return Acad::eOk;
}

// Returns the stored plane coordinates, with neither normal nor elevation applied.
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
    if (!indexOk(index)) return Acad::eInvalidIndex;
    point = m_vertices[index].point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
    // The index is checked before beginWrite(), so a bad index is refused without starting a
    // write.
    if (!indexOk(index)) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_vertices[index].point = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    if (!indexOk(index)) return Acad::eInvalidIndex;
    bulge = m_vertices[index].bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
    if (!indexOk(index)) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_vertices[index].bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
    if (!indexOk(index)) return Acad::eInvalidIndex;
    startWidth = m_vertices[index].startWidth;
    endWidth = m_vertices[index].endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
    if (!indexOk(index)) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // A negative width stands for "use the constant width". The value is copied at this moment, so
    // the vertex holds a plain number and no link to m_constantWidth.
    m_vertices[index].startWidth = startWidth < 0.0 ? m_constantWidth : startWidth;
    m_vertices[index].endWidth = endWidth < 0.0 ? m_constantWidth : endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
    // An index equal to the vertex count is allowed and appends; only larger ones are refused.
    if (index > m_vertices.size()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    Vertex v;
    v.point = point;
    v.bulge = bulge;
    v.startWidth = startWidth < 0.0 ? m_constantWidth : startWidth;
    v.endWidth = endWidth < 0.0 ? m_constantWidth : endWidth;
    // Inserting splits the segment that ran from vertex index-1. That vertex keeps its bulge and
    // widths, which now apply to the shorter run up to the new point.
    m_vertices.insert(m_vertices.begin() + index, v);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
    if (!indexOk(index)) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The vertex takes its own bulge and widths with it; the one before it keeps its values for
    // the segment that now reaches the next remaining vertex.
    m_vertices.erase(m_vertices.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::reset(Adesk::Boolean reuse, unsigned int numVerts) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Without reuse the list is emptied whatever numVerts says. With reuse it is only ever cut
    // down: a numVerts at or above the present count changes nothing and adds no vertices.
    if (!reuse) m_vertices.clear();
    else if (numVerts < m_vertices.size()) m_vertices.resize(numVerts);
    return Acad::eOk;
}

// The segment getters rely on this classification before they index the vertex list, so the order
// of the tests matters: range first, then the single vertex, then the open end, then the geometry.
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
    const std::size_t n = m_vertices.size();
    if (index >= n) return kEmpty;
    if (n == 1) return kPoint;
    // The last vertex of an open polyline starts no segment, whatever bulge it holds.
    if (index == n - 1 && !m_closed) return kEmpty;
    const Vertex& a = m_vertices[index];
    // The modulo leads the closing segment back to vertex 0; with 4 vertices, index 3 pairs vertex
    // 3 with vertex 0.
    const Vertex& b = m_vertices[(index + 1) % n];
    // Tested before the bulge, so two equal points count as coincident even when a bulge is set,
    // and no arc is built on a zero chord.
    if (a.point.isEqualTo(b.point)) return kCoincident;
    return a.bulge != 0.0 ? kArc : kLine;
}

Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int index, AcGeLineSeg2d& ln) const {
    const SegType type = segType(index);
    // Coincident points still give a line, of zero length. An arc reports eNotApplicable, while a
    // lone point or a missing segment reports eInvalidIndex.
    if (type != kLine && type != kCoincident) return type == kArc ? Acad::eNotApplicable : Acad::eInvalidIndex;
    ln.set(m_vertices[index].point, m_vertices[(index + 1) % m_vertices.size()].point);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const {
    const SegType type = segType(index);
    if (type != kLine && type != kCoincident) return type == kArc ? Acad::eNotApplicable : Acad::eInvalidIndex;
    AcGePoint3d a, b;
    // The returned status needs no check here: segType() has already shown that both indices are
    // in range.
    getPointAt(index, a);
    getPointAt(static_cast<unsigned int>((index + 1) % m_vertices.size()), b);
    ln.set(a, b);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int index, AcGeCircArc2d& arc) const {
    // Only a missing segment is an index error; a line, a coincident pair or a lone point is a
    // valid index of the wrong kind.
    if (segType(index) != kArc) return segType(index) == kEmpty ? Acad::eInvalidIndex : Acad::eNotApplicable;
    const Vertex& a = m_vertices[index];
    const Vertex& b = m_vertices[(index + 1) % m_vertices.size()];
    const Seg s = Seg::bulged(flat(a.point), flat(b.point), a.bulge, AcGeVector3d::kZAxis);
    const AcGePoint2d c(s.center.x, s.center.y);
    const double as = std::atan2(a.point.y - c.y, a.point.x - c.x);
    const double ae = std::atan2(b.point.y - c.y, b.point.x - c.x);
    if (a.bulge > 0.0) {
        const double start = normalizeAngle(as);
        double end = normalizeAngle(ae);
        // The end angle has to lie above the start. An arc from 270 to 90 degrees is stored as 270
        // to 450, which keeps its sweep at 180.
        if (end <= start) end += kTwoPi;
        arc.set(c, s.radius, start, end, AcGeVector2d::kXAxis, false);
    } else {
        // Clockwise: angles measured clockwise from the x axis.
        const double start = normalizeAngle(-as);
        double end = normalizeAngle(-ae);
        if (end <= start) end += kTwoPi;
        arc.set(c, s.radius, start, end, AcGeVector2d::kXAxis, true);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const {
    if (segType(index) != kArc) return segType(index) == kEmpty ? Acad::eInvalidIndex : Acad::eNotApplicable;
    AcGePoint3d a, b;
    getPointAt(index, a);
    getPointAt(static_cast<unsigned int>((index + 1) % m_vertices.size()), b);
    // Built from world points and the polyline's own normal, so the centre, normal and angles are
    // already in world space and go into the arc unchanged.
    const Seg s = Seg::bulged(a, b, m_vertices[index].bulge, m_normal);
    arc.set(s.center, s.normal, s.xAxis, s.radius, s.a0, s.a1);
    return Acad::eOk;
}

// Works in plane coordinates. param is written only on success and counts along the whole
// polyline: halfway along segment 2 gives 2.5, the same numbering getSplitCurves() takes.
Adesk::Boolean AcDbPolyline::onSegAt(unsigned int index, const AcGePoint2d& pt2d, double& param) const {
    const SegType type = segType(index);
    if (type != kLine && type != kArc) return Adesk::kFalse;
    const Vertex& a = m_vertices[index];
    const Vertex& b = m_vertices[(index + 1) % m_vertices.size()];
    const Seg s = Seg::bulged(flat(a.point), flat(b.point), a.bulge, AcGeVector3d::kZAxis);
    const AcGePoint3d p = flat(pt2d);
    const double t = s.closestT(p, false);
    // The nearest point on the segment decides: the tolerance is derived from this segment by
    // pathTol(), not a fixed distance.
    if (s.eval(t).distanceTo(p) > pathTol({s})) return Adesk::kFalse;
    param = index + t;
    return Adesk::kTrue;
}

Adesk::Boolean AcDbPolyline::isOnlyLines() const {
    // An empty polyline counts as lines only.
    return std::none_of(m_vertices.begin(), m_vertices.end(), [](const Vertex& v) { return v.bulge != 0.0; });
}

void AcDbPolyline::setClosed(Adesk::Boolean closed) {
    // There is no status to return, so when the write is refused the flag simply stays as it was.
    // The other void setters behave alike.
    if (beginWrite(this) != Acad::eOk) return;
    m_closed = closed;
}

Adesk::Boolean AcDbPolyline::isClosed() const { return m_closed; }
Adesk::Boolean AcDbPolyline::hasPlinegen() const { return m_plinegen; }

void AcDbPolyline::setPlinegen(Adesk::Boolean plinegen) {
    if (beginWrite(this) != Acad::eOk) return;
    m_plinegen = plinegen;
}

// Answers from the vertices, not from the stored constant width, which counts only while there are
// no vertices. The comparison is exact, and on eNotApplicable width is left untouched.
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
    if (m_vertices.empty()) {
        width = m_constantWidth;
        return Acad::eOk;
    }
    const double w = m_vertices.front().startWidth;
    for (const Vertex& v : m_vertices)
        if (v.startWidth != w || v.endWidth != w) return Acad::eNotApplicable;
    width = w;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
    if (width < 0.0) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_constantWidth = width;
    // The vertices are overwritten along with the stored value, since getConstantWidth() reads
    // them; any individual tapers are lost.
    for (Vertex& v : m_vertices) v.startWidth = v.endWidth = width;
    return Acad::eOk;
}

double AcDbPolyline::elevation() const { return m_elevation; }

void AcDbPolyline::setElevation(double elevation) {
    if (beginWrite(this) != Acad::eOk) return;
    m_elevation = elevation;
}

double AcDbPolyline::thickness() const { return m_thickness; }

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
    return setField(this, m_thickness, thickness);
}

AcGeVector3d AcDbPolyline::normal() const { return m_normal; }

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
    // A zero vector has no direction to normalise, so it is refused before the field is touched.
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    // The plane coordinates of the vertices are kept, so a new normal moves the polyline in world
    // space.
    return setField(this, m_normal, unitNormal(normal));
}

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // The plane passes through the image of the local origin at this elevation, not through the
    // first vertex, so it is defined for an empty polyline too.
    plane.set(ocsToWcs(AcGePoint3d(0.0, 0.0, m_elevation), m_normal), m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbPolyline::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

// Without transferId, out is a filled copy handed back through pPline and this polyline is
// unchanged. With transferId, out takes over this polyline's place in the database, so this
// polyline must be in a database and open for write.
Acad::ErrorStatus AcDbPolyline::convertTo(AcDb2dPolyline*& pPline, Adesk::Boolean transferId) const {
    if (transferId && (database() == nullptr || !isWriteEnabled())) return Acad::eNotOpenForWrite;
    if (pPline != nullptr && !pPline->objectId().isNull()) return Acad::eAlreadyInDb;
    // Remembers who created the target: on failure only an object made here may be deleted, never
    // the caller's.
    const bool made = pPline == nullptr;
    AcDb2dPolyline* out = made ? new AcDb2dPolyline() : pPline;
    out->setPropertiesFrom(this, false);
    out->setPolyType(AcDb::k2dSimplePoly);
    out->setNormal(m_normal);
    out->setElevation(m_elevation);
    out->setThickness(m_thickness);
    if (m_closed) out->makeClosed();
    else out->makeOpen();
    if (m_plinegen) out->setLinetypeGenerationOn();
    double width = 0.0;
    // Default widths are set only when one width fits all vertices; otherwise the widths live on
    // the individual vertices alone.
    if (getConstantWidth(width) == Acad::eOk) {
        out->setDefaultStartWidth(width);
        out->setDefaultEndWidth(width);
    }
    for (const Vertex& v : m_vertices) {
        auto* vertex = new AcDb2dVertex(AcGePoint3d(v.point.x, v.point.y, m_elevation), v.bulge, v.startWidth,
                                        v.endWidth);
        // A vertex that could not be appended has no owner yet and is freed here.
        if (out->appendVertex(vertex) != Acad::eOk) delete vertex;
    }
    if (!transferId) {
        pPline = out;
        return Acad::eOk;
    }
    // The 2D polyline takes this polyline's place; this one leaves the database.
    const Acad::ErrorStatus es = const_cast<AcDbPolyline*>(this)->handOverTo(out, Adesk::kTrue, Adesk::kTrue);
    if (es != Acad::eObjectToBeDeleted && es != Acad::eOk) {
        if (made) delete out;
        if (made) pPline = nullptr;
        return es;
    }
    pPline = out;
    // This object cannot delete itself here; the status tells the caller to do so.
    return Acad::eObjectToBeDeleted;
}

// Needs a target outside the database and a source of the simple kind. All the checks come before
// the first member is changed, so a refused call leaves this polyline as it was.
Acad::ErrorStatus AcDbPolyline::convertFrom(AcDbEntity*& pPline, Adesk::Boolean transferId) {
    AcDb2dPolyline* src = AcDb2dPolyline::cast(pPline);
    if (src == nullptr) return Acad::eInvalidInput;
    if (src->polyType() != AcDb::k2dSimplePoly) return Acad::eNotApplicable;
    if (!objectId().isNull()) return Acad::eAlreadyInDb;
    if (transferId && (src->database() == nullptr || !src->isWriteEnabled())) return Acad::eNotOpenForWrite;
    std::vector<Vertex> vertices;
    src->parts().forEachRead([&](const AcDbEntity* part) {
        const AcDb2dVertex* v = AcDb2dVertex::cast(part);
        if (v == nullptr) return;
        Vertex out;
        // Only x and y are taken; the height comes from the source's elevation below.
        out.point.set(v->position().x, v->position().y);
        out.bulge = v->bulge();
        out.startWidth = v->startWidth();
        out.endWidth = v->endWidth();
        vertices.push_back(out);
    });
    m_vertices = std::move(vertices);
    m_closed = src->isClosed();
    m_plinegen = src->isLinetypeGenerationOn();
    m_elevation = src->elevation();
    m_thickness = src->thickness();
    m_normal = src->normal();
    // There is one field for two defaults, so it is filled only when they agree; otherwise it is 0
    // and the widths read from the vertices still hold.
    m_constantWidth = src->defaultStartWidth() == src->defaultEndWidth() ? src->defaultStartWidth() : 0.0;
    setPropertiesFrom(src, false);
    if (!transferId) return Acad::eOk;
    // The vertices leave with the 2D polyline; this polyline takes its place.
    src->parts().eraseAll(true);
    const Acad::ErrorStatus es = src->handOverTo(this, Adesk::kTrue, Adesk::kTrue);
    if (es != Acad::eObjectToBeDeleted && es != Acad::eOk) {
        src->parts().eraseAll(false);
        return es;
    }
    // After the hand-over the source is out of the database and owned here. pPline pointed at it,
    // so it is redirected to this polyline.
    delete src;
    pPline = this;
    return Acad::eOk;
}

// Moves each segment sideways on its own, then closes or trims the corners, then writes the result
// as one new polyline owned by the caller. One arc that cannot be offset fails the whole call,
// before anything is allocated.
Acad::ErrorStatus AcDbPolyline::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
    const std::size_t n = m_vertices.size();
    if (n < 2) return Acad::eDegenerateGeometry;
    // Work in the polyline's own coordinates (z = 0).
    Path segs;
    // An open polyline of n vertices has n - 1 segments; closing it adds the one back to the
    // start.
    const std::size_t count = m_closed ? n : n - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = m_vertices[i];
        const Vertex& b = m_vertices[(i + 1) % n];
        // A zero-length segment has no direction to offset along and would make offsetSeg() fail,
        // so it is dropped here.
        if (a.point.isEqualTo(b.point)) continue;
        segs.push_back(Seg::bulged(flat(a.point), flat(b.point), a.bulge, AcGeVector3d::kZAxis));
    }
    if (segs.empty()) return Acad::eDegenerateGeometry;
    Path off;
    for (const Seg& s : segs) {
        Seg o;
        if (!offsetSeg(s, offsetDist, o)) return Acad::eInvalidInput;
        // One offset segment is added per source segment, so off[i] and segs[i] stay paired; the
        // corner lookup below depends on it.
        off.push_back(o);
    }
    // Join neighbours where their extensions meet (nearest to the original corner).
    const double tol = pathTol(off);
    const std::size_t joins = m_closed ? off.size() : off.size() - 1;
    for (std::size_t i = 0; i < joins; ++i) {
        Seg& a = off[i];
        Seg& b = off[(i + 1) % off.size()];
        // Ends that still touch, as after a tangent join, are made exactly equal and need no
        // intersection.
        if (a.p1.distanceTo(b.p0) <= tol) {
            b.p0 = a.p1;
            continue;
        }
        Seg ea = a, eb = b;
        // The extension is set on copies, so the intersection may lie beyond either end while the
        // real segments keep their own limits.
        ea.extendStart = ea.extendEnd = eb.extendStart = eb.extendEnd = true;
        std::vector<AcGePoint3d> pts;
        segmentIntersections(ea, eb, tol, pts);
        const AcGePoint3d corner = segs[i].p1;
        if (pts.empty()) continue;   // no meeting point: a straight step joins them
        const AcGePoint3d* best = &pts.front();
        // A line and an arc can meet twice; the point nearest the original corner belongs to this
        // join. Offsetting the counterclockwise square (0,0), (10,0), (10,10), (0,10) by 1 puts
        // its first two sides on y = -1 and x = 11, which meet at (11, -1).
        for (const AcGePoint3d& p : pts)
            if (p.distanceTo(corner) < best->distanceTo(corner)) best = &p;
        a.p1 = *best;
        b.p0 = *best;
    }
    auto* pl = new AcDbPolyline(static_cast<unsigned int>(off.size() + 1));
    pl->setPropertiesFrom(this, false);
    pl->m_normal = m_normal;
    pl->m_elevation = m_elevation;
    pl->m_thickness = m_thickness;
    pl->m_closed = m_closed;
    pl->m_plinegen = m_plinegen;
    for (std::size_t i = 0; i < off.size(); ++i) {
        const Seg& s = off[i];
        Vertex v;
        v.point.set(s.p0.x, s.p0.y);
        // Taken after the joins, because trimming or extending an arc changes its sweep.
        v.bulge = bulgeOf(s);
        pl->m_vertices.push_back(v);
        const Seg& next = off[(i + 1) % off.size()];
        const bool lastOpen = !m_closed && i + 1 == off.size();
        // Where no meeting point was found, the end of this segment becomes a vertex of its own,
        // and the straight run from it to the next start fills the gap.
        if (!lastOpen && s.p1.distanceTo(next.p0) > tol) {
            Vertex step;
            step.point.set(s.p1.x, s.p1.y);
            pl->m_vertices.push_back(step);
        }
    }
    // An open result needs its final end point as an extra vertex; in a closed one the first
    // vertex already serves as the end.
    if (!m_closed) {
        Vertex last;
        last.point.set(off.back().p1.x, off.back().p1.y);
        pl->m_vertices.push_back(last);
    }
    offsetCurves.append(pl);
    return Acad::eOk;
}

// Parameters count vertices: 1.5 is halfway along the segment from vertex 1. Values outside the
// curve are dropped without an error, and the new pieces are appended in order along the curve for
// the caller to own.
Acad::ErrorStatus AcDbPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
    const std::size_t n = m_vertices.size();
    if (n < 2) return Acad::eDegenerateGeometry;
    const double endParam = static_cast<double>(m_closed ? n : n - 1);
    std::vector<double> cuts;
    for (double p : params)
        if (p >= 0.0 && p <= endParam) cuts.push_back(p);
    std::sort(cuts.begin(), cuts.end());
    // Equal parameters would enclose an empty piece. Sorting first puts them side by side, as
    // std::unique needs.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    if (!m_closed || cuts.empty()) {
        // An open curve, or a closed one without cuts, is cut from 0 to the end, so both ends are
        // added unless they are already there.
        if (cuts.empty() || cuts.front() > 0.0) cuts.insert(cuts.begin(), 0.0);
        if (cuts.back() < endParam) cuts.push_back(endParam);
    } else {
        // With 4 vertices and cuts 1 and 3 the list becomes 1, 3, 5: one piece from 1 to 3 and one
        // from 3 across the start to 5, which is vertex 1 again.
        cuts.push_back(cuts.front() + endParam);   // the last piece runs round to the first cut
    }
    auto vertexAt = [&](double param) -> Vertex {
        double whole = std::floor(param);
        double t = param - whole;
        // Parameters past the end of a closed curve wrap round: with 4 vertices, 4.5 is halfway
        // along segment 0.
        std::size_t i = static_cast<std::size_t>(whole) % n;
        const Vertex& a = m_vertices[i];
        const Vertex& b = m_vertices[(i + 1) % n];
        Vertex v = a;
        // At a whole parameter the stored point is used as it is. This also covers the end of an
        // open polyline, where the wrapped neighbour b is not a real continuation.
        if (t > 0.0) {
            const Seg s = Seg::bulged(flat(a.point), flat(b.point), a.bulge, AcGeVector3d::kZAxis);
            const AcGePoint3d p = s.eval(t);
            v.point.set(p.x, p.y);
            v.startWidth = a.startWidth + (a.endWidth - a.startWidth) * t;
        }
        return v;
    };
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double p0 = cuts[k], p1 = cuts[k + 1];
        // A closed curve cut at both 0 and its end gives 0, n, n; the empty last pair is skipped
        // here.
        if (p1 - p0 <= 0.0) continue;
        auto* pl = new AcDbPolyline();
        pl->setPropertiesFrom(this, false);
        pl->m_normal = m_normal;
        pl->m_elevation = m_elevation;
        pl->m_thickness = m_thickness;
        // Vertices at p0, every whole parameter inside, and p1; each segment keeps the part of
        // its arc it covers (bulge of the part's sweep).
        std::vector<double> stations = {p0};
        // Starts at the first whole number above p0, so a p0 that is already whole is not entered
        // twice. From 0.5 to 2.5 the stations are 0.5, 1, 2 and 2.5.
        for (double w = std::floor(p0) + 1.0; w < p1; w += 1.0) stations.push_back(w);
        stations.push_back(p1);
        for (std::size_t j = 0; j < stations.size(); ++j) {
            Vertex v = vertexAt(stations[j]);
            if (j + 1 < stations.size()) {
                const double whole = std::floor(stations[j]);
                const std::size_t i = static_cast<std::size_t>(whole) % n;
                const double portion = stations[j + 1] - stations[j];
                // Bulges do not scale with length, but angles do, so the bulge is turned into its
                // sweep, cut to the portion and turned back. Half of a half circle: bulge 1 is 180
                // degrees, the part is 90, and its bulge is tan(22.5 degrees), about 0.414.
                const double full = 4.0 * std::atan(m_vertices[i].bulge);
                v.bulge = std::tan(full * portion / 4.0);
            } else {
                // The last vertex of a piece starts no segment, so the bulge copied from the
                // source vertex is cleared.
                v.bulge = 0.0;
            }
            pl->m_vertices.push_back(v);
        }
        curveSegments.append(pl);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::reverseCurve() {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    const std::size_t n = m_vertices.size();
    if (n < 2) return Acad::eOk;
    // Built in a second list because each new vertex mixes the point of one old vertex with the
    // segment data of another.
    std::vector<Vertex> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        out[k].point = m_vertices[n - 1 - k].point;
        // New segment k is old segment n-2-k run backwards (the closing one stays closing).
        const std::size_t seg = k + 1 < n ? n - 2 - k : n - 1;
        // Running an arc backwards turns its sense, so the bulge changes sign, and the two widths
        // below trade places.
        out[k].bulge = -m_vertices[seg].bulge;
        out[k].startWidth = m_vertices[seg].endWidth;
        out[k].endWidth = m_vertices[seg].startWidth;
    }
    if (!m_closed) out[n - 1].bulge = 0.0;
    m_vertices = std::move(out);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    bool mirrored = false;
    // An uneven scale would turn the arcs into ellipses, which a bulge cannot express. The test
    // comes before beginWrite(), so a refused transform leaves everything as it was.
    if (!isSimilarity(xform, scale, mirrored)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Set up from the old normal and elevation, so those members are replaced only after all
    // vertices have been mapped.
    const OcsPlaneImage image(xform, m_normal, m_elevation);
    for (Vertex& v : m_vertices) {
        const AcGePoint3d o = image.map(v.point.x, v.point.y);
        v.point.set(o.x, o.y);
        v.startWidth *= scale;
        v.endWidth *= scale;
        // A bulge describes an angle, so scaling leaves it alone, but a mirror image reverses the
        // running sense of each arc.
        if (mirrored) v.bulge = -v.bulge;
    }
    m_elevation = image.elevation();
    m_normal = image.normal();
    m_constantWidth *= scale;
    m_thickness *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
    Path path;
    // The segments come from the shared path builder; if it cannot make a path, nothing is added
    // to entitySet.
    if (!entityPath(this, path)) return Acad::eInvalidInput;
    explodePath(path, m_normal, this, entitySet);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    for (unsigned int i = 0; i < numVerts(); ++i) {
        AcGePoint3d p;
        getPointAt(i, p);
        // Grip i is vertex i. subMoveGripPointsAt() uses its indices directly as vertex indices,
        // so this order must be kept.
        gripPoints.append(p);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The offset arrives in world coordinates and is turned into the polyline's plane. Its part
    // along the normal is dropped, so the vertices stay in the plane and the elevation does not
    // change.
    const AcGeVector3d d = wcsToOcs(offset, m_normal);
    for (int index : indices) {
        // Indices out of range are passed over, and the remaining ones still move.
        if (index < 0 || index >= static_cast<int>(m_vertices.size())) continue;
        m_vertices[static_cast<std::size_t>(index)].point += AcGeVector2d(d.x, d.y);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    AcDbIntArray modes, ids;
    // Stretch points are the grip points, so the index meaning is shared and moving them can use
    // the grip code as well.
    return subGetGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDbPolyline::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

// dwgInFields() reads the same values in the same order with nothing to mark them, so the two must
// be changed together.
Acad::ErrorStatus AcDbPolyline::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_vertices.size()));
    for (const Vertex& v : m_vertices) {
        pFiler->writePoint2d(v.point);
        pFiler->writeDouble(v.bulge);
        pFiler->writeDouble(v.startWidth);
        pFiler->writeDouble(v.endWidth);
    }
    pFiler->writeBoolean(m_closed);
    pFiler->writeBoolean(m_plinegen);
    pFiler->writeDouble(m_constantWidth);
    pFiler->writeDouble(m_elevation);
    pFiler->writeDouble(m_thickness);
    pFiler->writeVector3d(m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int32 n = 0;
    // The count sizes the vector below, so it is read with an upper limit before any memory is
    // taken.
    if (acdbcore::readCount(pFiler, n, kMaxPlausibleCount) != Acad::eOk) return pFiler->filerStatus();
    std::vector<Vertex> vertices(static_cast<std::size_t>(n));
    for (Vertex& v : vertices) {
        pFiler->readPoint2d(&v.point);
        pFiler->readDouble(&v.bulge);
        pFiler->readDouble(&v.startWidth);
        pFiler->readDouble(&v.endWidth);
    }
    bool closed = false, plinegen = false;
    double width = 0.0, elevation = 0.0, thickness = 0.0;
    AcGeVector3d normal;
    pFiler->readBoolean(&closed);
    pFiler->readBoolean(&plinegen);
    pFiler->readDouble(&width);
    pFiler->readDouble(&elevation);
    pFiler->readDouble(&thickness);
    // The members are assigned only after this last read succeeds; an error here leaves the
    // polyline's own fields as they were.
    if (pFiler->readVector3d(&normal) != Acad::eOk) return pFiler->filerStatus();
    m_vertices = std::move(vertices);
    m_closed = closed;
    m_plinegen = plinegen;
    m_constantWidth = width;
    m_elevation = elevation;
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbPolyline");
    pFiler->writeInt32(dxf(90), static_cast<Adesk::Int32>(m_vertices.size()));
    // Bit 1 is closed and bit 128 is plinegen, so both together give 129; dxfInFields() tests the
    // same bits.
    pFiler->writeInt16(dxf(70), static_cast<Adesk::Int16>((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)));
    double width = 0.0;
    const bool constant = getConstantWidth(width) == Acad::eOk;
    // Group 43 appears only when one width fits all vertices. The per-vertex widths are written
    // either way.
    if (constant) pFiler->writeDouble(dxf(43), width);
    pFiler->writeDouble(dxf(38), m_elevation);
    pFiler->writeDouble(dxf(39), m_thickness);
    for (const Vertex& v : m_vertices) {
        pFiler->writePoint2d(dxf(10), v.point);
        pFiler->writeDouble(dxf(40), v.startWidth);
        pFiler->writeDouble(dxf(41), v.endWidth);
        pFiler->writeDouble(dxf(42), v.bulge);
    }
    pFiler->writeVector3d(dxf(210), m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(pFiler); es != Acad::eOk) return es;
    std::vector<Vertex> vertices;
    std::vector<bool> widthsGiven;
    // The flags, elevation, thickness and normal start from the present values, so a group that is
    // absent keeps the old setting. The vertex list, in contrast, is always replaced.
    Adesk::Int16 flags = static_cast<Adesk::Int16>((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0));
    // -1 marks that no group 43 was seen, since 0 is a valid width.
    double constant = -1.0, elevation = m_elevation, thickness = m_thickness;
    AcGeVector3d normal = m_normal;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        // Group 10 opens a new vertex, and the 40, 41 and 42 groups after it belong to that vertex
        // until the next 10. Any that come before the first 10 have no vertex and are skipped.
        case 10: {
            Vertex v;
            v.point.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            vertices.push_back(v);
            widthsGiven.push_back(false);
            return true;
        }
        case 40:
            if (vertices.empty()) return true;
            vertices.back().startWidth = rb.resval.rreal;
            // Either width group marks the vertex as having its own widths, which keeps the
            // constant width from overwriting them.
            widthsGiven.back() = true;
            return true;
        case 41:
            if (vertices.empty()) return true;
            vertices.back().endWidth = rb.resval.rreal;
            widthsGiven.back() = true;
            return true;
        case 42:
            if (!vertices.empty()) vertices.back().bulge = rb.resval.rreal;
            return true;
        case 43: constant = rb.resval.rreal; return true;
        case 38: elevation = rb.resval.rreal; return true;
        case 39: thickness = rb.resval.rreal; return true;
        case 70: flags = rb.resval.rint; return true;
        // The count is accepted but not used; the vertices are counted by their group 10 entries.
        case 90: case 91: return true;
        case 210: normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    // Applied after the whole list is read, so it makes no difference whether group 43 comes
    // before or after the vertices.
    if (constant >= 0.0) {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (!widthsGiven[i]) vertices[i].startWidth = vertices[i].endWidth = constant;
    }
    m_vertices = std::move(vertices);
    m_closed = (flags & 1) != 0;
    m_plinegen = (flags & 128) != 0;
    m_constantWidth = constant >= 0.0 ? constant : 0.0;
    m_elevation = elevation;
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}
