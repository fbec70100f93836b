// AcDbDimension and AcDbRotatedDimension: a linear dimension measured along a rotated
// direction between the points of its two extension lines, with its dimension line through a
// given point.
//
// The dimension keeps no geometry block of its own: it is drawn from its points (two extension
// lines and the dimension line). The measurement is the distance of the two extension-line
// points along the rotation direction.
//
// Filing. DWG: entity fields, Point3d first and second extension-line point, Point3d
// dimension-line point, Point3d text position, Double rotation, String text, Vector3d normal.
// DXF: 100 "AcDbDimension", 2 block name (when one was read), 10 dimension-line point, 11 text
// position, 70 type 0 (rotated), 1 text (when not empty), 210 normal, 100 "AcDbAlignedDimension",
// 13 first and 14 second extension-line point, 50 rotation (degrees), 100
// "AcDbRotatedDimension". Of the DIMENSION records of a file only those of type 0 are read as
// rotated dimensions; the others stay as they were read (proxies).
#pragma once

#include <string>

#include "AcDbEntity.h"

class AcDbDimension : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbDimension);
    ~AcDbDimension() override;

    AcGePoint3d textPosition() const;
    Acad::ErrorStatus setTextPosition(const AcGePoint3d& point);
    // The user's text; empty: the measurement is shown.
    const ACHAR* dimensionText() const;
    Acad::ErrorStatus setDimensionText(const ACHAR* text);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

protected:
    AcDbDimension();
    AcGePoint3d m_textPosition;
    std::wstring m_text;
    std::wstring m_blockName;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

class AcDbRotatedDimension : public AcDbDimension {
public:
    ACRX_DECLARE_MEMBERS(AcDbRotatedDimension);
    AcDbRotatedDimension();
    // Rotation in radians about the normal, from the x axis.
    AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                         const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr);
    ~AcDbRotatedDimension() override;

    AcGePoint3d xLine1Point() const;
    Acad::ErrorStatus setXLine1Point(const AcGePoint3d& point);
    AcGePoint3d xLine2Point() const;
    Acad::ErrorStatus setXLine2Point(const AcGePoint3d& point);
    AcGePoint3d dimLinePoint() const;
    Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& point);
    double rotation() const;
    Acad::ErrorStatus setRotation(double rotation);
    // The distance of the extension-line points along the rotation direction.
    double measurement() const;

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
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

private:
    // The feet of the extension lines on the dimension line.
    void dimensionLineEnds(AcGePoint3d& first, AcGePoint3d& second) const;
    AcGePoint3d m_xLine1;
    AcGePoint3d m_xLine2;
    AcGePoint3d m_dimLine;
    double m_rotation = 0.0;
};
