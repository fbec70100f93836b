// Openings of the AEC model: doors and windows (their common class `AecDbOpenFiller`) and window
// assemblies, each held in a straight wall by an anchor that it owns; their styles, the display
// data their plan representations draw with, and those representations.
//
// Own coordinates of an opening: x along the wall from its start to its end, y to the wall's
// left, z up; the origin lies at the opening's start jamb on its sill (location z = the wall's
// level + the sill height). Across the wall the anchor places it by two references, 0 to 2 (for
// wall references 1 and 2: the wall's left and right face; for opening references 1 and 2: the
// opening's front y = 0 and back y = D, D being the opening's depth, 0 for assemblies; each row
// of the table holds as written). In own coordinates the wall's faces lie at (y1 - offset,
// y2 - offset) of this table, mirrored about y = E/2 when the anchor's flipY is set (E: the
// wall's width for doors, D otherwise); W is the wall's width:
//
//   wall ref | doors: opening ref 0, 1, 2                 | others: opening ref 0, 1, 2
//   0        | (0, W)  (-W/2, D + W/2)  (W/2, 1.5 W)       | (D/2 - W/2, D/2 + W/2)  (-W/2, D + W/2)  (-W/2 - D, W/2)
//   1        | (D/2 - W, D/2)  (-W, 0)  (0, W)             | (D/2 - W, D/2)  (-W, 0)  (D - W, D)
//   2        | (D/2, D/2 + W)  (0, W)  (D, D + W)          | (D/2, D/2 + W)  (0, W)  (D, D + W)
//
// The opening is placed so that the wall's left face lies at the second value: where the two
// values lie more than W apart (wall reference 0 with opening reference 1 or 2) the first is
// not the right face. So the gap between a window's back (y = D) and the wall's left face is
// y2 - D: 0.1 for a window centred in a centred wall (0/0), D 0.1 and W 0.3. Openings go into straight walls only and are placed when made; they are
// not moved with their wall afterwards and cut no outline.
#pragma once

#include <string>

#include "AecDbBase.h"
#include "AecDisplay.h"

class AecDbWall;

inline constexpr const ACHAR* kAecDoorStyles = L"AEC_DOOR_STYLES";
inline constexpr const ACHAR* kAecWindowStyles = L"AEC_WINDOW_STYLES";
inline constexpr const ACHAR* kAecWindowAssemblyStyles = L"AEC_WINDOW_ASSEMBLY_STYLES";

// Door styles carry the door type: 1 a single leaf (the standard style), 6, 7 and 8 doors of
// two leaves that may differ in width. DWG: the style's fields, version, Int16 door type. DXF:
// 100 "AecDbDoorStyle", 70 door type.
class AecDbDoorStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbDoorStyle);
    int doorType() const;
    Acad::ErrorStatus setDoorType(int type);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    Adesk::Int16 m_doorType = 1;
};

class AecDbWindowStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbWindowStyle);
};

class AecDbWindowAssemblyStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbWindowAssemblyStyle);
};

// What a door's plan representation draws with: the frame's width (along the wall) and depth
// (across it), and the leaf's thickness, taken off the frame depth where the leaf lies.
struct AecDoorDisplayData {
    double frameWidth = 0.0;
    double frameDepth = 0.0;
    double leafThickness = 0.0;
};

// A window made of two parts meeting at an angle: the widths of the first and second part, the
// angle between them and the length the second part stands out by.
struct AecWindowSecondPart {
    double firstWidth = 0.0;
    double secondWidth = 0.0;
    double angle = 0.0;
    double length = 0.0;
};

struct AecWindowDisplayData {
    double frameWidth = 0.0;
    double frameDepth = 0.0;
    bool hasSecondPart = false;
    AecWindowSecondPart secondPart;
};

