// Zones of the AEC model: named groups of spaces and areas ("attached objects") and of other
// zones ("child zones"), each kept in order, with a cached sum of their areas; zone styles and
// area styles; and the group class of older drawings, kept readable.
//
// A zone has at most one parent (the zone whose child list holds it); a space may be attached
// to several zones. The area of a zone is the sum of the areas of its attached objects and of
// its child zones, for every area kind. It is cached: attaching, detaching and update() refresh
// it and the cached areas of the zone's ancestors.
#pragma once

#include <string>
#include <vector>

#include "AecDbBase.h"
#include "AecDisplay.h"

inline constexpr const ACHAR* kAecZoneStyles = L"AEC_ZONE_STYLES";
inline constexpr const ACHAR* kAecAreaStyles = L"AEC_AREA_STYLES";

// DXF 100 "AecDbZoneStyle" after the style's groups.
class AecDbZoneStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbZoneStyle);
};

// DXF 100 "AecDbAreaStyle" after the style's groups.
class AecDbAreaStyle : public AecDbStyle {
public:
    ACRX_DECLARE_MEMBERS(AecDbAreaStyle);
    // The id of the area style "Standard" of the drawing (made when missing).
    static Acad::ErrorStatus getIdStandard(AcDbDatabase* db, AcDbObjectId& id);
};

class AecDbZone : public AecDbGeo {
public:
    ACRX_DECLARE_MEMBERS(AecDbZone);

    const ACHAR* name() const;
    Acad::ErrorStatus setName(const ACHAR* name);
    AcDbObjectId styleId() const;
    // A zone style or null; eNotThatKindOfClass for another object.
    Acad::ErrorStatus setStyle(AcDbObjectId styleId);

    // The placement: the zone's coordinate system (location and rotation).
    AcGeMatrix3d placementMatrix() const;
    Acad::ErrorStatus setPlacementMatrix(const AcGeMatrix3d& placement);

    const std::vector<AcDbObjectId>& attachedObjects() const;
    const std::vector<AcDbObjectId>& childZones() const;
    AcDbObjectId parent() const;

    // Attaches a space or area at the end of the list; `added` is the number of members added
    // (0 when it is attached already). eNotThatKindOfClass for other objects, eWrongDatabase for
    // members of another drawing (for zones and spaces alike).
    Acad::ErrorStatus addObject(AcDbObjectId objectId, int& added);
    // Detaches a space or area; a non-member changes nothing (eKeyNotFound).
    Acad::ErrorStatus removeObject(AcDbObjectId objectId);
    // Adds a zone as the last child; it leaves its former parent. eInvalidInput when the zone
    // would become its own ancestor; eNotThatKindOfClass for other objects.
    Acad::ErrorStatus addZone(AcDbObjectId zoneId, int& added);
    // Removes a child zone; a non-member changes nothing (eKeyNotFound).
    Acad::ErrorStatus removeZone(AcDbObjectId zoneId);

    // The cached area (the same sum for every kind; kind 6 is the one the system asks).
    double area(int kind = 6, bool flag = true) const;
    // Recomputes the areas of the zone's child zones, of the zone and of its ancestors.
    Acad::ErrorStatus update();

    // DWG: the placed entity's fields, version, String name, hard pointer style, Double area,
    // soft pointer parent, Int32 count + soft pointer per attached object, Int32 count + soft
    // pointer per child zone. DXF: 100 "AecDbZone", 1 name, 40 cached area, 340 style, 332
    // parent, 90 count + 330 per attached object, 91 count + 331 per child zone.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    void subSetDatabaseDefaults(AcDbDatabase* db) override;

private:
    friend struct AecZoneAccess;
    std::wstring m_name;
    AcDbObjectId m_styleId, m_parent;
    std::vector<AcDbObjectId> m_objects, m_children;
    double m_area = 0.0;
};

// The group of spaces of an older object model (DXF "AEC_AREA_GROUP"). It is only read and
// written again: 100 "AecDbAreaGroup", 1 name.
class AecDbAreaGroup : public AecDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AecDbAreaGroup);
    const ACHAR* name() const;
    Acad::ErrorStatus setName(const ACHAR* name);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::wstring m_name;
};

// The representations of zones. "AecDbDispRepZone" (properties AecDbDispPropsZone: the name
// text's style, height and the diagram size) with the components "Boundary", "Hatch", "Diagram
// Frame", "Diagram Name" stands in the plan sets; "AecDbDispRepZoneDiagram" ("Diagram Lines") and
// "AecDbDispRepZonePlan" ("Outline") are made in every drawing but stand in no set.
class AecDbDispRepZone : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepZone);
    AcRxClass* worksWith() const override;
    AcRxClass* displayPropsClass() const override;
    std::vector<std::wstring> standardComponents() const override;
};

class AecDbDispRepZoneDiagram : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepZoneDiagram);
    AcRxClass* worksWith() const override;
    std::vector<std::wstring> standardComponents() const override;
};

class AecDbDispRepZonePlan : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepZonePlan);
    AcRxClass* worksWith() const override;
    std::vector<std::wstring> standardComponents() const override;
};

// Makes a zone in the current space of `db`: name, style (null: "Standard", made when
// missing), location.
Acad::ErrorStatus aecAddZone(AcDbDatabase* db, const ACHAR* name, AcDbObjectId styleId, const AcGePoint3d& location,
                             AcDbObjectId& id);
// Opens the zone for write and attaches the space, area or zone; `added` as addObject/addZone.
Acad::ErrorStatus aecAttachToZone(AcDbObjectId zoneId, AcDbObjectId memberId, int& added);
// The zone and area styles "Standard" of a drawing, made when missing, and the plan
// representation of multi-view block references in the plan sets.
Acad::ErrorStatus aecEnsureZoneContent(AcDbDatabase* db);
