// Filing order (DWG): entity fields, Point3d position, Double thickness, Vector3d normal,
// Double x-axis angle. DXF: 100 "AcDbPoint", 10, 39 (when not 0), 210, 50 (degrees, when not 0).
#include "AcDbPoint.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// m_normal is meant to have unit length: the setter and both readers pass it through unitNormal,
// and the transform normalises it. Extents and scaling depend on this, because they treat
// m_thickness as a distance along the normal.
ACRX_DXF_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, 0, 0, 0, POINT, ObjectDBX Classes)

AcDbPoint::AcDbPoint() = default;
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : m_position(position) {}
AcDbPoint::~AcDbPoint() = default;

AcGePoint3d AcDbPoint::position() const { return m_position; }
double AcDbPoint::thickness() const { return m_thickness; }
AcGeVector3d AcDbPoint::normal() const { return m_normal; }
// Held in radians, as in DWG; the DXF methods convert to and from degrees.
double AcDbPoint::ecsRotation() const { return m_ecsRotation; }

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& position) {
    return setField(this, m_position, position);
}

Acad::ErrorStatus AcDbPoint::setThickness(double thickness) {
    return setField(this, m_thickness, thickness);
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal) {
    // A zero vector has no direction to normalise, so it is refused before the entity is opened
    // for writing.
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    return setField(this, m_normal, unitNormal(normal));
}

Acad::ErrorStatus AcDbPoint::setEcsRotation(double angle) {
    return setField(this, m_ecsRotation, angle);
}

Acad::ErrorStatus AcDbPoint::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // The point itself is the origin of the plane, so the plane passes through it whatever the
    // normal.
    plane.set(m_position, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbPoint::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

Acad::ErrorStatus AcDbPoint::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_position.transformBy(xform);
    AcGeVector3d n = m_normal;
    n.transformBy(xform);
    if (!n.isZeroLength()) {
        // The length of the transformed unit normal is the scale along the thickness: thickness 3
        // under a uniform scaling by 2 becomes 6. If the normal collapses to zero, thickness and
        // normal stay as they were, but the position has still moved.
        m_thickness *= n.length();
        m_normal = n.normal();
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents(m_position, m_position);
    // The box covers both ends of the extrusion: position (1, 2, 0) with normal (0, 0, 1) and
    // thickness 5 reaches (1, 2, 5). A negative thickness extends it the other way, and zero
    // leaves a box of one point.
    if (m_thickness != 0.0) extents.addPoint(m_position + m_normal * m_thickness);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    gripPoints.append(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // The position is the sole grip, so a list with several indices still moves it once, and an
    // empty list leaves the entity unopened.
    if (indices.isEmpty()) return Acad::eOk;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_position += offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    stretchPoints.append(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Forwarding works because the stretch points and the grip points are the same single
    // position; if either list gains a point, the two need separate handling.
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbPoint::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr, const AcGePoint3d&,
                                               const AcGePoint3d&, const AcGeMatrix3d&,
                                               AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    // Other snap modes add nothing and still return eOk, so callers have to look at the array and
    // not at the status.
    if (osnapMode == AcDb::kOsModeNode || osnapMode == AcDb::kOsModeNear) snapPoints.append(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // dwgInFields reads the same four values in the same order, and nothing in the stream names
    // them, so both methods must change together.
    pFiler->writePoint3d(m_position);
    pFiler->writeDouble(m_thickness);
    pFiler->writeVector3d(m_normal);
    pFiler->writeDouble(m_ecsRotation);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d p;
    double t = 0.0, rot = 0.0;
    AcGeVector3d n;
    pFiler->readPoint3d(&p);
    pFiler->readDouble(&t);
    pFiler->readVector3d(&n);
    // The members are set after this last read, so a failure leaves this class's position,
    // thickness, normal and angle as they were.
    if (pFiler->readDouble(&rot) != Acad::eOk) return pFiler->filerStatus();
    m_position = p;
    m_thickness = t;
    m_normal = unitNormal(n);
    m_ecsRotation = rot;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbPoint");
    pFiler->writePoint3d(dxf(10), m_position);
    // Zero thickness is left out here, as is a zero angle below.
    if (m_thickness != 0.0) pFiler->writeDouble(dxf(39), m_thickness);
    pFiler->writeVector3d(dxf(210), m_normal);
    if (m_ecsRotation != 0.0) pFiler->writeDouble(dxf(50), degreesFromRadians(m_ecsRotation));
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starting from the present members lets a group that is absent keep its value, which matters
    // for 39 and 50, as the writer omits them when they are zero.
    AcGePoint3d p = m_position;
    double t = m_thickness, rot = m_ecsRotation;
    AcGeVector3d n = m_normal;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 10: p.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 39: t = rb.resval.rreal; return true;
        case 210: n.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 50: rot = radiansFromDegrees(rb.resval.rreal); return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_position = p;
    m_thickness = t;
    // Normalised once after the read, since group 210 may hold a vector of another length.
    m_normal = unitNormal(n);
    m_ecsRotation = rot;
    return Acad::eOk;
}
