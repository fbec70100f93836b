// Filing order (DWG): entity fields, Point3d centre (ECS), Double radius, Double thickness,
// Vector3d normal. DXF: 100 "AcDbCircle", 39 (when not 0), 10 (ECS), 40, 210.
#include "AcDbCircle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AcDbArc.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGePlane.h"
#include "entities/detail/circle_groups.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Models a circle as a centre, radius, thickness and unit normal, and files those fields to DWG
// and DXF. The centre is held in the coordinate system that belongs to the normal, so m_ocsCenter
// and m_normal mean something only as a pair. center() converts to world coordinates, and code
// that moves or tilts the circle works on that world point and converts back. Offsetting and
// splitting leave the circle alone and append new entities to the caller's array. Curve queries
// that are not answered here fall to AcDbCurve.
ACRX_DXF_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, 0, 0, 0, CIRCLE, ObjectDBX Classes)

AcDbCircle::AcDbCircle() = default;
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_radius(radius), m_normal(unitNormal(normal)) {
    // Converted in the body because it needs the unit normal that the initializer list has just
    // stored.
    m_ocsCenter = wcsToOcs(center, m_normal);
}
AcDbCircle::~AcDbCircle() = default;

AcGePoint3d AcDbCircle::center() const { return ocsToWcs(m_ocsCenter, m_normal); }
double AcDbCircle::radius() const { return m_radius; }
double AcDbCircle::thickness() const { return m_thickness; }
AcGeVector3d AcDbCircle::normal() const { return m_normal; }
double AcDbCircle::circumference() const { return kTwoPi * m_radius; }

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
    return setField(this, m_ocsCenter, wcsToOcs(center, m_normal));
}

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    if (!(radius > 0.0)) return Acad::eInvalidInput;
    return setField(this, m_radius, radius);
}

Acad::ErrorStatus AcDbCircle::setThickness(double thickness) {
    return setField(this, m_thickness, thickness);
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The world centre has to be read while the old normal is still in place. Replacing m_normal
    // first would reinterpret the stored coordinates in another system and move the circle.
    const AcGePoint3d c = center();
    m_normal = unitNormal(normal);
    m_ocsCenter = wcsToOcs(c, m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    plane.set(center(), m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbCircle::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

Acad::ErrorStatus AcDbCircle::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
    // A positive distance grows the circle. With radius 5, an offset of -2 gives 3, while -5 gives
    // 0 and is refused.
    const double r = m_radius + offsetDist;
    if (!(r > 0.0)) return Acad::eInvalidInput;
    auto* circle = new AcDbCircle(center(), m_normal, r);
    circle->setPropertiesFrom(this, false);
    circle->m_thickness = m_thickness;
    offsetCurves.append(circle);
    return Acad::eOk;
}

// Cuts the circle into arcs that run from each cut angle to the next, the last one wrapping round
// to the first. Cuts at 0, pi/2 and pi give the arcs 0 to pi/2, pi/2 to pi, and pi back to 0. An
// empty list is an error.
Acad::ErrorStatus AcDbCircle::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
    std::vector<double> cuts;
    for (double p : params) cuts.push_back(normalizeAngle(p));
    if (cuts.empty()) return Acad::eInvalidInput;
    std::sort(cuts.begin(), cuts.end());
    // std::unique drops only neighbouring equal values, so the sort must come first. Angles that
    // differ by rounding stay separate cuts.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const double a0 = cuts[i];
        const double a1 = i + 1 < cuts.size() ? cuts[i + 1] : cuts[0];
        auto* arc = new AcDbArc(center(), m_normal, m_radius, a0, a1);
        arc->setPropertiesFrom(this, false);
        arc->setThickness(m_thickness);
        curveSegments.append(arc);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    bool mirrored = false;
    // Tested before the object is opened for writing, so a refused matrix leaves the circle
    // untouched. A non-uniform scale would turn the circle into an ellipse, which these fields
    // cannot hold.
    if (!isSimilarity(xform, scale, mirrored)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Taken with the old normal, for the same reason as in setNormal.
    const AcGePoint3d c = xform * center();
    AcGeVector3d n = m_normal;
    n.transformBy(xform);
    m_normal = unitNormal(n);
    m_ocsCenter = wcsToOcs(c, m_normal);
    m_radius *= scale;
    m_thickness *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    const AcGePoint3d c = center();
    gripPoints.append(c);
    // Grip 0 is the centre and grips 1 to 4 lie at 0, 90, 180 and 270 degrees. subMoveGripPointsAt
    // decodes its indices by this order.
    for (int q = 0; q < 4; ++q) gripPoints.append(c + ecsDirection(q * kPi / 2.0, m_normal) * m_radius);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The centre grip wins over the others: with indices 1 and 0 the circle moves once and keeps
    // its radius.
    for (int index : indices) {
        if (index == 0) {
            m_ocsCenter = wcsToOcs(center() + offset, m_normal);
            return Acad::eOk;
        }
    }
    for (int index : indices) {
        if (index < 1 || index > 4) continue;
        const AcGePoint3d c = center();
        const AcGePoint3d q = c + ecsDirection((index - 1) * kPi / 2.0, m_normal) * m_radius + offset;
        // The part of the drag along the normal is dropped. With radius 5, pulling grip 1 outward
        // by 2 gives 7, and pulling it sideways by 3 gives sqrt(34), about 5.83. A drag onto the
        // centre keeps the old radius.
        const double r = (q - c).orthoProject(m_normal).length();
        if (r > 0.0) m_radius = r;
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    stretchPoints.append(center());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    return setField(this, m_ocsCenter, wcsToOcs(center() + offset, m_normal));
}

Acad::ErrorStatus AcDbCircle::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_ocsCenter);
    pFiler->writeDouble(m_radius);
    pFiler->writeDouble(m_thickness);
    pFiler->writeVector3d(m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbCircle::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d c;
    double r = 0.0, t = 0.0;
    AcGeVector3d n;
    pFiler->readPoint3d(&c);
    pFiler->readDouble(&r);
    pFiler->readDouble(&t);
    // The reads go into locals, in the order dwgOutFields writes them, so a failure here leaves
    // the geometry fields as they were.
    if (pFiler->readVector3d(&n) != Acad::eOk) return pFiler->filerStatus();
    m_ocsCenter = c;
    m_radius = r;
    m_thickness = t;
    m_normal = unitNormal(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(pFiler); es != Acad::eOk) return es;
    CircleGroups{m_ocsCenter, m_radius, m_thickness, m_normal}.write(pFiler);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starts from the current fields, so a group that is absent from the input, such as an omitted
    // thickness, keeps its present value.
    CircleGroups g{m_ocsCenter, m_radius, m_thickness, m_normal};
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) { return g.take(rb); });
    if (es != Acad::eOk) return es;
    m_ocsCenter = g.ocsCenter;
    m_radius = g.radius;
    m_thickness = g.thickness;
    m_normal = unitNormal(g.normal);
    return Acad::eOk;
}
