// AcDbPoint: a point entity with thickness and the angle of its x axis (for point styles).
//
// Filing. DWG: entity fields, Point3d position, Double thickness, Vector3d normal, Double
// x-axis angle. DXF: 100 "AcDbPoint", 10 position, 39 thickness (when not 0), 210 normal,
// 50 x-axis angle (degrees, when not 0).
#pragma once

#include "AcDbEntity.h"

// Holds a location together with the plane orientation and extrusion that go with it, and plugs
// them into the entity protocol. Callers change the state through the setters, the filer overrides
// carry the same fields to and from DWG and DXF, and the protected sub overrides answer the base
// class's drawing, transform, grip and snap requests.
class AcDbPoint : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbPoint);
    AcDbPoint();
    // Explicit, so a bare AcGePoint3d never turns into an entity by implicit conversion.
    explicit AcDbPoint(const AcGePoint3d& position);
    ~AcDbPoint() override;

    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double ecsRotation() const;
    Acad::ErrorStatus setEcsRotation(double angle);

    // A constant answer: a location and a normal always define a plane, whatever their values.
    Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getEcs(AcGeMatrix3d& retVal) const override;

    // Fields must be read in exactly the order dwgOutFields writes them, since DWG data has no
    // group codes to resynchronise on.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    // The indices refer to positions in the array that subGetGripPoints fills, so the two must
    // agree on order; offset is a displacement, not a target.
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

private:
    AcGePoint3d m_position;
    // DXF leaves out group 39 when this is 0, so a missing group has to mean this default.
    double m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_ecsRotation = 0.0;
};
