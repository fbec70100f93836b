// Filing order (DWG): entity fields, Point3d centre (ECS), Double radius, start angle, end
// angle, thickness, Vector3d normal. DXF: 100 "AcDbCircle", 39 (when not 0), 10 (ECS), 40,
// 210, 100 "AcDbArc", 50, 51 (degrees).
#include "AcDbArc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeCircArc3d.h"
#include "AcGePlane.h"
#include "entities/detail/circle_groups.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

// Holds a circular arc as a centre in the entity coordinate system (ECS) of its normal, a radius,
// two angles in radians and a thickness. Callers pass and receive the centre in world coordinates,
// except in the constructor that takes no normal. The stored centre has meaning only together with
// the normal, so code that changes the normal reads the world centre first and converts it back
// afterwards. The arc runs counter-clockwise about the normal from start to end. Reversal,
// transforms and grip edits work on world end points and turn these back into angles through
// angleAbout.
ACRX_DXF_DEFINE_MEMBERS(AcDbArc, AcDbCurve, 0, 0, 0, ARC, ObjectDBX Classes)

namespace {

// The angle of a world point about a centre in the entity coordinate system of normal.
double angleAbout(const AcGePoint3d& p, const AcGePoint3d& center, const AcGeVector3d& normal) {
    // Callers that change the normal must pass the new one, because the angle is measured from the
    // x axis of that normal's ECS.
    return ecsAngle(p - center, normal);
}

}  // namespace

AcDbArc::AcDbArc() = default;
// The centre is stored unconverted, so it is a world point only while the ECS of the default
// normal coincides with the world axes.
AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_ocsCenter(center), m_radius(radius), m_startAngle(normalizeAngle(startAngle)),
      m_endAngle(normalizeAngle(endAngle)) {}
AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : m_radius(radius), m_startAngle(normalizeAngle(startAngle)), m_endAngle(normalizeAngle(endAngle)),
      m_normal(unitNormal(normal)) {
    // Done in the body because the conversion needs m_normal, which must be set by then whatever
    // the declaration order of the members.
    m_ocsCenter = wcsToOcs(center, m_normal);
}
AcDbArc::~AcDbArc() = default;

AcGePoint3d AcDbArc::center() const { return ocsToWcs(m_ocsCenter, m_normal); }
double AcDbArc::radius() const { return m_radius; }
double AcDbArc::startAngle() const { return m_startAngle; }
double AcDbArc::endAngle() const { return m_endAngle; }
double AcDbArc::thickness() const { return m_thickness; }
AcGeVector3d AcDbArc::normal() const { return m_normal; }

// Equal angles count as a full turn, not as an empty arc. From 270 to 90 degrees the sum is 90 +
// 360 - 270 = 180.
double AcDbArc::totalAngle() const {
    return m_endAngle > m_startAngle ? m_endAngle - m_startAngle : m_endAngle + kTwoPi - m_startAngle;
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) {
    return setField(this, m_ocsCenter, wcsToOcs(center, m_normal));
}

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(radius > 0.0)) return Acad::eInvalidInput;
    return setField(this, m_radius, radius);
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
    return setField(this, m_startAngle, normalizeAngle(angle));
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
    return setField(this, m_endAngle, normalizeAngle(angle));
}

