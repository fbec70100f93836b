// AcDbViewport (VIEWPORT): a window of a paper-space layout onto model space.
//
// The centre, width and height are in paper space; the view centre (display coordinates),
// view height, view direction, target and twist say what model space shows. Layers can be
// frozen in the viewport alone. The number is the viewport's index as the host counts them
// (1 for the paper-space viewport itself); stored, not computed.
// Filing. DWG: entity fields, Point3d centre, Double width, height, Int16 number, Boolean on,
// Point2d view centre, Double view height, twist, Vector3d view direction, Point3d target,
// Double lens length, front clip, back clip, Point2d snap base, snap spacing, grid spacing,
// Double snap angle, Int16 circle sides, Int32 status flags, Int32 count and the frozen layers
// (soft pointers), Double custom scale. DXF: 100 "AcDbViewport", 10 centre, 40 width,
// 41 height, 68 status (0 off, else on: the number, at least 1), 69 number, 12 view centre, 13 snap
// base, 14 snap spacing, 15 grid spacing, 16 view direction, 17 target, 42 lens length,
// 43 front clip, 44 back clip, 45 view height, 50 snap angle, 51 twist, 72 circle sides,
// 331 frozen layers, 90 status flags.
#pragma once

#include <vector>

#include "AcDbEntity.h"

class AcDbViewport : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewport);
    AcDbViewport();
    ~AcDbViewport() override;

    AcGePoint3d centerPoint() const;
    Acad::ErrorStatus setCenterPoint(const AcGePoint3d& point);
    double width() const;
    Acad::ErrorStatus setWidth(double width);
    double height() const;
    Acad::ErrorStatus setHeight(double height);
    Adesk::Int16 number() const;
    void setNumberRaw(Adesk::Int16 number);
    bool isOn() const;
    Acad::ErrorStatus setOn();
    Acad::ErrorStatus setOff();

    AcGePoint2d viewCenter() const;
    Acad::ErrorStatus setViewCenter(const AcGePoint2d& point);
    double viewHeight() const;
    Acad::ErrorStatus setViewHeight(double height);
    double twistAngle() const;
    Acad::ErrorStatus setTwistAngle(double angle);
    AcGeVector3d viewDirection() const;
    Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
    AcGePoint3d viewTarget() const;
    Acad::ErrorStatus setViewTarget(const AcGePoint3d& target);
    double lensLength() const;
    Acad::ErrorStatus setLensLength(double length);
    // Paper-space units per model-space unit: height / view height.
    double customScale() const;
    Acad::ErrorStatus setCustomScale(double scale);

    Acad::ErrorStatus freezeLayersInViewport(const AcDbObjectIdArray& layerIds);
    Acad::ErrorStatus thawLayersInViewport(const AcDbObjectIdArray& layerIds);
    Acad::ErrorStatus thawAllLayersInViewport();
    bool isLayerFrozenInViewport(const AcDbObjectId& layerId) const;
    Acad::ErrorStatus getFrozenLayerList(AcDbObjectIdArray& ids) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    // Moves the centre; a uniform scale scales width and height.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    struct Data {
        AcGePoint3d center;
        double width = 0.0, height = 0.0;
        Adesk::Int16 number = 0;
        bool on = true;
        AcGePoint2d viewCenter;
        double viewHeight = 1.0, twist = 0.0;
        AcGeVector3d viewDirection = AcGeVector3d::kZAxis;
        AcGePoint3d target;
        double lensLength = 50.0, frontClip = 0.0, backClip = 0.0;
        AcGePoint2d snapBase;
        AcGeVector2d snapSpacing{10.0, 10.0}, gridSpacing{10.0, 10.0};
        double snapAngle = 0.0;
        Adesk::Int16 circleSides = 1000;
        Adesk::Int32 statusFlags = 0;
        std::vector<AcDbObjectId> frozenLayers;
    };
    Data m_d;
};
