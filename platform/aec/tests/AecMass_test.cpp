// Mass elements, profile definitions and structural members: plan outlines in world
// coordinates, member styles and shape definitions, the standard content and its plan
// representations, DWG and DXF filing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbLine.h"
#include "AecDbMassElem.h"
#include "AecDisplay.h"
#include "AecFixtures_mass.h"
#include "AecsDbMember.h"
#include "aec_dxf_groups.h"
#include "arch_fixtures.h"

namespace {

using arch::testing::addColumn;
using arch::testing::addMassBox;
using arch::testing::addMassCylinder;

// Absolute tolerance, in drawing units, or radians for the rotation, for values that went through
// trigonometry or scaling.
constexpr double kEps = 1e-9;

// The L of six corners whose extents start at the origin: area 4.
AecGeProfile lProfile() {
    // The area is the 3 x 1 foot plus the 1 x 1 upright. The corners run counterclockwise, and the
    // extents are 3 x 2, the size at which an extrusion leaves the profile unstretched.
    return AecGeProfile(AecGeRing({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}}));
}

// Runs `fn` on the entity of `id` opened for read as a T.
template <class T>
void withOpen(AcDbObjectId id, const std::function<void(T*)>& fn) {
    // ASSERT returns from the function it stands in. A failed open therefore skips `fn` but lets
    // the calling test go on, and an ASSERT that fails inside `fn` leaves only `fn`, so the object
    // is still closed.
    T* object = nullptr;
    ASSERT_EQ(aecOpenObject(object, id, AcDb::kForRead), Acad::eOk);
    fn(object);
    object->close();
}

// The ring is meaningful only when the status is eOk, so tests check the status first.
struct Outline {
    Acad::ErrorStatus status = Acad::eOk;
    AecGeRing ring;
};

// The plan outline of the mass element or member of `id`, and the height it lies at.
Outline planOutline(AcDbObjectId id, double* z = nullptr) {
    Outline o;
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    // The failure is already recorded by the EXPECT above; returning here keeps the null pointer
    // from being used.
    if (entity == nullptr) return o;
    o.status = aecPlanOutline(entity, o.ring, z);
    entity->close();
    return o;
}

void expectExtents(const AecGeRing& ring, AcGePoint2d lowerLeft, AcGePoint2d upperRight, const std::string& what) {
    AcGePoint2d a, b;
    ring.getExtents(a, b);
    EXPECT_NEAR(a.x, lowerLeft.x, kEps) << what;
    EXPECT_NEAR(b.y, lowerLeft.y, kEps) << what;
    EXPECT_NEAR(b.x, upperRight.x, kEps) << what;
    EXPECT_NEAR(a.y, upperRight.y, kEps) << what;
}

