// Doors, windows and window assemblies in walls: where the anchor puts them, what they refuse,
// their filing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDwgMemoryFiler.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "AecStream.h"
#include "aec_dxf_groups.h"
#include "aec_dxf_round_trip.h"

// What a door rep is handed: the door's display data, and the origin of the coordinates it
// draws in (the door's own: its location maps to (0,0,0)).
struct SeenByDoorRep {
    bool doorData = false, windowData = false;
    double frameWidth = -1.0;
    AcGePoint3d origin;
};
// The display code calls the rep, not the test, so the rep leaves its findings in this global. A
// test resets it before drawing, or it would read the results of an earlier draw.
SeenByDoorRep g_seen;

// A door rep that draws nothing and only notes what it is handed. It derives from the door rep, so
// the display system gives it doors.
class TestDoorPlanRep : public AecDbDispRepDoor {
public:
    ACRX_DECLARE_MEMBERS(TestDoorPlanRep);
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override {
        g_seen.doorData = data->doorDisplayData() != nullptr;
        g_seen.windowData = data->windowDisplayData() != nullptr;
        // Read only when door data is there; otherwise frameWidth keeps -1, which no real frame
        // has.
        if (g_seen.doorData) g_seen.frameWidth = data->doorDisplayData()->frameWidth;
        // The current transform takes the door's own coordinates to the drawing's, so the image of
        // the own origin is the door's location.
        g_seen.origin = stream->currentTransform() * AcGePoint3d::kOrigin;
        return 0;
    }
};

ACRX_DXF_DEFINE_MEMBERS(TestDoorPlanRep, AecDbDispRepDoor, 0, 0, 0, TEST_DOOR_PLAN_REP, AecTest)

namespace {

// A centred wall 0.3 wide and 2.5 high from (0,0.15) to (6,0.15): its faces at y = 0 and 0.3.
struct WallDrawing {
    AcDbDatabase db{true, true};
    AcDbObjectId wall;
    WallDrawing() {
        EXPECT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        EXPECT_EQ(aecAddWall(&db, {0, 0.15, 0}, {6, 0.15, 0}, 0.3, 2.5, AecDbWall::kCenter, wall), Acad::eOk);
    }
    // Fills in the sizes and leaves references, offset and flips at their defaults, which the
    // anchor checks below show to be 0 and false.
    AecOpeningParams at(double distance, double width, double height, double sill) const {
        AecOpeningParams p;
        p.wallId = wall;
        p.distance = distance;
        p.width = width;
        p.height = height;
        p.sill = sill;
        return p;
    }
};

AcGePoint3d locationOf(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    // The failed open has been reported by the line above; returning the origin spares the caller
    // a null dereference.
    if (entity == nullptr) return {};
    // location() belongs to AecDbGeo, not to AcDbEntity. The cast to a reference throws
    // std::bad_cast for an entity of another kind.
    const AcGePoint3d p = dynamic_cast<AecDbGeo&>(*entity).location();
    entity->close();
    return p;
}

// Counts the entities of the current space, so a test can compare the number before and after
// calls that must add nothing.
int entityCount(AcDbDatabase& db) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.currentSpaceId(), AcDb::kForRead), Acad::eOk);
    const int count = static_cast<int>(space->entityIds().size());
    space->close();
    return count;
}

}  // namespace

