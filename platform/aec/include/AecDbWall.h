// Walls of the AEC model: a straight or arc baseline at a level, a width, a height and a
// justification that places the wall's faces about the baseline; their style, their connections
// to other walls and their plan outline.
//
// Justification: left, the baseline is the left face looking from start to end (the wall lies to
// its right); right, the baseline is the right face; centre, the faces lie half the width on
// either side. An arc wall's baseline bulges as a ring segment does (tan(sweep / 4), positive
// counterclockwise).
//
// Connections (walls on the same level only): ends that coincide, and an end that lies on
// another wall's baseline. Codes: 1 the start, 3 the end, 2 the body between them.
//
// Plan outline ("cleanup"): each wall's footprint is the band between its faces, extended at an
// end that meets another wall until it reaches that wall's far face (half its width for a
// centred wall met square on; an arc wall extends along its arc). Every edge of a footprint is
// split where it meets the footprints of other walls on the same level; a piece is kept when wall
// material lies on exactly one side of it, and of identical pieces only the first wall's (in
// drawing order). The pieces of all walls make the boundary of the union of the footprints,
// meeting end to end; arcs stay exact.
#pragma once

#include <vector>

#include "AcGePoint3d.h"
#include "AecDbBase.h"
#include "AecDisplay.h"
#include "AecGe.h"

class AcGeCurve3d;
class AcGiWorldDraw;

inline constexpr const ACHAR* kAecWallStyles = L"AEC_WALL_STYLES";
inline constexpr const ACHAR* kAecStandardStyle = L"Standard";

// DXF 100 "AecDbWallStyle" (no groups of its own besides the style's).
class AecDbWallStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbWallStyle);
};

class AecDbWall : public AecDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AecDbWall);
    enum Justification { kLeft = 0, kCenter = 1, kRight = 2 };
    struct Connection {
        AcDbObjectId wallId;
        int codeHere;    // 1 start, 2 body, 3 end of this wall
        int codeThere;   // the same at the other wall
    };

    AecDbWall() = default;
    AecDbWall(const AcGePoint3d& start, const AcGePoint3d& end, double width, double height,
              Justification justification = kCenter, double bulge = 0.0);

    AcGePoint3d startPoint() const;
    AcGePoint3d endPoint() const;
    // The baseline's bulge: 0 for a straight wall.
    double bulge() const;
    bool isLinear() const { return bulge() == 0.0; }
    // A new line segment or arc for the caller.
    AcGeCurve3d* baseCurve() const;
    // The baseline in plan (its z dropped).
    AecGeRingSeg baseline() const;
    double level() const { return startPoint().z; }
    double width() const;
    double height() const;
    Justification justification() const;
    double length() const;
    AcDbObjectId styleId() const;
    Acad::ErrorStatus setBaseline(const AcGePoint3d& start, const AcGePoint3d& end, double bulge = 0.0);
    Acad::ErrorStatus setWidth(double width);
    Acad::ErrorStatus setHeight(double height);
    Acad::ErrorStatus setJustification(Justification justification);
    Acad::ErrorStatus setStyleId(AcDbObjectId styleId);
    // The distances of the left and of the right face from the baseline.
    double leftOffset() const;
    double rightOffset() const;
    // The reported numbers: width, height, length; the reported integer: the justification.
    void getReportedValues(double& width, double& height, double& length, int& justification) const;

    // The wall's location is its start point; its ECS has its origin there (z = the level), x
    // along the chord and z up.
    AcGePoint3d location() const { return startPoint(); }
    void getEcs(AcGeMatrix3d& ecs) const override;

    // The walls connected to this one, in drawing order (a wall met at both ends twice, this
    // wall's start first). eNotInDatabase for a wall outside a database.
    Acad::ErrorStatus getConnections(std::vector<Connection>& connections) const;
    // The wall's pieces of the plan outline, each as a ring of one segment (material on its
    // right), appended to `rings`. The options are accepted as the display system passes them
    // and do not change the outline.
    Acad::ErrorStatus getPlanOutlineRings(AecGeRingArray& rings, double offset, bool option1, bool option2,
                                          bool option3, bool option4, bool option5, bool option6,
                                          bool option7, bool option8, bool option9, bool option10,
                                          bool option11) const;

    // DWG: version, Point3d start, Point3d end, Double bulge, width, height, Int16
    // justification, hard pointer style. DXF: 100 "AecDbWall", 10 start, 11 end, 42 bulge,
    // 40 width, 41 height, 70 justification, 340 style.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // Draws the wall's outline pieces (needs the wall in a database: alone, its footprint).
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Moves, turns, mirrors and scales uniformly (the width stays); eCannotScaleNonUniformly for
    // other transforms.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Two grips: the start (0) and the end (1) of the baseline.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    // Moves the ends of the grips named (both: the whole wall), the bulge kept; the end stays at
    // the start's elevation. eInvalidInput when the ends would meet or no grip is named.
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // Closing a changed wall and erasing one make the outlines of the walls about it new.
    Acad::ErrorStatus subClose() override;
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;

