// Filing order (DWG): entity fields, four Point3d points (ECS), Double thickness, Vector3d
// normal. DXF: 100 "AcDbTrace", 10, 11, 12, 13 (ECS), 39 (when not 0), 210.
#include "AcDbSolid.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"

using namespace acdbents;

// Stores a flat four-cornered entity as four ECS points, a normal and a thickness, while its point
// methods speak WCS. The stored corners mean nothing without the normal they were converted with,
// so a change of normal takes them out to WCS first and brings them back under the new one.
// Changes go through beginWrite or setField, and a failure there is returned to the caller. The
// read methods collect into locals and assign the members last. The DWG pair has no field tags, so
// both sides must keep the same order.
ACRX_DXF_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, 0, 0, 0, SOLID, ObjectDBX Classes)

AcDbSolid::AcDbSolid() = default;
// The points are stored as given, without the WCS to ECS conversion that setPointAt applies.
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3)
    : m_points{pt0, pt1, pt2, pt3} {}
// A triangle is held as four corners with the last one repeated; dxfInFields builds the same form
// when group 13 is absent.
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : m_points{pt0, pt1, pt2, pt2} {}
AcDbSolid::~AcDbSolid() = default;

// The points are kept in the entity coordinate system (as DXF files them).
Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 index, AcGePoint3d& point) const {
    // The index is unsigned, so one upper bound covers the whole check. On failure the output
    // point is left as it was.
    if (index > 3) return Acad::eInvalidIndex;
    point = ocsToWcs(m_points[index], m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 index, const AcGePoint3d& point) {
    if (index > 3) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_points[index] = wcsToOcs(point, m_normal);
    return Acad::eOk;
}

double AcDbSolid::thickness() const { return m_thickness; }

Acad::ErrorStatus AcDbSolid::setThickness(double thickness) {
    return setField(this, m_thickness, thickness);
}

AcGeVector3d AcDbSolid::normal() const { return m_normal; }

Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The world corners must be taken while m_normal still holds the old normal. Swapping the
    // normal first would reinterpret the stored coordinates and move the solid in space.
    AcGePoint3d world[4];
    for (int i = 0; i < 4; ++i) world[i] = ocsToWcs(m_points[i], m_normal);
    m_normal = unitNormal(normal);
    for (int i = 0; i < 4; ++i) m_points[i] = wcsToOcs(world[i], m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // The plane passes through corner 0, converted to WCS because the plane is expressed in world
    // terms.
    plane.set(ocsToWcs(m_points[0], m_normal), m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbSolid::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

Acad::ErrorStatus AcDbSolid::subTransformBy(const AcGeMatrix3d& xform) {
    AcGeVector3d n = m_normal;
    n.transformBy(xform);
    // A transform that flattens the normal to nothing leaves no plane to store the corners in, so
    // it is refused before anything is changed.
    if (n.isZeroLength()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    AcGePoint3d world[4];
    for (int i = 0; i < 4; ++i) world[i] = xform * ocsToWcs(m_points[i], m_normal);
    // The length of the transformed normal is the scale along the extrusion. With a uniform scale
    // of 2 it is 2, so a thickness of 5 becomes 10 while the stored normal goes back to unit
    // length.
    m_thickness *= n.length();
    m_normal = unitNormal(n);
    for (int i = 0; i < 4; ++i) m_points[i] = wcsToOcs(world[i], m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents ext;
    for (const AcGePoint3d& p : m_points) {
        ext.addPoint(ocsToWcs(p, m_normal));
        // With thickness, each corner also adds its extruded twin. Corners at z 0 with normal +Z
        // and thickness 5 give a box from z 0 to 5; a negative thickness extends it the other way.
        if (m_thickness != 0.0) ext.addPoint(ocsToWcs(p, m_normal) + m_normal * m_thickness);
    }
    extents = ext;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    // The points are appended in corner order, which is what lets subMoveGripPointsAt use a grip
    // index directly as a corner index.
    for (const AcGePoint3d& p : m_points) gripPoints.append(ocsToWcs(p, m_normal));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The offset arrives in WCS and is turned into ECS once, so it can be added to the stored
    // corners. Indices outside 0 to 3 are skipped, and an index listed twice moves its corner
    // twice.
    const AcGeVector3d o = wcsToOcs(offset, m_normal);
    for (int index : indices)
        if (index >= 0 && index < 4) m_points[index] += o;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    AcDbIntArray modes, ids;
    return subGetGripPoints(stretchPoints, modes, ids);
}

Acad::ErrorStatus AcDbSolid::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbSolid::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                              AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
    return intersectEntities(this, pEnt, intType, points);
}

Acad::ErrorStatus AcDbSolid::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    for (const AcGePoint3d& p : m_points) pFiler->writePoint3d(p);
    pFiler->writeDouble(m_thickness);
    pFiler->writeVector3d(m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSolid::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d p[4];
    double thickness = 0.0;
    AcGeVector3d normal;
    for (AcGePoint3d& q : p) pFiler->readPoint3d(&q);
    pFiler->readDouble(&thickness);
    // The members are assigned below this check, so an early return here keeps the old geometry.
    if (pFiler->readVector3d(&normal) != Acad::eOk) return pFiler->filerStatus();
    for (int i = 0; i < 4; ++i) m_points[i] = p[i];
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbTrace");
    for (int i = 0; i < 4; ++i) pFiler->writePoint3d(dxf(10 + i), m_points[i]);
    // A zero thickness is left out, so a reader has to supply its own value for a missing group
    // 39.
    if (m_thickness != 0.0) pFiler->writeDouble(dxf(39), m_thickness);
    pFiler->writeVector3d(dxf(210), m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starting from the current values means that a group absent from the file leaves its member
    // unchanged. The fourth corner is the exception, handled after the loop.
    AcGePoint3d p[4] = {m_points[0], m_points[1], m_points[2], m_points[3]};
    bool fourth = false;
    double thickness = m_thickness;
    AcGeVector3d normal = m_normal;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        if (rb.restype >= 10 && rb.restype <= 13) {
            // Group codes 10 to 13 map straight to corners 0 to 3, so code 12 sets p[2]. The
            // values are already ECS and need no conversion.
            p[rb.restype - 10].set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            if (rb.restype == 13) fourth = true;
            return true;
        }
        if (rb.restype == 39) {
            thickness = rb.resval.rreal;
            return true;
        }
        if (rb.restype == 210) {
            normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            return true;
        }
        return false;
    });
    if (es != Acad::eOk) return es;
    // This runs after all groups are read, so that it copies the final third corner and not a
    // stale one.
    if (!fourth) p[3] = p[2];
    for (int i = 0; i < 4; ++i) m_points[i] = p[i];
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}
