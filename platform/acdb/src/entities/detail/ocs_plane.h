// Carrying the plane of a planar entity (an entity coordinate system and an elevation) through
// a similarity, as the polylines do when they are transformed: the image's normal and
// elevation, and where each point given in the old plane's coordinates lands in the new one's.
#pragma once

#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "entities/detail/ent_util.h"

namespace acdbents {

class OcsPlaneImage {
public:
    OcsPlaneImage(const AcGeMatrix3d& xform, const AcGeVector3d& normal, double elevation)
        : m_xform(xform), m_oldNormal(normal), m_oldElevation(elevation) {
        AcGeVector3d n = normal;
        n.transformBy(xform);
        m_normal = unitNormal(n);
        m_elevation = wcsToOcs(xform * ocsToWcs(AcGePoint3d(0.0, 0.0, elevation), normal), m_normal).z;
    }

    const AcGeVector3d& normal() const { return m_normal; }
    double elevation() const { return m_elevation; }

    // The image of the point (x, y) of the old plane, in the new entity coordinate system (its
    // z is the new elevation up to rounding).
    AcGePoint3d map(double x, double y) const {
        return wcsToOcs(m_xform * ocsToWcs(AcGePoint3d(x, y, m_oldElevation), m_oldNormal), m_normal);
    }

private:
    AcGeMatrix3d m_xform;
    AcGeVector3d m_oldNormal;
    double m_oldElevation;
    AcGeVector3d m_normal;
    double m_elevation = 0.0;
};

}  // namespace acdbents
