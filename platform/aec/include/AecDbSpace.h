// Spaces and areas of the AEC model: a floor outline (a profile in the space's own coordinates,
// placed by location and rotation), five heights, a name, a description, a space (or area)
// style and an associative flag; and their styles.
//
// Heights: the space height, the height above the ceiling, the ceiling thickness, the floor
// thickness and the height below the floor. An area (AecDbArea) is a space of its own class.
#pragma once

#include <optional>
#include <string>

#include "AecDbBase.h"
#include "AecDisplay.h"
#include "AecGe.h"

inline constexpr const ACHAR* kAecSpaceStyles = L"AEC_SPACE_STYLES";

// A space style; its area factor is 1.0. DXF 100 "AecDbSpaceStyle".
class AecDbSpaceStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbSpaceStyle);
    double areaFactor() const { return 1.0; }
};

class AecDbSpace : public AecDbGeo {
public:
    ACRX_DECLARE_MEMBERS(AecDbSpace);
    enum Height { kSpaceHeight = 0, kHeightAboveCeiling, kCeilingThickness, kFloorThickness, kHeightBelowFloor };

    // The floor outline in the space's own coordinates. Every selector gives the same outline
    // (2 with the flag set is the floor); eInvalidInput when the space has none.
    Acad::ErrorStatus getProfile(AecGeProfile& profile, int selector = 2, bool ownCoordinates = true) const;
    // The outline in world coordinates (x and y; z is the location's).
    Acad::ErrorStatus getWorldProfile(AecGeProfile& profile) const;
    // Sets the outline in own coordinates; eInvalidInput for an invalid profile.
    Acad::ErrorStatus setProfile(const AecGeProfile& profile);
    double area() const;

    const ACHAR* name() const;
    Acad::ErrorStatus setName(const ACHAR* name);
    const ACHAR* description() const;
    Acad::ErrorStatus setDescription(const ACHAR* text);
    AcDbObjectId styleId() const;
    // A space or area style (any AEC style), or null.
    Acad::ErrorStatus setStyle(AcDbObjectId styleId);

    double heightOf(Height which) const;
    Acad::ErrorStatus setHeightOf(Height which, double value);
    double height() const { return heightOf(kSpaceHeight); }
    Acad::ErrorStatus setHeight(double value) { return setHeightOf(kSpaceHeight, value); }
    double floorThickness() const { return heightOf(kFloorThickness); }
    Acad::ErrorStatus setFloorThickness(double value) { return setHeightOf(kFloorThickness, value); }

    bool isAssociative() const;
    Acad::ErrorStatus setAssociative(bool associative);
    // Brings the space's graphics up to date (orienting the outline's rings) and records the
    // change.
    Acad::ErrorStatus update();

    // DWG: the placed entity's fields, version, String name, String description, hard pointer
    // style, Double x5 heights, Boolean associative, the profile. DXF: 100 "AecDbSpace", 1 name,
    // 3 description, 40-44 heights, 340 style, 290 associative, 90 ring count and per ring 91
    // segment count and per segment 10 start and 42 bulge.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    void subSetDatabaseDefaults(AcDbDatabase* db) override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Moves, turns, mirrors and scales uniformly; eCannotScaleNonUniformly for other transforms.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    AecGeProfile m_profile;
    std::wstring m_name, m_description;
    AcDbObjectId m_styleId;
    double m_heights[5] = {2.5, 0.0, 0.0, 0.0, 0.0};
    bool m_associative = false;
};

// An area: a space of its own class (DXF "AEC_AREA"). DXF 100 "AecDbArea".
class AecDbArea : public AecDbSpace {
public:
    ACRX_DECLARE_MEMBERS(AecDbArea);
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
};

// The plan representation of spaces and areas: draws the outline, arcs as chords of 2pi/34.
class AecDbDispRepSpacePlan100 : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepSpacePlan100);
    AcRxClass* worksWith() const override;
    // "Boundary", "Hatch", "Name".
    std::vector<std::wstring> standardComponents() const override;
    Adesk::Boolean draw(AcGiWorldDraw* context, AcDbEntity* entity) override;
};

// Makes a space in the current space of `db` from an outline in world coordinates (moved so
// that the space's location is the outline's first vertex, at `level`; none: the drawing's
// elevation): style "Standard" (made when missing), space height `height`, the other heights 0.
// The outline is normalised (outer rings counterclockwise); eInvalidInput for an invalid one.
Acad::ErrorStatus aecAddSpace(AcDbDatabase* db, const AecGeProfile& worldOutline, const ACHAR* name, double height,
                              bool associative, AcDbObjectId& id, std::optional<double> level = std::nullopt);

// The standard wall and space content of a drawing: the wall and space styles "Standard" and
// the plan representations of walls and spaces in the three plan display sets.
Acad::ErrorStatus aecEnsureWallSpaceContent(AcDbDatabase* db);
