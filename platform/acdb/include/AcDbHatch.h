// AcDbHatch (HATCH): an area filled solid or with a pattern, bounded by loops in the plane of
// its normal at its elevation.
//
// Loops are either polylines (vertices (x, y) in the hatch's coordinate system with bulges)
// or lists of edges: lines (AcGeLineSeg2d) and circular arcs (AcGeCircArc2d, clockwise ones
// included); elliptical and spline edges of files are kept as read but do not take part in
// the geometry. Edges handed to appendLoop are copied; getLoopAt hands out new copies that the
// caller deletes. Pattern lines, seed points and the ids of source boundaries are kept for the
// file; evaluateHatch computes nothing to draw (there is no display).
//
// Area (getArea): each loop's enclosed area, added for loops at an even nesting depth
// (contained in an even number of the other loops) and subtracted for the others.
//
// Filing. DWG: entity fields, Double elevation, Vector3d normal, String pattern name, Int16
// pattern type, Boolean solid fill, associative, Int16 style, Double angle, scale, spacing,
// Boolean double, the pattern lines, the loops, the seed points. DXF: 100 "AcDbHatch",
// 10 (0, 0, elevation), 210 normal, 2 pattern name, 70 solid fill, 71 associative, 91 loop count,
// per loop 92 type and either (polyline) 72 has bulges, 73 closed, 93 count, 10 (x, y), 42 bulge
// or (edges) 93 count, per edge 72 kind with 10, 11 (line), 10, 40, 50, 51, 73 (arc), 10, 11,
// 40, 50, 51, 73 (ellipse); then 97 source count, 330 ids; 75 style, 76 pattern type, for
// patterns 52 angle, 41 scale, 77 double, 78 line count and lines (53, 43, 44, 45, 46, 79, 49...);
// 98 seed count, 10 seed points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AcDbEntity.h"
#include "AcGeArrays.h"

namespace acdbents {
struct HatchData;
}

using AcGeVoidPointerArray = AcArray<void*>;

class AcDbHatch : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbHatch);
    AcDbHatch();
    ~AcDbHatch() override;

    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
    enum HatchLoopType {
        kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10,
        kNotClosed = 0x20, kSelfIntersecting = 0x40, kTextIsland = 0x80, kDuplicate = 0x100
    };
    enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };

    double elevation() const;
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    HatchPatternType patternType() const;
    const ACHAR* patternName() const;
    // "SOLID" makes a solid fill. A predefined pattern must be one of the standard pattern
    // file's (ANSI31, BRICK, ... in any case); another name is refused with eInvalidInput.
    Acad::ErrorStatus setPattern(HatchPatternType patType, const ACHAR* patName);
    bool isSolidFill() const;
    double patternAngle() const;
    Acad::ErrorStatus setPatternAngle(double angle);
    double patternScale() const;
    Acad::ErrorStatus setPatternScale(double scale);
    double patternSpace() const;
    Acad::ErrorStatus setPatternSpace(double space);
    bool patternDouble() const;
    Acad::ErrorStatus setPatternDouble(bool isDouble);
    HatchStyle hatchStyle() const;
    Acad::ErrorStatus setHatchStyle(HatchStyle style);
    bool associative() const;
    Acad::ErrorStatus setAssociative(bool isAssociative);

    int numLoops() const;
    Adesk::Int32 loopTypeAt(int loopIndex) const;
    // A polyline loop (kPolyline is added to the type).
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                 const AcGeDoubleArray& bulges);
    // An edge loop: edgePtrs point to AcGeLineSeg2d (kLine) and AcGeCircArc2d (kCirArc).
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                 const AcGeIntArray& edgeTypes);
    // A loop from closed curves of the drawing (lines, arcs, circles, polylines), converted into
    // the hatch's plane; the ids are kept as the loop's sources.
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds);
    Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                AcGeDoubleArray& bulges) const;
    Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                                AcGeIntArray& edgeTypes) const;
    Acad::ErrorStatus removeLoopAt(int loopIndex);
    Acad::ErrorStatus getAssocObjIdsAt(int loopIndex, AcDbObjectIdArray& dbObjIds) const;

    int numSeedPoints() const;
    const AcGePoint2d& getSeedPointAt(int index) const;
    Acad::ErrorStatus appendSeedPoint(const AcGePoint2d& point);

    Acad::ErrorStatus evaluateHatch(bool bUnderestimateNumLines = false);
    Acad::ErrorStatus getArea(double& area) const;

    Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getEcs(AcGeMatrix3d& retVal) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    // The loops' geometry as the platform sees it.
    const acdbents::HatchData& data() const { return *m_data; }

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Similarities only: a non-uniform scaling is refused with eNotApplicable.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker,
                                       Adesk::IntPtr otherGsMarker) const override;

private:
    std::unique_ptr<acdbents::HatchData> m_data;
};