TEST(AecMassElem, PlanOutlinesInWorldCoordinates) {
    AcDbDatabase db(true, true);
    AcDbObjectId profileId;
    ASSERT_EQ(aecAddProfileDef(&db, L"L", lProfile(), profileId), Acad::eOk);
    // Adds an extrusion of the L. Width and depth are the size the profile is stretched to, and
    // `at` becomes the centre of its extents in plan.
    const auto extrusion = [&](double width, double depth, const AcGePoint3d& at) {
        AecMassElemParams params;
        params.shape = kAecMassExtrusion;
        params.width = width, params.depth = depth, params.height = 1;
        params.profileDefId = profileId;
        params.location = at;
        AcDbObjectId id;
        EXPECT_EQ(aecAddMassElem(&db, params, id), Acad::eOk);
        return id;
    };
    struct Case {
        const char* what;
        AcDbObjectId id;
        double area;
        AcGePoint2d lowerLeft, upperRight;
        int arcs;
    };
    // Elements are centred on their location: a 4 x 2 box at (40,0) spans 38 to 42 and -1 to 1.
    // Turned by 90 degrees, the width of 4 lies along y. Stretching the L from 3 to 6 wide doubles
    // its area from 4 to 8.
    const Case cases[] = {
        {"box 4 x 2 at (40,0)", addMassBox(&db, {40, 0, 0}, 4, 2, 3), 8, {38, -1}, {42, 1}, 0},
        {"box turned by 90 degrees", addMassBox(&db, {0, 0, 5}, 4, 2, 3, M_PI / 2), 8, {-1, -2}, {1, 2}, 0},
        {"cylinder of radius 0.5", addMassCylinder(&db, {1, 2, 0}, 0.5, 2), M_PI / 4, {0.5, 1.5}, {1.5, 2.5}, 2},
        {"extrusion of the L, 3 x 2", extrusion(3, 2, {20, 0, 0}), 4, {18.5, -1}, {21.5, 1}, 0},
        {"extrusion of the L, stretched to 6 x 2", extrusion(6, 2, {0, 10, 0}), 8, {-3, 9}, {3, 11}, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1, a height the outline call fails to set can't pass for the 0 that most
        // cases expect.
        double z = -1;
        const Outline o = planOutline(c.id, &z);
        ASSERT_EQ(o.status, Acad::eOk) << c.what;
        // Only the turned box lies off the ground, at height 5.
        EXPECT_EQ(z, c.id == cases[1].id ? 5.0 : 0.0) << c.what;
        EXPECT_NEAR(o.ring.signedArea(), c.area, 1e-9) << c.what << ": counterclockwise, of the element's size";
        expectExtents(o.ring, c.lowerLeft, c.upperRight, c.what);
        int arcs = 0;
        // The cylinder's outline is two true arcs, not a polygon, which is why its area matches
        // pi/4 to within 1e-9.
        for (const AecGeRingSeg& seg : o.ring.segments()) arcs += seg.isArc() ? 1 : 0;
        EXPECT_EQ(arcs, c.arcs) << c.what;
    }
    // The turn by 90 degrees shows up in the coordinate system as well: the x axis points along
    // world y while the z axis stays upright.
    withOpen<AecDbMassElem>(cases[1].id, [](AecDbMassElem* e) {
        EXPECT_NEAR(e->rotation(), M_PI / 2, kEps);
        AcGeMatrix3d ecs;
        e->getEcs(ecs);
        EXPECT_TRUE(ecs.getCsOrigin().isEqualTo({0, 0, 5}));
        EXPECT_TRUE(ecs.getCsXAxis().isEqualTo({0, 1, 0}));
        EXPECT_TRUE(ecs.getCsZAxis().isEqualTo({0, 0, 1}));
    });
}

TEST(AecMassElem, ElementsWithoutPlanOutline) {
    AcDbDatabase db(true, true);
    const AcDbObjectId tilted = addMassBox(&db, {0, 0, 0}, 1, 1, 1);
    const AcDbObjectId otherKind = addMassBox(&db, {0, 0, 0}, 1, 1, 1);
    AecMassElemParams params;
    params.shape = kAecMassExtrusion;
    // The id is valid but belongs to a mass box. Adding the element succeeds all the same, and the
    // mismatch comes to light only when the outline is asked for, as eKeyNotFound.
    params.profileDefId = tilted;   // not a profile definition
    AcDbObjectId wrongProfile;
    ASSERT_EQ(aecAddMassElem(&db, params, wrongProfile), Acad::eOk);
    {
        AecDbMassElem* e = nullptr;
        ASSERT_EQ(aecOpenObject(e, tilted, AcDb::kForWrite), Acad::eOk);
        AcGeMatrix3d ecs;
        // The y and z axes are unit vectors, since 0.64 + 0.36 = 1, and perpendicular, since -0.48
        // + 0.48 = 0. The system is therefore accepted, but its z axis leans away from the
        // vertical.
        ecs.setCoordSystem({0, 0, 0}, {1, 0, 0}, {0, 0.8, 0.6}, {0, -0.6, 0.8});
        EXPECT_EQ(e->setEcs(ecs), Acad::eOk);
        // Here x and z have the dot product 1, so the system is refused.
        ecs.setCoordSystem({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 1});
        EXPECT_EQ(e->setEcs(ecs), Acad::eInvalidInput) << "axes that are not perpendicular";
        EXPECT_EQ(e->setWidth(0.0), Acad::eInvalidInput);
        e->close();
        ASSERT_EQ(aecOpenObject(e, otherKind, AcDb::kForWrite), Acad::eOk);
        // setShape takes a kind for which no plan outline can be made; that shows below as
        // eNotApplicable.
        e->setShape(3);
        e->close();
    }
    // The three statuses keep the reasons apart: eNotApplicable for an element that has no plan
    // outline as it stands, eKeyNotFound for a profile that can't be resolved, and
    // eNotThatKindOfClass for an entity of another class.
    EXPECT_EQ(planOutline(tilted).status, Acad::eNotApplicable);
    EXPECT_EQ(planOutline(otherKind).status, Acad::eNotApplicable);
    EXPECT_EQ(planOutline(wrongProfile).status, Acad::eKeyNotFound);
    AecGeRing ring;
    const AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(aecPlanOutline(&line, ring), Acad::eNotThatKindOfClass);

    AcDbObjectId id;
    // With the default parameters, a width of zero alone is enough for a refusal, as is an
    // extrusion that names no profile.
    AecMassElemParams flat;
    flat.width = 0.0;
    EXPECT_EQ(aecAddMassElem(&db, flat, id), Acad::eInvalidInput);
    AecMassElemParams extrusion;
    extrusion.shape = kAecMassExtrusion;
    EXPECT_EQ(aecAddMassElem(&db, extrusion, id), Acad::eInvalidInput) << "no profile";
    // Profile names are compared without regard to case, so "L" collides with the "l" added just
    // before. A ring of two points encloses nothing and is refused too.
    EXPECT_EQ(aecAddProfileDef(&db, L"l", lProfile(), id), Acad::eOk);
    EXPECT_EQ(aecAddProfileDef(&db, L"L", lProfile(), id), Acad::eDuplicateKey);
    EXPECT_EQ(aecAddProfileDef(&db, L"Flat", AecGeProfile(AecGeRing({{0, 0}, {1, 0}})), id), Acad::eInvalidInput);
}

TEST(AecsMember, ColumnsAndTheStandardStyle) {
    AcDbDatabase db(true, true);
    // No standard content is made here beforehand, yet the style and shape lookups below succeed
    // once the column has been added.
    const AcDbObjectId column = addColumn(&db, {1, 1, 0.5}, 3);
    withOpen<AecsDbMember>(column, [](AecsDbMember* m) {
        EXPECT_EQ(m->memberType(), kAecsMemberColumn);
        EXPECT_DOUBLE_EQ(m->length(), 3);
        AcGeMatrix3d ecs;
        m->getEcs(ecs);
        EXPECT_TRUE(ecs.getCsOrigin().isEqualTo({1, 1, 0.5}));
        // The member's x axis is its length axis, so it points up for a column; y and z are then
        // world x and y, and a section drawn in them keeps its orientation in plan.
        EXPECT_TRUE(ecs.getCsXAxis().isEqualTo({0, 0, 1}));
        EXPECT_TRUE(ecs.getCsYAxis().isEqualTo({1, 0, 0}));
        EXPECT_TRUE(ecs.getCsZAxis().isEqualTo({0, 1, 0}));
        std::vector<AcGeVector2d> offsets;
        EXPECT_EQ(m->getComponentOffsets(AecsStructuralMemberContext(m->database()), offsets), Acad::eOk);
        // The standard style has a single component.
        EXPECT_EQ(offsets.size(), 1u);
    });
    // The standard shape definition: a square of side 0.3 in the plan section.
    AcDbObjectId shapeId, styleId;
    // Looking up with other letter cases checks that style and shape names ignore case.
    ASSERT_EQ(aecsMemberShapeDefId(&db, L"STANDARD", shapeId), Acad::eOk);
    ASSERT_EQ(aecsMemberStyleId(&db, L"standard", styleId), Acad::eOk);
    withOpen<AecsDbMemberShapeDef>(shapeId, [](AecsDbMemberShapeDef* s) {
        AecGeRingArray rings;
        ASSERT_EQ(s->getRings(kAecsPlanSection, rings), Acad::eOk);
        ASSERT_EQ(rings.size(), 1u);
        expectExtents(rings[0], {-0.15, -0.15}, {0.15, 0.15}, "standard section");
        // The shape has rings for the plan section only; asking for another representation is an
        // error, not an empty list.
        EXPECT_EQ(s->getRings(1, rings), Acad::eKeyNotFound);
    });
    const Outline o = planOutline(column);
    ASSERT_EQ(o.status, Acad::eOk);
    EXPECT_NEAR(o.ring.signedArea(), 0.09, 1e-12);
    // The section of side 0.3 is centred on the column, so it spans 1 - 0.15 to 1 + 0.15 both
    // ways.
    expectExtents(o.ring, {0.85, 0.85}, {1.15, 1.15}, "column at (1,1)");
}

// Windows and crossings select by the geometric extents: the plan outline's box from the
// element's height up by its own height or length.
TEST(AecMassElem, ExtentsOfPlanOutlineAndHeight) {
    AcDbDatabase db(true, true);
    const AcDbObjectId tilted = addMassBox(&db, {0, 0, 0}, 1, 1, 1);
    withOpen<AecDbMassElem>(tilted, [](AecDbMassElem* e) {
        // withOpen opens for read, and changing the coordinate system needs write access.
        ASSERT_EQ(e->upgradeOpen(), Acad::eOk);
        AcGeMatrix3d ecs;
        ecs.setCoordSystem({0, 0, 0}, {1, 0, 0}, {0, 0.8, 0.6}, {0, -0.6, 0.8});
        EXPECT_EQ(e->setEcs(ecs), Acad::eOk);
    });
    // The z range starts at the element's own height: the box runs from 1 to 1 + 3 = 4, the column
    // from 0.5 to 0.5 + 3 = 3.5. An element without a plan outline has no extents at all, so its
    // corners are left empty and are not compared.
    const struct {
        const char* what;
        AcDbObjectId id;
        Acad::ErrorStatus status;
        AcGePoint3d min, max;
    } cases[] = {
        {"box 4 x 2 x 3 at (40,0,1)", addMassBox(&db, {40, 0, 1}, 4, 2, 3), Acad::eOk, {38, -1, 1}, {42, 1, 4}},
        {"column of length 3 at (1,1,0.5)", addColumn(&db, {1, 1, 0.5}, 3), Acad::eOk, {0.85, 0.85, 0.5}, {1.15, 1.15, 3.5}},
        {"tilted box: no plan outline", tilted, Acad::eInvalidExtents, {}, {}},
    };
    for (const auto& c : cases) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, c.id, AcDb::kForRead), Acad::eOk) << c.what;
        AcDbExtents extents;
        EXPECT_EQ(entity->getGeomExtents(extents), c.status) << c.what;
        entity->close();
        // After a failure the extents hold nothing to compare.
        if (c.status != Acad::eOk) continue;
        EXPECT_TRUE(extents.minPoint().isEqualTo(c.min)) << c.what;
        EXPECT_TRUE(extents.maxPoint().isEqualTo(c.max)) << c.what;
    }
}

