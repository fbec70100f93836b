// Mass elements and profile definitions of the AEC model.
//
// A mass element is a simple body standing on the plane of its coordinate system (origin = its
// location): a box of width (along x), depth (along y) and height, a cylinder of radius and
// height, or the extrusion of the first ring of a profile definition, stretched to width by depth
// and raised to the height. Box and cylinder are centred on the location; an extrusion is centred
// on the middle of its profile's extents. Other shape kinds may be stored but have no outline.
//
// A profile definition is a named profile kept in the named-object dictionary
// "AEC_PROFILE_DEFS" (names compare without regard to case).
//
// DXF: AEC_MASS_ELEM with 100 "AecDbMassElem", 70 shape kind, 40 width, 41 depth, 42 height,
// 43 radius, 10 location, 11 x axis, 210 z axis, 340 profile definition; AEC_PROFILE_DEF with
// 100 "AecDbProfileDef" and the profile's groups (90, 91, 10/42).
#pragma once

#include "AcGeMatrix3d.h"
#include "AecDbBase.h"
#include "AecDisplay.h"
#include "AecGe.h"

// Shape kinds of a mass element.
enum AecMassElemShape { kAecMassBox = 0, kAecMassCylinder = 5, kAecMassExtrusion = 12 };

class AecDbProfileDef : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecDbProfileDef);
    const AecGeProfile& profile() const;
    Acad::ErrorStatus setProfile(const AecGeProfile& profile);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AecGeProfile m_profile;
};

class AecDbMassElem : public AecDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AecDbMassElem);
    AecDbMassElem();

    int shape() const;
    Acad::ErrorStatus setShape(int shape);
    double width() const;
    double depth() const;
    double height() const;
    double radius() const;
    // Sizes must be positive: eInvalidInput otherwise.
    Acad::ErrorStatus setWidth(double width);
    Acad::ErrorStatus setDepth(double depth);
    Acad::ErrorStatus setHeight(double height);
    Acad::ErrorStatus setRadius(double radius);
    AcDbObjectId profileDefId() const;
    Acad::ErrorStatus setProfileDefId(AcDbObjectId id);

    AcGePoint3d location() const;
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    // The angle of the x axis about the z axis, from the plane's reference direction (the world
    // x axis for a z axis of (0,0,1)).
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    // The coordinate system: origin = location, the x, y and z axes.
    void getEcs(AcGeMatrix3d& ecs) const override;
    // Takes origin, x and z axis of the matrix; eInvalidInput unless x and z are perpendicular
    // and not zero.
    Acad::ErrorStatus setEcs(const AcGeMatrix3d& ecs);

    // The outline in the element's own plan: box and cylinder centred on the origin,
    // counterclockwise; an extrusion from its profile definition (opened in the element's
    // database). eNotApplicable for other shape kinds, eInvalidInput for sizes that are not
    // positive, eKeyNotFound when the profile definition cannot be opened or has no ring.
    Acad::ErrorStatus getOwnOutline(AecGeRing& ring) const;
    // The outline in world coordinates (at the location's z): eNotApplicable also when the z
    // axis is not (0,0,1).
    Acad::ErrorStatus getPlanOutline(AecGeRing& ring) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // Draws the plan outline at the location's height.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // The box of the plan outline from the location's height up by the element's height, so that
    // windows and crossings select it; eInvalidExtents without a plan outline.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    Adesk::Int16 m_shape = kAecMassBox;
    double m_width = 1.0, m_depth = 1.0, m_height = 1.0, m_radius = 0.5;
    AcDbObjectId m_profileDefId;
    AcGePoint3d m_location;
    AcGeVector3d m_xAxis = AcGeVector3d::kXAxis;
    AcGeVector3d m_zAxis = AcGeVector3d::kZAxis;
};

// The plan representation of mass elements: draws each as it draws itself.
class AecDbDispRepMassElemPlan : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecDbDispRepMassElemPlan);
    AcRxClass* worksWith() const override;
};

// The profile definition `name` (any case): eKeyNotFound when there is none.
Acad::ErrorStatus aecProfileDefId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id);
// Adds a profile definition: eDuplicateKey when the name is taken, eInvalidInput for an empty
// name or a profile that is not valid.
Acad::ErrorStatus aecAddProfileDef(AcDbDatabase* db, const ACHAR* name, const AecGeProfile& profile, AcDbObjectId& id);

// What a new mass element is made of.
struct AecMassElemParams {
    int shape = kAecMassBox;
    double width = 1.0, depth = 1.0, height = 1.0, radius = 0.5;
    AcDbObjectId profileDefId;   // for an extrusion
    AcGePoint3d location;
    double rotation = 0.0;       // about the world z axis
};
// Makes the mass element (z axis (0,0,1)) and posts it to the model space of the drawing with
// the drawing's current properties.
Acad::ErrorStatus aecAddMassElem(AcDbDatabase* db, const AecMassElemParams& params, AcDbObjectId& id);
