// AcDbRegion (REGION): a planar area bounded by closed loops.
//
// The platform models regions without a solid modeller: a region is a plane and a set of loops
// of straight and circular segments (outer loops counter-clockwise about the region's normal,
// holes clockwise). createFromCurves makes one region per closed loop that the curves form:
// closed curves (circles, closed polylines and ellipses, flattened) alone, open curves (lines,
// arcs, open polylines) joined end to end within the tolerance; curves off the loop's plane
// and curves that close no loop are left out. Boolean operations work on the loops flattened
// (arcs by chords at most 1e-6 of the regions' size off) and give straight loops.
//
// Not modelled: regions of spline or elliptical-arc curves (only closed ellipses, flattened),
// self-intersecting loops (their area counts by orientation), solid-modeller data of other
// programs (a REGION read from a file without the platform's own loop data is empty).
//
// Filing. DWG: entity fields, Point3d origin, Vector3d normal, Vector3d x axis, Int32 loop
// count, per loop Int32 vertex count and per vertex Point2d (plane coordinates), Double bulge.
// DXF: 100 "AcDbModelerGeometry", 70 1, then the same data as text lines in groups 1:
// "ARCHREGION 1", "PLANE ox oy oz nx ny nz xx xy xz", per loop "LOOP n" and n lines
// "V x y bulge" (full precision). Other programs' solid-modeller data is not read.
#pragma once

#include <memory>

#include "AcDbEntity.h"

namespace AcDb {
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
}  // namespace AcDb

namespace acdbents {
struct RegionData;
}

class AcDbRegion : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbRegion);
    AcDbRegion();
    ~AcDbRegion() override;

    // New regions (the caller's) from the curves (AcDbCurve pointers, not changed). eInvalidInput
    // when no region can be made (regions then stays empty).
    static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                              AcDbVoidPtrArray& regions);

    // This region combined with pOther (write access); pOther is left empty. Regions in other
    // planes are refused (eNotApplicable); an empty operand gives the obvious result.
    Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDbRegion* pOther);

    Acad::ErrorStatus getArea(double& area) const;
    Acad::ErrorStatus getPerimeter(double& perimeter) const;
    Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;
    bool isNull() const;
    int numLoops() const;

    Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    const acdbents::RegionData& data() const { return *m_data; }

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Any non-singular affine map that keeps the plane flat (every affine map does).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Lines and arcs of the loops, with the region's properties.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker,
                                       Adesk::IntPtr otherGsMarker) const override;

private:
    std::unique_ptr<acdbents::RegionData> m_data;
};