TEST(AecsMember, OutlineOfTheLastUsableComponent) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    AcDbObjectId small, wide, flat, style, rotten;
    ASSERT_EQ(aecsAddMemberShapeDef(&db, L"Small", AecGeRing::rectangle({0, 0}, {0.1, 0.1}), small), Acad::eOk);
    ASSERT_EQ(aecsAddMemberShapeDef(&db, L"Wide", AecGeRing::rectangle({0, 0}, {0.4, 0.2}), wide), Acad::eOk);
    // A shape of a single point can be added; it is only passed over later, when an outline is
    // sought.
    ASSERT_EQ(aecsAddMemberShapeDef(&db, L"Point", AecGeRing({{0, 0}}), flat), Acad::eOk);
    // "small" clashes with "Small", so the name alone is reason for refusal.
    EXPECT_EQ(aecsAddMemberShapeDef(&db, L"small", AecGeRing(), rotten), Acad::eDuplicateKey);
    // The last two components can't give an outline, one having a single point and the other a
    // null shape id. The search passes over them and settles on the second, not on the first.
    ASSERT_EQ(aecsAddMemberStyle(&db, L"Twin",
                                 {{L"first", small, {0, 0}}, {L"second", wide, {1, 2}}, {L"unusable", flat, {5, 5}},
                                  {L"missing", AcDbObjectId(), {7, 7}}},
                                 style),
              Acad::eOk);
    AcDbObjectId column;
    ASSERT_EQ(aecsAddColumn(&db, style, {10, 0, 0}, 2.5, column), Acad::eOk);
    const Outline o = planOutline(column);
    ASSERT_EQ(o.status, Acad::eOk);
    // The column's position, the component's offset and the shape's own corners add up: x is 10 +
    // 1 + 0 = 11 to 11.4, y is 0 + 2 + 0 = 2 to 2.2.
    expectExtents(o.ring, {11, 2}, {11.4, 2.2}, "second component, moved by its offset");
    withOpen<AecsDbMember>(column, [](AecsDbMember* m) {
        std::vector<AcGeVector2d> offsets;
        ASSERT_EQ(m->getComponentOffsets(AecsStructuralMemberContext(m->database()), offsets), Acad::eOk);
        // Offsets are returned for all four components, including the two without a usable shape,
        // so their indexes match the style's component list.
        ASSERT_EQ(offsets.size(), 4u);
        EXPECT_EQ(offsets[1], AcGeVector2d(1, 2));
        EXPECT_EQ(offsets[3], AcGeVector2d(7, 7));
    });
    // A beam lies along the plan: no plan section.
    {
        AecsDbMember* m = nullptr;
        ASSERT_EQ(aecOpenObject(m, column, AcDb::kForWrite), Acad::eOk);
        AcGeMatrix3d ecs;
        // The length axis now runs along world x, so the section stands upright and doesn't show
        // in plan.
        ecs.setCoordSystem({10, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
        EXPECT_EQ(m->setEcs(ecs), Acad::eOk);
        EXPECT_EQ(m->setMemberType(kAecsMemberBeam), Acad::eOk);
        // The refused type leaves the member a beam, as the outline status below depends on.
        EXPECT_EQ(m->setMemberType(7), Acad::eInvalidInput);
        m->close();
    }
    EXPECT_EQ(planOutline(column).status, Acad::eNotApplicable);
    AcDbObjectId none;
    // A column needs a length above zero.
    EXPECT_EQ(aecsAddColumn(&db, style, {0, 0, 0}, 0.0, none), Acad::eInvalidInput);
}

TEST(AecMassDisplay, PlanSetsDrawMassElementsAndColumns) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    const AcDbObjectId box = addMassBox(&db, {0, 0, 1}, 4, 2, 3);
    const AcDbObjectId cylinder = addMassCylinder(&db, {0, 0, 0}, 1, 3);
    const AcDbObjectId column = addColumn(&db, {5, 5, 0}, 3);
    // The high, medium and low detail plan sets must all draw the same outlines.
    for (const ACHAR* name : {kAecSetPlanHigh, kAecSetPlanMedium, kAecSetPlanLow}) {
        AcDbObjectId setId;
        ASSERT_EQ(aecDisplaySetId(&db, name, setId), Acad::eOk);
        AecRecordingContext context(&db, setId);
        // The expected number of recorded line segments: four for a rectangle, and more for the
        // cylinder because its arcs are drawn as short chords.
        struct Case { AcDbObjectId id; std::size_t segments; };
        for (const Case& c : {Case{box, 4}, Case{cylinder, 34}, Case{column, 4}}) {
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(acdbOpenAcDbEntity(entity, c.id, AcDb::kForRead), Acad::eOk);
            // Two representations for one class in the same set would draw the outline twice.
            EXPECT_EQ(context.draw(entity), 1) << "one plan representation per class";
            entity->close();
            EXPECT_EQ(context.segments().size(), c.segments);
            if (c.id == box) {
                // Drawing starts at the lower left corner, (-2,-1) for a 4 x 2 box at the origin,
                // and lies at the box's own height of 1.
                EXPECT_EQ(context.segments()[0].first, AcGePoint3d(-2, -1, 1));
            }
            // The context collects segments across draws, so without this the next count would
            // include the previous entity.
            context.clear();
        }
    }
    // Made again: nothing doubles.
    AcDbObjectId setId;
    ASSERT_EQ(aecDisplaySetId(&db, kAecSetPlanLow, setId), Acad::eOk);
    int before = 0;
    withOpen<AecDbDispSet>(setId, [&](AecDbDispSet* set) { before = set->repCount(); });
    // Calling this on a drawing that already has the content must add no further representation to
    // the set.
    ASSERT_EQ(aecsEnsureMemberStandardContent(&db), Acad::eOk);
    withOpen<AecDbDispSet>(setId, [&](AecDbDispSet* set) { EXPECT_EQ(set->repCount(), before); });
}