// The anchor that holds an opening in its wall: the wall, the distance of the opening's start
// jamb from the wall's start, the offset across the wall, the two references (0-2, see above)
// and the flips along (flipX) and across (flipY) the wall. DWG: version, soft pointer wall,
// Double distance, offset, Int16 wall reference, opening reference, Bool flipX, flipY. DXF: 100
// "AecDbOpeningAnchor", 340 wall, 40 distance, 41 offset, 70 and 71 the references, 290 flipX,
// 291 flipY.
class AecDbOpeningAnchor : public AecDbObject {
public:
    ACRX_DECLARE_MEMBERS(AecDbOpeningAnchor);
    AcDbObjectId wallId() const;
    double distance() const;
    double offset() const;
    int wallReference() const;
    int openingReference() const;
    bool flipX() const;
    bool flipY() const;
    Acad::ErrorStatus setWallId(AcDbObjectId wallId);
    Acad::ErrorStatus setDistance(double distance);
    Acad::ErrorStatus setOffset(double offset);
    // eInvalidInput for a reference outside 0-2.
    Acad::ErrorStatus setReferences(int wallReference, int openingReference);
    Acad::ErrorStatus setFlips(bool flipX, bool flipY);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AcDbObjectId m_wallId;
    double m_distance = 0.0, m_offset = 0.0;
    Adesk::Int16 m_wallReference = 0, m_openingReference = 0;
    bool m_flipX = false, m_flipY = false;
};

// What doors, windows and window assemblies share: the placed entity with width, height,
// depth, frame width, style and the anchor it owns (erased with it). Filed by each class at its
// own level: Double width, height, depth, frame width, hard pointer style, hard owner anchor;
// DXF 40 width, 41 height, 42 depth, 43 frame width, 340 style, 360 anchor.
class AecOpeningGeo : public AecDbGeo {
public:
    double width() const;
    double height() const;
    double depth() const;
    double frameWidth() const;
    AcDbObjectId styleId() const;
    AcDbObjectId anchorId() const;
    // Sizes: width and height positive, depth and frame width not negative (eInvalidInput).
    Acad::ErrorStatus setWidth(double width);
    Acad::ErrorStatus setHeight(double height);
    Acad::ErrorStatus setDepth(double depth);
    Acad::ErrorStatus setFrameWidth(double width);
    Acad::ErrorStatus setStyleId(AcDbObjectId styleId);
    // Takes the anchor (a new object, not in a database) into the opening's database, owned by
    // the opening, in place of the former one (erased). eNotInDatabase for an opening outside
    // a database; the anchor is deleted when it cannot be added.
    Acad::ErrorStatus setAnchor(AecDbOpeningAnchor* anchor);

protected:
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
    // Draws through the representations of the current top view set (AecStreamWorldDraw).
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // The opening's box (width, depth, height in its own coordinates) and what the
    // representations of the current top view set draw of it (labels among them).
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Grips come from the representations in force: those of the current top view set that
    // work with the opening's class, in the set's order, each rep's grips after those of the
    // reps before it. A grip move goes to the rep whose grips it names (indices made its own);
    // the first status that is not eOk is returned. Without such reps there are no grips.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // The filing of the class level that holds the shared fields (AecDbOpenFiller, or the
    // window assembly itself): the placed entity's fields, then the level's version and the
    // shared fields; in DXF the level's section `subclass`.
    Acad::ErrorStatus dwgOutOpening(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInOpening(AcDbDwgFiler* filer, const AcRxClass* level);
    Acad::ErrorStatus dxfOutOpening(AcDbDxfFiler* filer, const ACHAR* subclass) const;
    Acad::ErrorStatus dxfInOpening(AcDbDxfFiler* filer, const ACHAR* subclass);

private:
    double m_width = 1.0, m_height = 2.0, m_depth = 0.0, m_frameWidth = 0.0;
    AcDbObjectId m_styleId, m_anchorId;
};

// Doors and windows. DXF 100 "AecDbOpenFiller" and the shared groups.
class AecDbOpenFiller : public AecOpeningGeo {
public:
    ACRX_DECLARE_MEMBERS(AecDbOpenFiller);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
};

// A door: the width between the frames (second width: the width less both frame widths), the
// first leaf's width and the leaf thickness. DWG: version, Double first-leaf width, leaf
// thickness. DXF: 100 "AecDbDoor", 44 first-leaf width, 45 leaf thickness.
class AecDbDoor : public AecDbOpenFiller {
public:
    ACRX_DECLARE_MEMBERS(AecDbDoor);
    double secondWidth() const;
    double firstLeafWidth() const;
    double leafThickness() const;
    Acad::ErrorStatus setFirstLeafWidth(double width);
    Acad::ErrorStatus setLeafThickness(double thickness);
    AecDoorDisplayData displayData() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    double m_firstLeafWidth = 0.5, m_leafThickness = 0.0;
};

// A window, optionally of two parts. DWG: version, Bool second part, and when set Double first
// width, second width, angle, length. DXF: 100 "AecDbWindow", 290 second part, then 44, 45, 50,
// 46 for its values.
class AecDbWindow : public AecDbOpenFiller {
public:
    ACRX_DECLARE_MEMBERS(AecDbWindow);
    bool hasSecondPart() const;
    AecWindowSecondPart secondPart() const;
    Acad::ErrorStatus setSecondPart(const AecWindowSecondPart& part);
    Acad::ErrorStatus clearSecondPart();
    AecWindowDisplayData displayData() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    bool m_hasSecondPart = false;
    AecWindowSecondPart m_secondPart;
};

// A window assembly. DXF 100 "AecDbWindowAssembly" and the shared groups.
class AecDbWindowAssembly : public AecOpeningGeo {
public:
    ACRX_DECLARE_MEMBERS(AecDbWindowAssembly);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
};

// The plan representations of openings. They draw nothing of their own: what openings show in
// plan comes from representations built on these.
class AecDbDispRepOpeningBase : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepOpeningBase);
    Adesk::Boolean draw(AcGiWorldDraw* context, AcDbEntity* entity) override;
};

