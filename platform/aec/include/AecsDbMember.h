// Structural members of the AEC model: members (beams, columns, braces), their styles and the
// shape definitions the styles' components name.
//
// A member runs from its location along the x axis of its coordinate system for its length; its
// cross-section lies in the plane of its y and z axes. A column stands upright: x (0,0,1),
// y (1,0,0), z (0,1,0). A member style is an ordered list of components, each naming a shape
// definition and a 2D offset of the component in the section plane. A shape definition keeps its
// section rings per representation number; number 2 is the plan section.
//
// Styles and shape definitions are kept in the named-object dictionaries "AEC_MEMBER_STYLES" and
// "AEC_MEMBER_SHAPE_DEFS" (names compare without regard to case). The standard content of a
// drawing has the shape definition "Standard" (a square of side 0.3 centred on the member's axis)
// and the style "Standard" with one component "Standard" on it.
//
// DXF: AECS_MEMBER with 100 "AecsDbMember", 70 member type, 10 location, 11 x, 12 y and 13 z
// axis, 40 length, 340 style; AECS_MEMBER_STYLE with 100 "AecsDbMemberStyle", 90 count, per
// component 1 name, 340 shape definition, 11 offset; AECS_MEMBER_SHAPE_DEF with 100
// "AecsDbMemberShapeDef", per representation 70 number and its rings as a profile (90, 91,
// 10/42).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "AcGeMatrix3d.h"
#include "AcGeVector2d.h"
#include "AecDbBase.h"
#include "AecDisplay.h"
#include "AecGe.h"

// Member types.
enum AecsMemberType { kAecsMemberBeam = 0, kAecsMemberColumn = 1, kAecsMemberBrace = 2 };

// The plan section of a shape definition.
inline constexpr int kAecsPlanSection = 2;

class AecsDbMemberShapeDef : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecsDbMemberShapeDef);
    // The rings of a representation: eKeyNotFound when the definition has none for it.
    Acad::ErrorStatus getRings(int representation, AecGeRingArray& rings) const;
    // Sets (or replaces) the rings of a representation.
    Acad::ErrorStatus setRings(int representation, const AecGeRingArray& rings);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::vector<std::pair<int, AecGeProfile>> m_sections;
};

// One component of a member style.
struct AecsMemberComponent {
    std::wstring name;
    AcDbObjectId shapeDefId;
    AcGeVector2d offset;
};

class AecsDbMemberStyle : public AecDbDictRecord {
public:
    ACRX_DECLARE_MEMBERS(AecsDbMemberStyle);
    int componentCount() const;
    // Null outside 0 to componentCount() - 1.
    const AecsMemberComponent* componentAt(int index) const;
    Acad::ErrorStatus addComponent(const AecsMemberComponent& component);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::vector<AecsMemberComponent> m_components;
};

// The structural-member context of a drawing, set up for a run of member queries.
class AecsStructuralMemberContext {
public:
    explicit AecsStructuralMemberContext(AcDbDatabase* db) : m_db(db) {}
    AcDbDatabase* database() const { return m_db; }

private:
    AcDbDatabase* m_db;
};

class AecsDbMember : public AecDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AecsDbMember);
    AecsDbMember();

    int memberType() const;
    Acad::ErrorStatus setMemberType(int type);
    AcDbObjectId styleId() const;
    Acad::ErrorStatus setStyleId(AcDbObjectId id);
    AcGePoint3d location() const;
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    double length() const;
    // eInvalidInput unless positive.
    Acad::ErrorStatus setLength(double length);

    // The coordinate system: origin = location, x along the member.
    void getEcs(AcGeMatrix3d& ecs) const override;
    // Takes origin, x and y axis of the matrix (z = x × y); eInvalidInput unless x and y are
    // perpendicular and not zero.
    Acad::ErrorStatus setEcs(const AcGeMatrix3d& ecs);

    // The offset of each component of the member's style, in component order, as the context's
    // drawing has it. eKeyNotFound when the style cannot be opened.
    Acad::ErrorStatus getComponentOffsets(const AecsStructuralMemberContext& context,
                                          std::vector<AcGeVector2d>& offsets) const;
    // The plan outline in world coordinates (at the location's height): the plan-section ring of
    // the last component whose shape definition gives a valid one, moved by that component's
    // offset. eNotApplicable when the member is not upright (x axis other than (0,0,1)),
    // eKeyNotFound when no component gives a ring.
    Acad::ErrorStatus getPlanOutline(AecGeRing& ring) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    // Draws the plan outline at the location's height.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // The box of the plan outline from the location's height up by the member's length, so that
    // windows and crossings select it; eInvalidExtents without a plan outline.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    Adesk::Int16 m_type = kAecsMemberColumn;
    AcDbObjectId m_styleId;
    AcGePoint3d m_location;
    AcGeVector3d m_xAxis = AcGeVector3d::kZAxis;
    AcGeVector3d m_yAxis = AcGeVector3d::kXAxis;
    double m_length = 1.0;
};

// The plan representation of structural members: draws each as it draws itself.
class AecsDbDispRepMemberPlan : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecsDbDispRepMemberPlan);
    AcRxClass* worksWith() const override;
};

// The plan outline of a mass element or a structural member (its getPlanOutline: world
// coordinates) and, when `z` is given, the height it lies at (the location's z).
// eNotThatKindOfClass for other entities.
Acad::ErrorStatus aecPlanOutline(const AcDbEntity* entity, AecGeRing& ring, double* z = nullptr);

// The member style or shape definition `name` (any case): eKeyNotFound when there is none.
Acad::ErrorStatus aecsMemberStyleId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id);
Acad::ErrorStatus aecsMemberShapeDefId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id);
// Adds a shape definition with one plan-section ring, or a member style with the given
// components: eDuplicateKey when the name is taken, eInvalidInput for an empty name.
Acad::ErrorStatus aecsAddMemberShapeDef(AcDbDatabase* db, const ACHAR* name, const AecGeRing& planSection,
                                        AcDbObjectId& id);
Acad::ErrorStatus aecsAddMemberStyle(AcDbDatabase* db, const ACHAR* name,
                                     const std::vector<AecsMemberComponent>& components, AcDbObjectId& id);
// Makes the standard shape definition and member style when they are missing, and the plan
// representations of mass elements and members in the three plan display sets.
Acad::ErrorStatus aecsEnsureMemberStandardContent(AcDbDatabase* db);

// Makes an upright column of the style at `location` and posts it to the drawing's current
// space with the drawing's current properties; eInvalidInput for a height that is not positive.
Acad::ErrorStatus aecsAddColumn(AcDbDatabase* db, AcDbObjectId styleId, const AcGePoint3d& location, double height,
                                AcDbObjectId& id);