// The object's DXF items, as the file writer gets them.
AcDbDxfItemList dxfItems(const AcDbObject* object) {
    AcDbDxfItemFiler filer(AcDb::kFileFiler);
    EXPECT_EQ(object->dxfOutFields(&filer), Acad::eOk);
    return filer.items();
}

// The items of the object's own class, from its subclass marker on.
AcDbDxfItemList ownItems(const AcDbObject* object) {
    AcDbDxfItemList items = dxfItems(object);
    const std::wstring marker = object->isA()->name();
    // Group 100 is the subclass marker. Whatever comes before it belongs to the base classes and
    // can differ between an object in the drawing and a copy outside it.
    auto it = std::find_if(items.begin(), items.end(), [&](const AcDbDxfItem& i) { return i.code == 100 && i.text == marker; });
    EXPECT_NE(it, items.end()) << object->isA()->name();
    return AcDbDxfItemList(it, items.end());
}

TEST(AecMassFiling, DwgCopiesKeepEveryField) {
    AcDbDatabase db(true, true);
    AcDbObjectId profileId;
    ASSERT_EQ(aecAddProfileDef(&db, L"L", lProfile(), profileId), Acad::eOk);
    // The numbers all differ, so two fields swapped between writing and reading would show up in
    // the comparison.
    AecMassElemParams params{kAecMassExtrusion, 3, 2, 1.5, 0.4, profileId, {4, 5, 6}, 0.3};
    AcDbObjectId mass, styleId;
    ASSERT_EQ(aecAddMassElem(&db, params, mass), Acad::eOk);
    const AcDbObjectId column = addColumn(&db, {1, 2, 3}, 4);
    AcDbObjectId shapeId;
    ASSERT_EQ(aecsMemberStyleId(&db, L"Standard", styleId), Acad::eOk);
    ASSERT_EQ(aecsMemberShapeDefId(&db, L"Standard", shapeId), Acad::eOk);
    for (const AcDbObjectId id : {profileId, mass, column, styleId, shapeId}) {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk);
        AcDbDwgMemoryFiler filer(AcDb::kCopyFiler, &db);
        ASSERT_EQ(object->dwgOutFields(&filer), Acad::eOk);
        // Reading has to start where writing started, not at the end of the data.
        filer.rewind();
        // create makes an empty object of the same class. It is never added to the database, so
        // the unique_ptr keeps ownership.
        std::unique_ptr<AcDbObject> copy(AcDbObject::cast(object->isA()->create()));
        ASSERT_EQ(copy->dwgInFields(&filer), Acad::eOk) << object->isA()->name();
        // The DXF items serve as a field-by-field comparison: a field the DWG code forgets would
        // come back with its default and differ here.
        EXPECT_EQ(ownItems(copy.get()), ownItems(object)) << object->isA()->name();
        const auto* versions = dynamic_cast<const AecFiledVersions*>(copy.get());
        ASSERT_NE(versions, nullptr);
        // The copy must also remember the version number it was filed with, kept per class.
        EXPECT_EQ(versions->filedVersion(copy->isA()), 30) << object->isA()->name();
        object->close();
    }
}

