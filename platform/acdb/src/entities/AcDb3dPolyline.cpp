// Filing order (DWG): entity fields, Int16 type, Boolean closed, then the parts
// (entities/detail/parts.h). DXF: 100 "AcDb3dPolyline", 66 1, 10 (0, 0, 0), 70, 75 (when not
// simple), 210 (0, 0, 1).
#include "AcDb3dPolyline.h"

#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"
#include "entities/detail/parts.h"

using namespace acdbents;

ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, ObjectDBX Classes)

namespace {

// Bits of group 70; the 8 marks a POLYLINE as three-dimensional.
enum PolylineFlag : Adesk::Int16 { kClosed = 1, kSplineFit = 4, k3dPolyline = 8 };
constexpr Adesk::Int16 kQuadSpline = 5, kCubicSpline = 6;

// Copies the vertex positions in the order of the parts, leaving out parts of other classes. The
// plane test and the grip points both build on this order.
std::vector<AcGePoint3d> positions(const PartList& parts) {
    std::vector<AcGePoint3d> pts;
    parts.forEachRead([&](const AcDbEntity* part) {
        if (const auto* v = AcDb3dPolylineVertex::cast(part)) pts.push_back(v->position());
    });
    return pts;
}

}  // namespace

AcDb3dPolyline::AcDb3dPolyline() : m_parts(std::make_unique<PartList>()) {}

// The points become vertices as they are given, whatever the type; no spline points are computed.
AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, Adesk::Boolean closed)
    : m_type(type), m_closed(closed), m_parts(std::make_unique<PartList>()) {
    for (const AcGePoint3d& p : vertices) {
        AcDbObjectId id;
        m_parts->append(this, new AcDb3dPolylineVertex(p), id, false);
    }
}

// Stands here because destroying the unique_ptr needs the complete PartList type.
AcDb3dPolyline::~AcDb3dPolyline() = default;

AcDb::Poly3dType AcDb3dPolyline::polyType() const { return m_type; }

Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) {
    return setField(this, m_type, type);
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
    return setField(this, m_closed, true);
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
    return setField(this, m_closed, false);
}

Adesk::Boolean AcDb3dPolyline::isClosed() const { return m_closed; }

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* pNewVertex) {
    AcDbObjectId id;
    return appendVertex(id, pNewVertex);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& objId, AcDb3dPolylineVertex* pNewVertex) {
    return m_parts->append(this, pNewVertex, objId, false);
}

// The caller must delete the iterator.
AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const { return new AcDbObjectIterator(m_parts->entries()); }

Acad::ErrorStatus AcDb3dPolyline::openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode) {
    pEndSequence = nullptr;
    if (m_parts->seqend.isNull()) return Acad::eNullObjectId;
    return acdbOpenObject(pEndSequence, m_parts->seqend, mode);
}

Adesk::Boolean AcDb3dPolyline::isPlanar() const {
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    // The status can be ignored because getPlane sets the planarity on every path. A linear
    // polyline counts as planar here.
    getPlane(plane, planarity);
    return planarity != AcDb::kNonPlanar;
}

Acad::ErrorStatus AcDb3dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    const std::vector<AcGePoint3d> pts = positions(*m_parts);
    // Set before the first return, so an empty or a non-planar polyline is reported as kNonPlanar
    // along with its error status.
    planarity = AcDb::kNonPlanar;
    if (pts.empty()) return Acad::eDegenerateGeometry;
    // The path is built as closed even when the polyline is open, so that the normal is taken over
    // a full loop.
    Path path = polylinePath(pts, {}, true, AcGeVector3d::kZAxis);
    const AcGeVector3d n = pathNormal(path);
    // Without a normal no single plane is determined, as with points on one line. The result is
    // then kLinear, with a plane through the first point.
    if (n.isZeroLength()) {
        planarity = AcDb::kLinear;
        plane.set(pts.front(), AcGeVector3d::kZAxis);
        return Acad::eOk;
    }
    // One point further off the plane than the tolerance along n is enough to refuse; plane is
    // then left unset.
    const double tol = pathTol(path);
    for (const AcGePoint3d& p : pts)
        if (std::abs((p - pts.front()).dotProduct(n)) > tol) return Acad::eNotApplicable;
    plane.set(pts.front(), n);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

ACDB_DEFINE_COMPLEX_ENTITY_SETTERS(AcDb3dPolyline, AcDbCurve)