Acad::ErrorStatus AcDbArc::setThickness(double thickness) {
    return setField(this, m_thickness, thickness);
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The world centre must be read while the old normal is still in place. The two angles keep
    // their numbers and are measured in the new ECS from here on.
    const AcGePoint3d c = center();
    m_normal = unitNormal(normal);
    m_ocsCenter = wcsToOcs(c, m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    plane.set(center(), m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbArc::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

Acad::ErrorStatus AcDbArc::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
    // A positive distance widens the arc and a negative one narrows it: radius 5 with -2 gives 3,
    // while -5 gives 0 and is refused.
    const double r = m_radius + offsetDist;
    if (!(r > 0.0)) return Acad::eInvalidInput;
    // The new arc belongs to the caller once it is in the array. This constructor expects a world
    // centre, hence center() and not m_ocsCenter.
    auto* arc = new AcDbArc(center(), m_normal, r, m_startAngle, m_endAngle);
    arc->setPropertiesFrom(this, false);
    arc->m_thickness = m_thickness;
    offsetCurves.append(arc);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
    // The end is kept above the start, even past a full turn, so that the range is one unbroken
    // interval: 270 to 90 degrees becomes 270 to 450.
    const double start = m_startAngle, end = m_startAngle + totalAngle();
    std::vector<double> cuts;
    for (double p : params) {
        // Shifts the parameter by whole turns into that range. With 270 to 450 degrees, 30 becomes
        // 390 and 800 becomes 440.
        double q = p;
        while (q < start) q += kTwoPi;
        while (q > end && q - kTwoPi >= start) q -= kTwoPi;
        // Cuts on the ends are dropped, since a piece with equal angles would read as a full
        // circle in totalAngle().
        if (q > start && q < end) cuts.push_back(q);
    }
    std::sort(cuts.begin(), cuts.end());
    // Repeated cuts must go for the same reason. std::unique compares neighbours only, so the sort
    // has to come first.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // With both ends added, n inner cuts give n + 1 pieces in running order; without inner cuts
    // the result is one copy of the whole arc.
    cuts.insert(cuts.begin(), start);
    cuts.push_back(end);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        auto* arc = new AcDbArc(center(), m_normal, m_radius, cuts[i], cuts[i + 1]);
        arc->setPropertiesFrom(this, false);
        arc->m_thickness = m_thickness;
        curveSegments.append(arc);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::reverseCurve() {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    const AcGePoint3d c = center();
    // Both ends are taken as world points before the normal flips, and the old end then becomes
    // the new start. About +Z, an arc from 0 to 90 degrees becomes one from 90 to 180 about -Z,
    // because the ECS x axis now points along world -X.
    const AcGePoint3d s = c + ecsDirection(m_startAngle, m_normal) * m_radius;
    const AcGePoint3d e = c + ecsDirection(m_endAngle, m_normal) * m_radius;
    m_normal = unitNormal(-m_normal);
    m_ocsCenter = wcsToOcs(c, m_normal);
    m_startAngle = angleAbout(e, c, m_normal);
    m_endAngle = angleAbout(s, c, m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    bool mirrored = false;
    // Checked before beginWrite, so a refused matrix leaves the arc untouched.
    if (!isSimilarity(xform, scale, mirrored)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    const AcGePoint3d c0 = center();
    // The ends travel as world points because the new normal may have a different ECS x axis, so
    // the old angles can't be carried over.
    const AcGePoint3d s = xform * (c0 + ecsDirection(m_startAngle, m_normal) * m_radius);
    const AcGePoint3d e = xform * (c0 + ecsDirection(m_endAngle, m_normal) * m_radius);
    const AcGePoint3d c = xform * c0;
    AcGeVector3d n = m_normal;
    n.transformBy(xform);
    m_normal = unitNormal(n);
    m_ocsCenter = wcsToOcs(c, m_normal);
    // A mirror reverses the running sense: the image runs counter-clockwise from e to s.
    m_startAngle = angleAbout(mirrored ? e : s, c, m_normal);
    // Example: mirroring x takes an arc from 0 to 90 degrees to one whose ends lie at 180 and 90,
    // so it is stored as 90 to 180.
    m_endAngle = angleAbout(mirrored ? s : e, c, m_normal);
    m_radius *= scale;
    m_thickness *= scale;
    return Acad::eOk;
}

// The order start, middle, end, centre gives the indices 0 to 3 that subMoveGripPointsAt expects.
Acad::ErrorStatus AcDbArc::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    const AcGePoint3d c = center();
    gripPoints.append(c + ecsDirection(m_startAngle, m_normal) * m_radius);
    // Half the sweep is added to the start because a plain average fails across zero: for 270 to
    // 90 degrees the middle is 360, not 180.
    gripPoints.append(c + ecsDirection(m_startAngle + totalAngle() / 2.0, m_normal) * m_radius);
    gripPoints.append(c + ecsDirection(m_endAngle, m_normal) * m_radius);
    gripPoints.append(c);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    const AcGePoint3d c = center();
    AcGePoint3d pts[3] = {c + ecsDirection(m_startAngle, m_normal) * m_radius,
                          c + ecsDirection(m_startAngle + totalAngle() / 2.0, m_normal) * m_radius,
                          c + ecsDirection(m_endAngle, m_normal) * m_radius};
    bool moved[3] = {false, false, false};
    // From here on this flag hides the method center(), so the centre has to be read above.
    bool center = false;
    for (int index : indices) {
        if (index >= 0 && index < 3) moved[index] = true;
        if (index == 3) center = true;
    }
    // Moving the centre, or the three arc points together, is a plain shift that keeps radius and
    // angles.
    if (center || (moved[0] && moved[1] && moved[2])) {
        m_ocsCenter = wcsToOcs(c + offset, m_normal);
        return Acad::eOk;
    }
    for (int i = 0; i < 3; ++i)
        if (moved[i]) pts[i] += offset;
    AcGe::ErrorCondition error = AcGe::kOk;
    AcGeCircArc3d arc;
    // Otherwise a new circle is fitted through the three points, moved or not. If they define no
    // circle, the fields stay as they were.
    arc.set(pts[0], pts[1], pts[2], error);
    if (error != AcGe::kOk) return Acad::eInvalidInput;
    // The normal is kept even when the middle point crosses the chord; the ends swap instead. With
    // ends at 0 and 180 degrees and the middle dragged from (0, 1) to (0, -1), the arc becomes 180
    // to 0 and passes through 270.
    const bool flipped = arc.normal().dotProduct(m_normal) < 0.0;
    m_ocsCenter = wcsToOcs(arc.center(), m_normal);
    m_radius = arc.radius();
    m_startAngle = angleAbout(flipped ? pts[2] : pts[0], arc.center(), m_normal);
    m_endAngle = angleAbout(flipped ? pts[0] : pts[2], arc.center(), m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    const AcGePoint3d c = center();
    stretchPoints.append(c + ecsDirection(m_startAngle, m_normal) * m_radius);
    stretchPoints.append(c + ecsDirection(m_endAngle, m_normal) * m_radius);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    AcDbIntArray grips;
    // Stretch point 0 is grip 0 and the other one is grip 2, as grip 1 is the middle of the arc.
    for (int index : indices) grips.append(index == 0 ? 0 : 2);
    return subMoveGripPointsAt(grips, offset);
}

Acad::ErrorStatus AcDbArc::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_ocsCenter);
    pFiler->writeDouble(m_radius);
    pFiler->writeDouble(m_startAngle);
    pFiler->writeDouble(m_endAngle);
    pFiler->writeDouble(m_thickness);
    pFiler->writeVector3d(m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbArc::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d c;
    double r = 0.0, a0 = 0.0, a1 = 0.0, t = 0.0;
    AcGeVector3d n;
    pFiler->readPoint3d(&c);
    pFiler->readDouble(&r);
    pFiler->readDouble(&a0);
    pFiler->readDouble(&a1);
    pFiler->readDouble(&t);
    // Members are assigned after this check, so a failure here leaves the arc's own fields
    // unchanged.
    if (pFiler->readVector3d(&n) != Acad::eOk) return pFiler->filerStatus();
    m_ocsCenter = c;
    m_radius = r;
    m_startAngle = a0;
    m_endAngle = a1;
    m_thickness = t;
    m_normal = unitNormal(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(pFiler); es != Acad::eOk) return es;
    CircleGroups{m_ocsCenter, m_radius, m_thickness, m_normal}.write(pFiler);
    pFiler->writeSubclassMarker(L"AcDbArc");
    pFiler->writeDouble(dxf(50), degreesFromRadians(m_startAngle));
    pFiler->writeDouble(dxf(51), degreesFromRadians(m_endAngle));
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Starts from the present values, so a group that the file leaves out keeps what the arc had.
    CircleGroups g{m_ocsCenter, m_radius, m_thickness, m_normal};
    double a0 = m_startAngle, a1 = m_endAngle;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 50: a0 = radiansFromDegrees(rb.resval.rreal); return true;
        case 51: a1 = radiansFromDegrees(rb.resval.rreal); return true;
        default: return g.take(rb);
        }
    });
    if (es != Acad::eOk) return es;
    m_ocsCenter = g.ocsCenter;
    m_radius = g.radius;
    // Angles as the file has them when they lie in [0, 2pi), so that files keep their text.
    m_startAngle = a0 >= 0.0 && a0 < kTwoPi ? a0 : normalizeAngle(a0);
    // An end of 360 degrees lies outside the range and is normalized; with a start of 0 it still
    // sweeps a full turn.
    m_endAngle = a1 >= 0.0 && a1 < kTwoPi ? a1 : normalizeAngle(a1);
    m_thickness = g.thickness;
    m_normal = unitNormal(g.normal);
    return Acad::eOk;
}