TEST(AecMassFiling, DxfSaveOpenSaveIsStable) {
    const arch::testing::TempFolder temp("aec_mass");
    const std::string first = temp.file("first.dxf"), second = temp.file("second.dxf");
    {
        // The scope ends the first database before its file is opened again, so everything checked
        // later comes from the file.
        AcDbDatabase db(true, true);
        ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        AcDbObjectId profileId, mass;
        ASSERT_EQ(aecAddProfileDef(&db, L"L", lProfile(), profileId), Acad::eOk);
        ASSERT_EQ(aecAddMassElem(&db, {kAecMassExtrusion, 3, 2, 1, 0.5, profileId, {20, 0, 0}, 0.5}, mass), Acad::eOk);
        addMassBox(&db, {40, 0, 0}, 4, 2, 3);
        addMassCylinder(&db, {0, 0, 0}, 0.5, 2);
        addColumn(&db, {1, 1, 0}, 3);
        ASSERT_EQ(db.saveAs(std::wstring(first.begin(), first.end()).c_str()), Acad::eOk);
    }
    // No default drawing is built, since the file supplies the contents.
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(std::wstring(first.begin(), first.end()).c_str()), Acad::eOk);
    ASSERT_EQ(back.saveAs(std::wstring(second.begin(), second.end()).c_str()), Acad::eOk);
    const auto text = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The objects of a type without the groups that hold handles, which a reopened drawing
    // numbers anew.
    const auto withoutHandles = [](const std::string& dxf, const char* type) {
        std::vector<aectest::Groups> objects = aectest::objectsOf(dxf, type);
        for (auto& o : objects)
            std::erase_if(o, [](const auto& g) { return g.first == 5 || g.first == 330 || g.first == 340 || g.first == 102; });
        return objects;
    };
    const std::string a = text(first), b = text(second);
    for (const char* type : {"AEC_MASS_ELEM", "AECS_MEMBER", "AEC_PROFILE_DEF", "AECS_MEMBER_STYLE", "AECS_MEMBER_SHAPE_DEF",
                             "AEC_DISP_REP_MASS_ELEM_PLAN", "AECS_DISP_REP_MEMBER_PLAN"}) {
        // Two empty lists would compare equal, so each type must first be present.
        EXPECT_FALSE(withoutHandles(a, type).empty()) << type;
        EXPECT_EQ(withoutHandles(a, type), withoutHandles(b, type)) << type;
    }
    const auto boxes = aectest::objectsOf(a, "AEC_MASS_ELEM");
    ASSERT_EQ(boxes.size(), 3u);
    // Index 1 is the box because the extrusion was added before it.
    EXPECT_EQ(aectest::valueOf(boxes[1], 70), "0");
    EXPECT_EQ(aectest::valueOf(boxes[1], 10), "40.0");
    // What was read back still works: outlines come from the profile definition and the style.
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, back.currentSpaceId(), AcDb::kForRead), Acad::eOk);
    std::unique_ptr<AcDbBlockTableRecordIterator> it;
    {
        AcDbBlockTableRecordIterator* raw = nullptr;
        space->newIterator(raw);
        // The raw iterator belongs to the caller; the unique_ptr deletes it at the end of the
        // test.
        it.reset(raw);
    }
    std::vector<double> areas;
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        AecGeRing ring;
        if (aecPlanOutline(entity, ring) == Acad::eOk) areas.push_back(ring.signedArea());
        entity->close();
    }
    space->close();
    // The areas follow the order of adding: extrusion, box, cylinder, column. The extrusion's and
    // the column's depend on references whose handles the text comparison left out, so this shows
    // that those still resolve.
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_NEAR(areas[0], 4.0, 1e-9);
    EXPECT_NEAR(areas[1], 8.0, 1e-9);
    EXPECT_NEAR(areas[2], M_PI / 4, 1e-9);
    EXPECT_NEAR(areas[3], 0.09, 1e-9);
}