class AecDbDispRepDoor : public AecDbDispRepOpeningBase {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepDoor);
    AcRxClass* worksWith() const override;
};

class AecDbDispRepDoorPlan : public AecDbDispRepDoor {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepDoorPlan);
};

class AecDbDispRepWindow : public AecDbDispRepOpeningBase {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepWindow);
    AcRxClass* worksWith() const override;
};

class AecDbDispRepWindowPlan : public AecDbDispRepWindow {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepWindowPlan);
};

class AecDbDispRepWindowAssembly : public AecDbDispRepOpeningBase {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepWindowAssembly);
    AcRxClass* worksWith() const override;
};

class AecDbDispRepWindowAssemblyPlan : public AecDbDispRepWindowAssembly {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepWindowAssemblyPlan);
};

// The standard door style (door type 1), window and window-assembly styles "Standard" and the
// opening plan representations in the three plan sets, made when missing.
Acad::ErrorStatus aecEnsureOpeningContent(AcDbDatabase* db);

// Where an opening goes: its wall, the distance of its start jamb from the wall's start, its
// sizes and sill height, and the anchor's offset, references and flips.
struct AecOpeningParams {
    AcDbObjectId wallId;
    double distance = 0.0;
    double width = 1.0;
    double height = 2.0;
    double sill = 0.0;
    double offset = 0.0;
    int wallReference = 0;
    int openingReference = 0;
    bool flipX = false;
    bool flipY = false;
};

// The wall's faces (y1, y2) in the opening's own coordinates by the table above, offset and
// flipY applied: first the face on the wall's right. eInvalidInput for references outside 0-2.
Acad::ErrorStatus aecOpeningWallFaces(bool doorTable, double wallWidth, double depth, const AecOpeningParams& params,
                                      double& y1, double& y2);

// Makes a door, window or window assembly (style "Standard", frames 0.05 wide and 0.1 deep,
// doors with leaves half the width and 0.04 thick, in metres scaled to the drawing's unit;
// assemblies of depth 0) on the current layer with its anchor, placed in the wall. Refused:
// eNotThatKindOfClass when the wall is no wall, eNotApplicable for an arc wall, eInvalidInput
// for sizes that are not positive or references outside 0-2, eInvalidIndex when the opening
// does not fit in the wall (its jambs outside the wall's length, its sill below the wall's
// base or its head above the wall's top). Nothing is added when refused.
Acad::ErrorStatus aecAddDoor(AcDbDatabase* db, const AecOpeningParams& params, AcDbObjectId& id);
Acad::ErrorStatus aecAddWindow(AcDbDatabase* db, const AecOpeningParams& params, AcDbObjectId& id);
Acad::ErrorStatus aecAddWindowAssembly(AcDbDatabase* db, const AecOpeningParams& params, AcDbObjectId& id);