TEST(AecOpening, CommandExamplesPlaceOpeningsOnTheWallFaces) {
    WallDrawing t;
    AcDbObjectId door, window, assembly;
    ASSERT_EQ(aecAddDoor(&t.db, t.at(2, 1.01, 2.01, 0), door), Acad::eOk);
    ASSERT_EQ(aecAddWindow(&t.db, t.at(4, 1.26, 1.51, 0.9), window), Acad::eOk);
    // The assembly spans 0.5 to 2.9 and the door 2 to 3.01 along the same wall: openings are
    // fitted to the wall, not to each other.
    ASSERT_EQ(aecAddWindowAssembly(&t.db, t.at(0.5, 2.4, 2.1, 0), assembly), Acad::eOk);
    // The default placement differs by kind: the door lies on the face at y = 0, the window is
    // centred by its depth, (0.3 - 0.1) / 2 = 0.1, and the assembly sits on the centre line at
    // 0.15.
    EXPECT_TRUE(locationOf(door).isEqualTo({2, 0, 0})) << locationOf(door).y;
    EXPECT_TRUE(locationOf(window).isEqualTo({4, 0.1, 0.9})) << locationOf(window).y;
    EXPECT_TRUE(locationOf(assembly).isEqualTo({0.5, 0.15, 0})) << locationOf(assembly).y;

    AecDbDoor* d = nullptr;
    ASSERT_EQ(aecOpenObject(d, door, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(d->width(), 1.01);
    EXPECT_DOUBLE_EQ(d->height(), 2.01);
    EXPECT_DOUBLE_EQ(d->frameWidth(), 0.05);
    EXPECT_DOUBLE_EQ(d->depth(), 0.1);
    // The width less the frame on both sides: 1.01 - 2 * 0.05 = 0.91.
    EXPECT_NEAR(d->secondWidth(), 0.91, 1e-12);
    // Unless set, the first leaf takes half the width: 1.01 / 2 = 0.505.
    EXPECT_DOUBLE_EQ(d->firstLeafWidth(), 0.505);
    EXPECT_EQ(d->displayData().frameDepth, 0.1);
    // The ids are copied out because the door is closed before the style and the anchor are
    // opened.
    const AcDbObjectId styleId = d->styleId(), anchorId = d->anchorId();
    d->close();
    EXPECT_EQ(aecStyleName(styleId), L"Standard");
    AecDbDoorStyle* style = nullptr;
    ASSERT_EQ(aecOpenObject(style, styleId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(style->doorType(), 1);
    style->close();
    AecDbOpeningAnchor* anchor = nullptr;
    ASSERT_EQ(aecOpenObject(anchor, anchorId, AcDb::kForRead), Acad::eOk);
    // The opening owns its anchor and the anchor merely refers to the wall, which is why erasing
    // the opening takes the anchor along.
    EXPECT_EQ(anchor->ownerId(), door);
    EXPECT_EQ(anchor->wallId(), t.wall);
    EXPECT_EQ(anchor->distance(), 2.0);
    EXPECT_EQ(anchor->offset(), 0.0);
    EXPECT_EQ(anchor->wallReference(), 0);
    EXPECT_EQ(anchor->openingReference(), 0);
    EXPECT_FALSE(anchor->flipX());
    EXPECT_FALSE(anchor->flipY());
    anchor->close();

    // The opening reps sit in the plan sets, work with their classes and draw nothing.
    for (AcRxClass* cls : {AecDbDoor::desc(), AecDbWindow::desc(), AecDbWindowAssembly::desc()})
        EXPECT_EQ(aecRepsFor(&t.db, cls).size(), 1u) << cls->name();
    AcDbObjectId planSet;
    ASSERT_EQ(aecDisplaySetId(&t.db, kAecSetPlanMedium, planSet), Acad::eOk);
    AecRecordingContext recorder(&t.db, planSet);
    for (AcDbObjectId id : {door, window, assembly}) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        // The 1 stands for the rep that took part, not for anything drawn: the recorder stays
        // empty, as checked after the loop.
        EXPECT_EQ(recorder.draw(entity), 1) << entity->isA()->name();
        entity->close();
    }
    EXPECT_TRUE(recorder.segments().empty());
}

TEST(AecOpening, DoorRepsDrawInTheDoorsCoordinatesWithItsDisplayData) {
    // The class has to be registered before desc() is used below. The static makes this happen
    // once per process, even when the test is repeated.
    static const bool registered = (TestDoorPlanRep::rxInit(), true);
    (void)registered;
    WallDrawing t;
    AcDbObjectId id;
    ASSERT_EQ(aecAddDoor(&t.db, t.at(2, 1.01, 2.01, 0), id), Acad::eOk);
    // A rep is called only through a display set that holds it, so the test rep is put into the
    // plan sets first.
    ASSERT_EQ(aecAddRepToPlanSets(&t.db, TestDoorPlanRep::desc()), Acad::eOk);
    g_seen = {};
    AcDbEntity* door = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(door, id, AcDb::kForRead), Acad::eOk);
    AecStreamObjExplode stream(&t.db);
    aecDrawThroughReps(&stream, door);
    door->close();
    EXPECT_TRUE(g_seen.doorData);
    // The data offers an accessor per kind of object, and the one that does not match the object
    // drawn gives null.
    EXPECT_FALSE(g_seen.windowData);
    EXPECT_DOUBLE_EQ(g_seen.frameWidth, 0.05);
    EXPECT_LT(g_seen.origin.distanceTo(AcGePoint3d(2, 0, 0)), 1e-9) << g_seen.origin.x << "," << g_seen.origin.y;
}

TEST(AecOpening, PropertyDataChangeMarksTheGraphicsModified) {
    WallDrawing t;
    AcDbObjectId id;
    ASSERT_EQ(aecAddWindow(&t.db, t.at(1, 1, 1, 1), id), Acad::eOk);
    AecDbWindow* window = nullptr;
    ASSERT_EQ(aecOpenObject(window, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_FALSE(window->isModifiedGraphics());
    // No geometry changes here: new property data alone has to mark the graphics, so that whatever
    // is drawn from it gets redrawn.
    window->propertyDataChanged();
    EXPECT_TRUE(window->isModifiedGraphics());
    window->close();
}

// The gap between a window's back (y = depth) and the wall's far face, for the anchor's
// references, offset and flip, as schedules report it: 0.1 centred, -0.1 for 1/1, 0.3 flipped.
TEST(AecOpening, WindowBackToFarFaceFollowsTheAnchor) {
    // Without a flip, y is the wall reference (0 centre 0.15, 1 far face 0.3, 2 near face 0) less
    // the opening reference (0 half the depth, 1 nothing, 2 the full depth) plus the offset. For
    // 1/0 and 0.02: 0.3 - 0.05 + 0.02 = 0.27, so the gap is 0.3 - 0.27 - 0.1 = -0.07.
    struct Case {
        int wallRef, openingRef;
        double offset;
        bool flipY;
        double gap;
    } cases[] = {{0, 0, 0.0, false, 0.1},  {0, 0, 0.0, true, 0.1},  {1, 1, 0.0, false, -0.1},
                 {1, 1, 0.0, true, 0.3},   {2, 2, 0.05, false, 0.25}, {0, 2, 0.0, true, 0.25},
                 {1, 0, 0.02, false, -0.07}};
    for (const Case& c : cases) {
        // A new drawing for each case keeps one window to a wall.
        WallDrawing t;
        AecOpeningParams p = t.at(1, 1.26, 1.51, 0.9);
        p.wallReference = c.wallRef;
        p.openingReference = c.openingRef;
        p.offset = c.offset;
        p.flipY = c.flipY;
        AcDbObjectId id;
        ASSERT_EQ(aecAddWindow(&t.db, p, id), Acad::eOk);
        // The wall's left (far) face lies at y = 0.3; own y runs to the wall's left.
        EXPECT_NEAR(0.3 - locationOf(id).y - 0.1, c.gap, 1e-12)
            << c.wallRef << "/" << c.openingRef << " offset " << c.offset << " flip " << c.flipY;
    }
}

TEST(AecOpening, WallFacesOfDoorsAndWindowsFollowTheTables) {
    // The results are the wall's faces in the opening's own y. In the first row the door lies at y
    // = 0 in the wall, so the faces stay at 0 and 0.3.
    struct Case {
        bool door;
        int wallRef, openingRef;
        bool flipY;
        double y1, y2;
    } cases[] = {{true, 0, 0, false, 0.0, 0.3},     {true, 0, 2, false, 0.15, 0.45},
                 {true, 1, 2, true, 0.0, 0.3},      {true, 2, 1, true, 0.0, 0.3},
                 {false, 0, 2, false, -0.25, 0.15}, {false, 1, 2, true, 0.0, 0.3},
                 {false, 2, 0, true, -0.25, 0.05}};
    for (const Case& c : cases) {
        AecOpeningParams p;
        p.wallReference = c.wallRef;
        p.openingReference = c.openingRef;
        p.flipY = c.flipY;
        double y1 = 0.0, y2 = 0.0;
        // A plain calculation from wall width, depth and parameters: it needs no drawing, so the
        // parameters carry no wall id.
        ASSERT_EQ(aecOpeningWallFaces(c.door, 0.3, 0.1, p, y1, y2), Acad::eOk);
        EXPECT_NEAR(y1, c.y1, 1e-12) << c.door << " " << c.wallRef << "/" << c.openingRef << " " << c.flipY;
        EXPECT_NEAR(y2, c.y2, 1e-12) << c.door << " " << c.wallRef << "/" << c.openingRef << " " << c.flipY;
    }
    AecOpeningParams bad;
    // References run from 0 to 2; the next value is refused and not treated as one of them.
    bad.openingReference = 3;
    double y1 = 0.0, y2 = 0.0;
    EXPECT_EQ(aecOpeningWallFaces(false, 0.3, 0.1, bad, y1, y2), Acad::eInvalidInput);
}

TEST(AecOpening, RefusedOpeningsAddNothing) {
    WallDrawing t;
    AcDbObjectId arc;
    // The last argument makes this wall an arc, for the refusal of openings in curved walls below.
    ASSERT_EQ(aecAddWall(&t.db, {0, 5, 0}, {4, 5, 0}, 0.2, 2.5, AecDbWall::kCenter, arc, 0.5), Acad::eOk);
    AcDbObjectId styleId;
    ASSERT_EQ(aecFindStyle(&t.db, kAecWallStyles, L"Standard", styleId), Acad::eOk);
    // Counted after both walls are in, so any later difference would come from an opening that was
    // refused.
    const int before = entityCount(t.db);
    // Limits apply to the far edge of the opening: 5.5 + 1.01 = 6.51 exceeds the length of 6, and
    // 0.6 + 2.0 = 2.6 the height of 2.5. Sizes that are zero or negative get a status of their
    // own.
    struct Case {
        AecOpeningParams params;
        Acad::ErrorStatus status;
    } cases[] = {
        {t.at(5.5, 1.01, 2.0, 0), Acad::eInvalidIndex},   // past the wall's end
        {t.at(-0.01, 1.0, 2.0, 0), Acad::eInvalidIndex},  // before its start
        {t.at(1, 1.0, 2.0, 0.6), Acad::eInvalidIndex},    // above its top
        {t.at(1, 1.0, 2.0, -0.1), Acad::eInvalidIndex},   // below its base
        {t.at(1, 0.0, 2.0, 0), Acad::eInvalidInput},
        {t.at(1, 1.0, -2.0, 0), Acad::eInvalidInput},
    };
    for (const Case& c : cases) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddDoor(&t.db, c.params, id), c.status) << c.params.distance << " " << c.params.sill;
        // A refused call leaves the id null, so a caller can tell from it that nothing was added.
        EXPECT_TRUE(id.isNull());
    }
    AecOpeningParams onArc = t.at(1, 1.0, 2.0, 0);
    onArc.wallId = arc;
    AecOpeningParams onStyle = onArc;
    onStyle.wallId = styleId;
    AcDbObjectId id;
    EXPECT_EQ(aecAddWindow(&t.db, onArc, id), Acad::eNotApplicable);
    // The id names an existing object that is no wall, so this is a matter of class and not of a
    // null id.
    EXPECT_EQ(aecAddWindow(&t.db, onStyle, id), Acad::eNotThatKindOfClass);
    EXPECT_EQ(entityCount(t.db), before);
    // The full length of the wall and its full height fit exactly.
    EXPECT_EQ(aecAddDoor(&t.db, t.at(0, 6.0, 2.5, 0), id), Acad::eOk);
}

TEST(AecOpening, ErasingAnOpeningErasesItsAnchor) {
    WallDrawing t;
    AcDbObjectId door;
    ASSERT_EQ(aecAddDoor(&t.db, t.at(1, 1, 2, 0), door), Acad::eOk);
    AecDbDoor* d = nullptr;
    ASSERT_EQ(aecOpenObject(d, door, AcDb::kForWrite), Acad::eOk);
    // Noted before the erase, since the anchor is looked up by this id afterwards.
    const AcDbObjectId anchor = d->anchorId();
    ASSERT_EQ(d->erase(), Acad::eOk);
    d->close();
    AcDbObject* a = nullptr;
    // The open fails, so nothing was opened through this pointer and there is nothing to close.
    EXPECT_EQ(acdbOpenAcDbObject(a, anchor, AcDb::kForRead), Acad::eWasErased);
    // The last argument allows an erased object to be opened, which erase(false) needs to bring it
    // back. The anchor must return with its door.
    ASSERT_EQ(aecOpenObject(d, door, AcDb::kForWrite, true), Acad::eOk);
    ASSERT_EQ(d->erase(false), Acad::eOk);
    d->close();
    ASSERT_EQ(acdbOpenAcDbObject(a, anchor, AcDb::kForRead), Acad::eOk);
    a->close();
}

TEST(AecOpening, DwgFilingReadsBackWhatItWrites) {
    WallDrawing t;
    AcDbObjectId doorId, windowId;
    ASSERT_EQ(aecAddDoor(&t.db, t.at(1, 1.3, 2.1, 0), doorId), Acad::eOk);
    ASSERT_EQ(aecAddWindow(&t.db, t.at(3, 1.2, 1.2, 1.0), windowId), Acad::eOk);
    AecDbDoor* door = nullptr;
    ASSERT_EQ(aecOpenObject(door, doorId, AcDb::kForWrite), Acad::eOk);
    // The default would be half of 1.3, that is 0.65, so 0.8 can come back only if the leaf width
    // is filed.
    door->setFirstLeafWidth(0.8);
    AcDbDwgMemoryFiler doorFiler;
    ASSERT_EQ(door->dwgOutFields(&doorFiler), Acad::eOk);
    AecDbWindow* window = nullptr;
    ASSERT_EQ(aecOpenObject(window, windowId, AcDb::kForWrite), Acad::eOk);
    // Four different numbers, so that parts filed in a wrong order would show; the second is
    // secondWidth and the last is length.
    window->setSecondPart({0.7, 0.5, 0.3, 0.2});
    AcDbDwgMemoryFiler windowFiler;
    ASSERT_EQ(window->dwgOutFields(&windowFiler), Acad::eOk);
    AecDbOpeningAnchor* anchor = nullptr;
    ASSERT_EQ(aecOpenObject(anchor, door->anchorId(), AcDb::kForWrite), Acad::eOk);
    // The two references differ, and so do the two flips below, so a swapped pair cannot pass
    // unnoticed.
    anchor->setReferences(1, 2);
    anchor->setFlips(true, false);
    anchor->setOffset(0.02);
    AcDbDwgMemoryFiler anchorFiler;
    ASSERT_EQ(anchor->dwgOutFields(&anchorFiler), Acad::eOk);

    // Each object has its own filer, rewound before the read. The originals stay open until the
    // end because the checks still compare with them.
    doorFiler.rewind();
    AecDbDoor doorBack;
    ASSERT_EQ(doorBack.dwgInFields(&doorFiler), Acad::eOk);
    EXPECT_TRUE(doorBack.location().isEqualTo(door->location()));
    EXPECT_EQ(doorBack.width(), 1.3);
    EXPECT_EQ(doorBack.height(), 2.1);
    EXPECT_EQ(doorBack.depth(), 0.1);
    EXPECT_EQ(doorBack.firstLeafWidth(), 0.8);
    EXPECT_EQ(doorBack.leafThickness(), door->leafThickness());
    EXPECT_EQ(doorBack.styleId(), door->styleId());
    EXPECT_EQ(doorBack.anchorId(), door->anchorId());
    windowFiler.rewind();
    AecDbWindow windowBack;
    // secondPart is optional: hasSecondPart() has to come back with it, or the numbers would mean
    // nothing.
    ASSERT_EQ(windowBack.dwgInFields(&windowFiler), Acad::eOk);
    EXPECT_TRUE(windowBack.hasSecondPart());
    EXPECT_EQ(windowBack.secondPart().secondWidth, 0.5);
    EXPECT_EQ(windowBack.secondPart().length, 0.2);
    anchorFiler.rewind();
    AecDbOpeningAnchor anchorBack;
    ASSERT_EQ(anchorBack.dwgInFields(&anchorFiler), Acad::eOk);
    EXPECT_EQ(anchorBack.wallId(), t.wall);
    EXPECT_EQ(anchorBack.distance(), 1.0);
    EXPECT_EQ(anchorBack.offset(), 0.02);
    EXPECT_EQ(anchorBack.wallReference(), 1);
    EXPECT_EQ(anchorBack.openingReference(), 2);
    EXPECT_TRUE(anchorBack.flipX());
    EXPECT_FALSE(anchorBack.flipY());
    anchor->close();
    window->close();
    door->close();
}

TEST(AecOpening, DxfKeepsOpeningsAnchorsAndStyles) {
    WallDrawing t;
    AcDbObjectId id;
    // One id serves both calls because the checks go by the DXF text and not by the objects.
    ASSERT_EQ(aecAddDoor(&t.db, t.at(2, 1.01, 2.01, 0), id), Acad::eOk);
    ASSERT_EQ(aecAddWindow(&t.db, t.at(4, 1.26, 1.51, 0.9), id), Acad::eOk);
    AcDbDatabase back(false, true);
    const std::string dxf = aectest::stableDxfRoundTrip(t.db, back);
    const auto doors = aectest::objectsOf(dxf, "AEC_DOOR");
    const auto windows = aectest::objectsOf(dxf, "AEC_WINDOW");
    const auto anchors = aectest::objectsOf(dxf, "AEC_ANCHOR_OPENING");
    const auto styles = aectest::objectsOf(dxf, "AEC_DOOR_STYLE");
    ASSERT_EQ(doors.size(), 1u);
    ASSERT_EQ(windows.size(), 1u);
    // One anchor for each opening, filed in the order of the openings: the first is the door's,
    // the second the window's.
    ASSERT_EQ(anchors.size(), 2u);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(aectest::valueOf(windows[0], 20), "0.1");
    EXPECT_EQ(aectest::valueOf(windows[0], 30), "0.9");
    EXPECT_EQ(aectest::valueOf(doors[0], 40), "1.01");
    EXPECT_EQ(aectest::valueOf(doors[0], 41), "2.01");
    // 340 is the door's reference to its style and 360 the anchor it owns; both are matched with
    // group 5, the handle of the target.
    EXPECT_EQ(aectest::valueOf(doors[0], 340), aectest::valueOf(styles[0], 5));
    EXPECT_EQ(aectest::valueOf(doors[0], 360), aectest::valueOf(anchors[0], 5));
    EXPECT_EQ(aectest::valueOf(styles[0], 70), "1");
    // The window's distance of 4 shows that this is its anchor; the two zeros below are an unset
    // reference and an unset flip.
    EXPECT_EQ(aectest::valueOf(anchors[1], 40), "4.0");
    EXPECT_EQ(aectest::valueOf(anchors[1], 70), "0");
    EXPECT_EQ(aectest::valueOf(anchors[1], 291), "0");
}
