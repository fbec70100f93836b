// Filing order (DWG): entity fields, four Point3d corners, Int16 invisible-edge bits.
// DXF: 100 "AcDbFace", 10, 11, 12, 13, 70.
#include "AcDbFace.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"

using namespace acdbents;

// A face is held as four corner points plus four bits in which a set bit hides an edge, so zero
// shows all four edges. The vertex and edge calls check the index against 3 before they touch the
// data. Planarity is worked out on demand from the corners, while transforms, extents, grips and
// stretch points act directly on the same four points. The DWG and DXF readers gather values in
// locals and store them only once reading has succeeded. A triangle built from three points, or
// read without a fourth corner, repeats its third corner as the fourth.
ACRX_DXF_DEFINE_MEMBERS(AcDbFace, AcDbEntity, 0, 0, 0, 3DFACE, ObjectDBX Classes)

namespace {
// The arguments say which edges are visible, but the bits say which are hidden, so each flag is
// inverted. With edges 1 and 3 hidden the result is 2 | 8 = 10.
Adesk::Int16 edgeBits(bool e0, bool e1, bool e2, bool e3) {
    return static_cast<Adesk::Int16>((e0 ? 0 : 1) | (e1 ? 0 : 2) | (e2 ? 0 : 4) | (e3 ? 0 : 8));
}
}  // namespace

AcDbFace::AcDbFace() = default;

AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3,
                   Adesk::Boolean e0vis, Adesk::Boolean e1vis, Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : m_corners{pt0, pt1, pt2, pt3}, m_invisible(edgeBits(e0vis, e1vis, e2vis, e3vis)) {}

// The third point fills both of the last corners, so edge 2, between them, has no length, yet its
// visibility flag is still stored.
AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, Adesk::Boolean e0vis,
                   Adesk::Boolean e1vis, Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : m_corners{pt0, pt1, pt2, pt2}, m_invisible(edgeBits(e0vis, e1vis, e2vis, e3vis)) {}

AcDbFace::~AcDbFace() = default;

Acad::ErrorStatus AcDbFace::getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const {
    // The index is unsigned, so one comparison covers the whole valid range 0 to 3. On failure the
    // output point is left as it was.
    if (index > 3) return Acad::eInvalidIndex;
    point = m_corners[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point) {
    if (index > 3) return Acad::eInvalidIndex;
    // beginWrite must succeed before the corner is assigned; its error goes back to the caller
    // with the face unchanged.
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_corners[index] = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const {
    if (index > 3) return Acad::eInvalidIndex;
    // A clear bit means visible. With m_invisible = 10, index 1 tests 10 & 2 and gives false,
    // while index 2 tests 10 & 4 and gives true.
    visible = (m_invisible & (1 << index)) == 0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(Adesk::UInt16 index) {
    if (index > 3) return Acad::eInvalidIndex;
    // Clearing the bit shows the edge. The shift promotes to int, hence the cast back to the
    // 16-bit field type.
    return setField(this, m_invisible, static_cast<Adesk::Int16>(m_invisible & ~(1 << index)));
}

Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(Adesk::UInt16 index) {
    if (index > 3) return Acad::eInvalidIndex;
    return setField(this, m_invisible, static_cast<Adesk::Int16>(m_invisible | (1 << index)));
}

Adesk::Boolean AcDbFace::isPlanar() const {
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    // A linear face counts as planar here, because only kNonPlanar or a failed getPlane gives
    // false.
    return getPlane(plane, planarity) == Acad::eOk && planarity != AcDb::kNonPlanar;
}

Acad::ErrorStatus AcDbFace::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    Path path;
    entityPath(this, path);
    // Set before any return, so a caller that gets eNotApplicable also finds kNonPlanar in the
    // output.
    planarity = AcDb::kNonPlanar;
    const AcGeVector3d n = pathNormal(path);
    // Without a usable normal the face spans no unique plane, so a horizontal one through the
    // first corner is returned with success, and kLinear tells the caller that the choice was
    // arbitrary.
    if (n.isZeroLength()) {
        planarity = AcDb::kLinear;
        plane.set(m_corners[0], AcGeVector3d::kZAxis);
        return Acad::eOk;
    }
    const double tol = pathTol(path);
    // Each corner's offset from the first is projected on the normal, which gives its distance
    // from the plane when the normal has unit length. One corner beyond the tolerance is enough to
    // refuse.
    for (const AcGePoint3d& p : m_corners)
        if (std::abs((p - m_corners[0]).dotProduct(n)) > tol) return Acad::eNotApplicable;
    plane.set(m_corners[0], n);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    for (AcGePoint3d& p : m_corners) p.transformBy(xform);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents ext;
    for (const AcGePoint3d& p : m_corners) ext.addPoint(p);
    // The box is built afresh and then assigned, so whatever the caller's extents held is
    // replaced, not enlarged.
    extents = ext;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    // Grips are appended in corner order, which is why subMoveGripPointsAt can use a grip index
    // directly as a corner index.
    for (const AcGePoint3d& p : m_corners) gripPoints.append(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Indices outside 0 to 3 are skipped without an error, and an index listed twice moves its
    // corner twice.
    for (int index : indices)
        if (index >= 0 && index < 4) m_corners[index] += offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    AcDbIntArray modes, ids;
    return subGetGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDbFace::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbFace::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                             AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
    return intersectEntities(this, pEnt, intType, points);
}

Acad::ErrorStatus AcDbFace::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    for (const AcGePoint3d& p : m_corners) pFiler->writePoint3d(p);
    pFiler->writeInt16(m_invisible);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbFace::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    // Locals take the data first, so a failed read leaves the corners and edge bits as they were,
    // although the base entity fields have already been read.
    AcGePoint3d c[4];
    Adesk::Int16 bits = 0;
    for (AcGePoint3d& p : c) pFiler->readPoint3d(&p);
    if (pFiler->readInt16(&bits) != Acad::eOk) return pFiler->filerStatus();
    for (int i = 0; i < 4; ++i) m_corners[i] = c[i];
    // Only the four edge bits are kept: a stored 18 becomes 2.
    m_invisible = static_cast<Adesk::Int16>(bits & 15);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbFace");
    for (int i = 0; i < 4; ++i) pFiler->writePoint3d(dxf(10 + i), m_corners[i]);
    pFiler->writeInt16(dxf(70), m_invisible);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbFace::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starting from the current values means that a missing group 10, 11, 12 or 70 keeps what the
    // face already had.
    AcGePoint3d c[4] = {m_corners[0], m_corners[1], m_corners[2], m_corners[3]};
    bool fourth = false;
    Adesk::Int16 bits = m_invisible;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        if (rb.restype >= 10 && rb.restype <= 13) {
            // Group codes 10 to 13 map to corner indices 0 to 3.
            c[rb.restype - 10].set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            if (rb.restype == 13) fourth = true;
            return true;
        }
        if (rb.restype == 70) {
            bits = rb.resval.rint;
            return true;
        }
        // False tells readGroups that this group was not used here.
        return false;
    });
    if (es != Acad::eOk) return es;
    // A face given with three corners is a triangle: the third corner is also the fourth.
    if (!fourth) c[3] = c[2];
    for (int i = 0; i < 4; ++i) m_corners[i] = c[i];
    m_invisible = static_cast<Adesk::Int16>(bits & 15);
    return Acad::eOk;
}