private:
    AcGePoint3d m_start, m_end{1.0, 0.0, 0.0};
    double m_bulge = 0.0;
    double m_width = 0.24, m_height = 2.5;
    Justification m_justification = kCenter;
    AcDbObjectId m_styleId;
};

// While one lives, a wall's plan outline takes the list of entities of the wall's block as it was
// when a wall was first drawn under it; changes of walls are still seen. For drawing the walls of a
// plan in a row with nothing else changing the block meanwhile: the list is then compared once,
// not at every wall. Scopes nest.
class AecWallPlanScope {
public:
    AecWallPlanScope();
    ~AecWallPlanScope();
    AecWallPlanScope(const AecWallPlanScope&) = delete;
    AecWallPlanScope& operator=(const AecWallPlanScope&) = delete;
};

// What a wall's plan representation hands to drawFull: the drawing context and the entity.
struct AecDisplayDrawData {
    AcGiWorldDraw* context = nullptr;
    AcDbEntity* entity = nullptr;
};

// The base of the representations of walls.
class AecDbDispRepWall : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepWall);
    AcRxClass* worksWith() const override;
};

// The plan representation of walls: draws a wall's outline pieces, arcs as chords of 2pi/34.
class AecDbDispRepWallPlan : public AecDbDispRepWall {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepWallPlan);
    Adesk::Boolean draw(AcGiWorldDraw* context, AcDbEntity* entity) override;
    // Draws the wall of the draw data; the hook that derived plan representations replace.
    virtual Adesk::Boolean drawFull(AecDisplayDrawData& data);
};

// One piece of the plan outline of the walls of a drawing: its wall, its segment (wall material
// on its right) and its level.
struct AecWallPiece {
    AcDbObjectId wallId;
    AecGeRingSeg seg;
    double level = 0.0;
};

// The outline pieces of all walls of the drawing's model space, wall by wall in drawing order.
Acad::ErrorStatus aecWallOutlinePieces(AcDbDatabase* db, std::vector<AecWallPiece>& pieces);
// The footprints (counterclockwise, extended into the walls met) of all walls of the drawing's
// model space in drawing order; degenerate walls give none.
Acad::ErrorStatus aecWallFootprints(AcDbDatabase* db, AecGeRingArray& footprints);

// The closed loops of the wall outline on one level, for finding the outline around a point.
// Loops run with wall material on their right: the loops around rooms are counterclockwise,
// the outer loops of walls clockwise.
class AecWallLoops {
public:
    // Links the pieces of `db`'s walls at `level` into loops.
    AecWallLoops(AcDbDatabase* db, double level);
    // The same for given pieces (their levels are not looked at).
    explicit AecWallLoops(const std::vector<AecGeRingSeg>& pieces);
    ~AecWallLoops();
    AecWallLoops(const AecWallLoops&) = delete;
    AecWallLoops& operator=(const AecWallLoops&) = delete;

    const AecGeRingArray& loops() const;
    // The smallest loop around the point that does not hold it in wall material, with the outer
    // loops of walls standing free inside it as holes: false when there is none (the point lies
    // in wall material, on a wall face or outside every closed outline).
    bool outlineAround(const AcGePoint2d& point, AecGeProfile& profile) const;

private:
    struct Impl;
    Impl* m_impl;
};

// Makes a wall in the model space of `db` with the style "Standard" (made when missing) on the
// current layer; its id in `id`.
Acad::ErrorStatus aecAddWall(AcDbDatabase* db, const AcGePoint3d& start, const AcGePoint3d& end, double width,
                             double height, AecDbWall::Justification justification, AcDbObjectId& id,
                             double bulge = 0.0);