TEST(AecMassFiling, DxfInputRefusesBrokenData) {
    AcDbDatabase db(true, true);
    AcDbObjectId profileId;
    ASSERT_EQ(aecAddProfileDef(&db, L"L", lProfile(), profileId), Acad::eOk);
    const AcDbObjectId box = addMassBox(&db, {0, 0, 0}, 1, 1, 1);
    const AcDbObjectId column = addColumn(&db, {0, 0, 0}, 1);
    // Each case spoils the items of a good object.
    const auto dropLastPoint = [](AcDbDxfItemList& items) {
        // Only the point is removed while the stored count stays, so the L claims six corners and
        // supplies five.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->code == 10) {
                // The base of a reverse iterator lies one past its element, so stepping once more
                // gives the forward iterator to the element itself, which erase needs.
                items.erase(std::next(it).base());
                return;
            }
    };
    const auto setPoint = [](int code, AcGePoint3d p) {
        // Replaces the point in every item with this code and leaves the order and number of items
        // alone.
        return [code, p](AcDbDxfItemList& items) {
            for (AcDbDxfItem& item : items)
                if (item.code == code) item = AcDbDxfItem::ofPoint(code, p.x, p.y, p.z);
        };
    };
    struct Case {
        const char* what;
        AcDbObjectId id;
        std::function<void(AcDbDxfItemList&)> spoil;
    };
    // The x axis (0,0,1) falls on the z axis of the upright box, and a zero vector has no
    // direction, so neither can form a coordinate system.
    const Case cases[] = {
        {"a profile with fewer points than counted", profileId, dropLastPoint},
        {"a mass element whose axes are not perpendicular", box, setPoint(11, {0, 0, 1})},
        {"a member whose x axis is zero", column, setPoint(11, {0, 0, 0})},
    };
    for (const Case& c : cases) {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, c.id, AcDb::kForRead), Acad::eOk);
        AcDbDxfItemList items = dxfItems(object);
        const AcDbDxfItemList before = items;
        c.spoil(items);
        // Makes sure the case really changed something; otherwise the refusal would be tested on
        // good data.
        ASSERT_NE(items, before) << c.what;
        // The data is read into a new object of the same class, so the one in the drawing stays as
        // it was and can be closed.
        std::unique_ptr<AcDbObject> fresh(AcDbObject::cast(object->isA()->create()));
        object->close();
        AcDbDxfItemFiler filer(AcDb::kFileFiler, &db);
        filer.setItems(items);
        EXPECT_EQ(fresh->dxfInFields(&filer), Acad::eBadDxfSequence) << c.what;
        filer.setItems(before);
        // The refused read has put the filer in an error state, which has to be cleared before it
        // can read again.
        filer.resetFilerStatus();
        // The unspoiled items must load into another new object, which ties the refusal above to
        // the spoiled item alone.
        std::unique_ptr<AcDbObject> good(AcDbObject::cast(fresh->isA()->create()));
        EXPECT_EQ(good->dxfInFields(&filer), Acad::eOk) << c.what;
    }
}

}  // namespace
