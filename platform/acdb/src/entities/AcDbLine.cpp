// Filing order (DWG): entity fields, Point3d start, Point3d end, Double thickness,
// Vector3d normal. DXF: 100 "AcDbLine", 39 (when not 0), 10, 11, 210.
#include "AcDbLine.h"

#include <algorithm>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Implements a straight segment stored as two endpoints, a thickness and a normal. Edits go
// through setField or beginWrite, and a beginWrite failure returns before any field changes.
// Offsetting and splitting leave the source line alone and hand back newly allocated lines that
// carry its properties, thickness and normal. The filing methods run the AcDbCurve part first, and
// the readers gather values in locals so that the fields are assigned together at the end.
ACRX_DXF_DEFINE_MEMBERS(AcDbLine, AcDbCurve, 0, 0, 0, LINE, ObjectDBX Classes)

AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
AcDbLine::~AcDbLine() = default;

AcGePoint3d AcDbLine::startPoint() const { return m_start; }
AcGePoint3d AcDbLine::endPoint() const { return m_end; }
double AcDbLine::thickness() const { return m_thickness; }
AcGeVector3d AcDbLine::normal() const { return m_normal; }

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
    return setField(this, m_start, point);
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
    return setField(this, m_end, point);
}

Acad::ErrorStatus AcDbLine::setThickness(double thickness) {
    return setField(this, m_thickness, thickness);
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
    // A zero vector has no direction to normalize, so it is refused before setField and the
    // current normal stays.
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    return setField(this, m_normal, unitNormal(normal));
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // The plane passes through the start point; it contains the end point too only when the line
    // is perpendicular to the normal. kLinear tells the caller that the geometry alone does not
    // fix a single plane.
    plane.set(m_start, m_normal);
    planarity = AcDb::kLinear;
    return Acad::eOk;
}

void AcDbLine::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

Acad::ErrorStatus AcDbLine::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
    const AcGeVector3d dir = m_end - m_start;
    if (dir.isZeroLength()) return Acad::eDegenerateGeometry;
    // The sign of offsetDist picks the side. For (0,0,0) to (10,0,0) with normal (0,0,1), the
    // cross product is (0,-10,0), so an offset of 2 gives a line from (0,-2,0) to (10,-2,0).
    AcGeVector3d side = dir.crossProduct(m_normal);
    // A line parallel to its normal has no sideways direction to offset along.
    if (side.isZeroLength()) return Acad::eNotApplicable;
    side = side.normal() * offsetDist;
    auto* line = new AcDbLine(m_start + side, m_end + side);
    line->setPropertiesFrom(this, false);
    // The constructor takes only the endpoints, so normal and thickness are copied separately.
    line->m_normal = m_normal;
    line->m_thickness = m_thickness;
    // The array holds raw pointers and nothing here deletes them; the caller takes over the new
    // line.
    offsetCurves.append(line);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
    // Parameters are distances from the start point, so the valid range runs from 0 to this
    // length.
    const double length = m_start.distanceTo(m_end);
    std::vector<double> cuts;
    // Strict bounds drop cuts at either end, which would make empty pieces. With length 10, the
    // input {7, 3, 3, 0, 12} leaves cuts 0, 3, 7, 10 and so three pieces.
    for (double p : params)
        if (p > 0.0 && p < length) cuts.push_back(p);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.insert(cuts.begin(), 0.0);
    cuts.push_back(length);
    // Guards the division for a zero-length line, which yields one zero-length piece.
    const AcGeVector3d dir = length > 0.0 ? (m_end - m_start) / length : AcGeVector3d();
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        // The outer ends reuse the stored points instead of computed ones, so rounding cannot
        // shift them.
        auto* piece = new AcDbLine(i == 0 ? m_start : m_start + dir * cuts[i],
                                   i + 2 == cuts.size() ? m_end : m_start + dir * cuts[i + 1]);
        piece->setPropertiesFrom(this, false);
        piece->m_normal = m_normal;
        piece->m_thickness = m_thickness;
        curveSegments.append(piece);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::reverseCurve() {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Normal and thickness stay as they are, so a positive offset afterwards falls on the opposite
    // side.
    std::swap(m_start, m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_start.transformBy(xform);
    m_end.transformBy(xform);
    AcGeVector3d n = m_normal;
    n.transformBy(xform);
    // Thickness is measured along the normal and scales with it: a uniform scale of 2 turns
    // thickness 3 into 6. If the transform collapses the normal to zero, both old values are kept.
    if (!n.isZeroLength()) {
        m_thickness *= n.length();
        m_normal = n.normal();
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    gripPoints.append(m_start);
    // The append order defines the indices used by subMoveGripPointsAt: 0 start, 1 midpoint, 2
    // end.
    gripPoints.append(m_start + (m_end - m_start) * 0.5);
    gripPoints.append(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Flags make each endpoint move at most once, even when the midpoint and an end are selected
    // together, as with {0, 1}.
    bool moveStart = false, moveEnd = false;
    for (int index : indices) {
        if (index == 0 || index == 1) moveStart = true;
        if (index == 2 || index == 1) moveEnd = true;
    }
    if (moveStart) m_start += offset;
    if (moveEnd) m_end += offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    stretchPoints.append(m_start);
    stretchPoints.append(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    for (int index : indices) {
        // Stretch indices differ from grip indices: 1 is the end point here, not the midpoint.
        if (index == 0) m_start += offset;
        if (index == 1) m_end += offset;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_start);
    pFiler->writePoint3d(m_end);
    pFiler->writeDouble(m_thickness);
    pFiler->writeVector3d(m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d start, end;
    double thickness = 0.0;
    AcGeVector3d normal;
    // The values carry no tags, so this order must match dwgOutFields exactly.
    pFiler->readPoint3d(&start);
    pFiler->readPoint3d(&end);
    pFiler->readDouble(&thickness);
    if (pFiler->readVector3d(&normal) != Acad::eOk) return pFiler->filerStatus();
    m_start = start;
    m_end = end;
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbLine");
    if (m_thickness != 0.0) pFiler->writeDouble(dxf(39), m_thickness);
    pFiler->writePoint3d(dxf(10), m_start);
    pFiler->writePoint3d(dxf(11), m_end);
    pFiler->writeVector3d(dxf(210), m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starting from the current values means a group absent from the input leaves its field
    // unchanged, which matters for 39 because dxfOutFields omits a zero thickness.
    AcGePoint3d start = m_start, end = m_end;
    double thickness = m_thickness;
    AcGeVector3d normal = m_normal;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 10: start.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 11: end.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 39: thickness = rb.resval.rreal; return true;
        case 210: normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_start = start;
    m_end = end;
    m_thickness = thickness;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}