Acad::ErrorStatus AcDb3dPolyline::subTransformBy(const AcGeMatrix3d& xform) {
    // Unlike the 2D polyline this takes any matrix, uneven scales included: the vertices are world
    // points without bulges or widths, so mapping each position is enough.
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    return m_parts->forEachWrite([&](AcDbEntity* part) {
        AcDb3dPolylineVertex* v = AcDb3dPolylineVertex::cast(part);
        return v != nullptr ? v->setPosition(xform * v->position()) : Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
    Path path;
    if (!entityPath(this, path)) return Acad::eInvalidInput;
    explodePath(path, AcGeVector3d::kZAxis, this, entitySet);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    // One grip per vertex, in the order by which subMoveGripPointsAt counts.
    for (const AcGePoint3d& p : positions(*m_parts)) gripPoints.append(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    AcDbIntArray modes, ids;
    return subGetGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDb3dPolyline::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    int index = 0;
    return m_parts->forEachWrite([&](AcDbEntity* part) {
        AcDb3dPolylineVertex* v = AcDb3dPolylineVertex::cast(part);
        // The null test comes first, so index advances for vertices only, and for each of them
        // whether it moves or not. With indices holding just 1, the first vertex is compared as 0
        // and stays, and the second moves.
        if (v == nullptr || !indices.contains(index++)) return Acad::eOk;
        // Positions are world coordinates, so the offset is added without conversion and may have
        // any direction.
        return v->setPosition(v->position() + offset);
    });
}

Acad::ErrorStatus AcDb3dPolyline::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDb3dPolyline::subErase(Adesk::Boolean erasing) {
    // The parts are erased or brought back first; when that fails the polyline itself is left
    // alone.
    if (Acad::ErrorStatus es = m_parts->eraseAll(erasing); es != Acad::eOk) return es;
    return AcDbCurve::subErase(erasing);
}

Acad::ErrorStatus AcDb3dPolyline::subClose() {
    // Changed parts are flushed while the polyline is still open for write, before the base class
    // closes it.
    if (isWriteEnabled() && database() != nullptr) m_parts->flush(this);
    return AcDbCurve::subClose();
}

Acad::ErrorStatus AcDb3dPolyline::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // Type, closed flag, then parts: dwgInFields depends on this order.
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_type));
    pFiler->writeBoolean(m_closed);
    return m_parts->dwgOut(pFiler);
}

Acad::ErrorStatus AcDb3dPolyline::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int16 type = 0;
    bool closed = false;
    pFiler->readInt16(&type);
    if (pFiler->readBoolean(&closed) != Acad::eOk) return pFiler->filerStatus();
    // Checked before the cast to the enum and before the parts are read; the filer's status is set
    // too.
    if (type < AcDb::k3dSimplePoly || type > AcDb::k3dCubicSplinePoly) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    // The two members are assigned only after the parts have been read, so they keep their values
    // when this fails.
    if (Acad::ErrorStatus es = m_parts->dwgIn(pFiler); es != Acad::eOk) return es;
    m_type = static_cast<AcDb::Poly3dType>(type);
    m_closed = closed;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDb3dPolyline");
    pFiler->writeInt16(dxf(66), 1);
    pFiler->writePoint3d(dxf(10), AcGePoint3d::kOrigin);
    // The 3D bit is set on every polyline written. A closed cubic spline gets 8 + 1 + 4 = 13, with
    // 6 in group 75; a simple open one gets just 8 and no group 75.
    Adesk::Int16 flags = k3dPolyline;
    if (m_closed) flags |= kClosed;
    if (m_type != AcDb::k3dSimplePoly) flags |= kSplineFit;
    pFiler->writeInt16(dxf(70), flags);
    if (m_type == AcDb::k3dQuadSplinePoly) pFiler->writeInt16(dxf(75), kQuadSpline);
    if (m_type == AcDb::k3dCubicSplinePoly) pFiler->writeInt16(dxf(75), kCubicSpline);
    pFiler->writeVector3d(dxf(210), AcGeVector3d::kZAxis);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDb3dPolyline::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without group 70 the result is an open, simple polyline, whatever it was before.
    Adesk::Int16 flags = k3dPolyline, curveType = 0;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 70: flags = rb.resval.rint; return true;
        case 75: curveType = rb.resval.rint; return true;
        // Accepted but not kept. The writer puts fixed values in 10, 66 and 210, and the others
        // have no field in this class.
        case 10: case 66: case 39: case 40: case 41: case 71: case 72: case 73: case 74: case 210: return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_closed = (flags & kClosed) != 0;
    // Only 5 in group 75 gives the quadratic type; other values, or none, give the cubic one as
    // long as the spline bit is set.
    if (flags & kSplineFit) m_type = curveType == kQuadSpline ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly;
    else m_type = AcDb::k3dSimplePoly;
    return Acad::eOk;
}
