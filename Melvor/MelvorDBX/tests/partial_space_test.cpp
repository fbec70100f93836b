// The partial space as the room module and the applications use it: creation over a space,
// drawing and markers, subdivision, holes, the space reactor, area objects, border removal,
// queries and filing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AecPropertySets.h"
#include "AcDbDatabaseReactor.h"
#include "MelvorDisplay.h"
#include "MelvorGeometry.h"
#include "aced/screen.h"
#include "aced/draw_recorder.h"
#include "arch_error_logs.h"
#include "arch_fixtures.h"
#include "arch_modules_loaded.h"
#include "arch_working_drawing.h"
#include "archPartialSpace.h"
#include "rxclass.h"
#include "rxdlinker.h"

namespace {

// The folder is made on the first call and lives until the program ends. The environment below
// receives the function itself, and reportsSoFar reads the error logs under the same folder, so
// both must go through here.
const std::filesystem::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-test"};
    return folder.path();
}

// The call has to happen before the tests start, which the initializer of a namespace-scope
// variable ensures; the pointer itself is not used. GoogleTest owns the environment and deletes
// it.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new arch::testing::ModulesLoaded(tempFolder, {L"Dorvan18.dbx", L"MelvorDBX.dbx"}));

AecGeRing rect(double x0, double y0, double x1, double y1) {
    return AecGeRing::rectangle(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1));
}

// Areas come in leaf order, which the tests rely on to tell the pieces apart. Rounding to
// hundredths lets them compare whole vectors exactly: 23.9999999 becomes 24.
std::vector<double> leafAreas(archPartialSpaceImp* root) {
    AcDbVoidPtrArray leaves;
    root->findAllTerminalContainedPsImp(leaves);
    std::vector<double> areas;
    for (int i = 0; i < leaves.length(); ++i) {
        double a = 0.0;
        static_cast<archPartialSpaceImp*>(leaves[i])->area(a);
        areas.push_back(std::round(a * 100.0) / 100.0);
    }
    return areas;
}

// The part count, levels, current level and highest marker.
std::vector<int> counters(const archPartialSpace& ps) {
    // An undivided room gives {1, 1, 100, 1}. After one division it is {3, 2, 100, 2}: the root
    // and its two halves, on two levels, with the border under marker 2.
    Adesk::Int16 count = 0, levels = 0, level = 0;
    Adesk::Int32 marker = 0;
    ps.subSpacesCount(count);
    ps.numLevels(levels);
    ps.currLevel(level);
    ps.maxGsMarker(marker);
    return {count, levels, level, marker};
}

// Fixture with a drawing of its own for rooms and their dividing curves. spaceId belongs to the
// room made last, so a test that calls room() several times can reach only the newest space
// through it.
class PartialSpace : public arch::testing::WorkingDrawing {
protected:
    // A space over the outline and its partial space, linked as the room module links them.
    AcDbObjectId room(const AecGeProfile& outline) {
        // The order matters: the space must be in the drawing before its id, world profile and ECS
        // can be handed to the partial space, and the partial space must be posted before the
        // reactor can be given its id.
        EXPECT_EQ(aecAddSpace(db.get(), outline, L"Room", 2.5, false, spaceId), Acad::eOk);
        AecDbSpace* space = nullptr;
        EXPECT_EQ(aecOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
        AecGeProfile world;
        space->getWorldProfile(world);
        AcGeMatrix3d ecs;
        space->getEcs(ecs);
        AcDbObjectId id;
        EXPECT_EQ(aecPostToDatabase(new archPartialSpace(world, spaceId, ecs), db.get(), id), Acad::eOk);
        // Through this reactor a change of the space reaches the partial space; without it the
        // division would stay behind when the space moves or gets a new outline. The space is open
        // for write because the reactor is added to it.
        space->addReactor(new subSpReactor(id));
        space->close();
        archPartialSpace* ps = open(id);
        ps->setSubSpaceEntPtr(id);
        // The room's own space stands as the area of the undivided root. Later divisions and area
        // assignments must leave that space alive, unlike the area objects made for the leaves.
        ps->root()->setAreaPointer(spaceId);
        ps->root()->setHasAreaAssignment(1);
        ps->close();
        return id;
    }
    AcDbObjectId room10x6() { return room(AecGeProfile(rect(0, 0, 10, 6))); }
    // The caller closes what it gets. Write is the default mode, and while it lasts changes of the
    // space do not arrive, so tests of following close the partial space first. A failed open is
    // recorded and answers null.
    archPartialSpace* open(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForWrite) {
        archPartialSpace* ps = nullptr;
        EXPECT_EQ(aecOpenObject(ps, id, mode), Acad::eOk);
        return ps;
    }
    AcDbObjectId line(double x0, double y0, double x1, double y1) {
        AcDbObjectId id;
        EXPECT_EQ(aecPostToDatabase(new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)), db.get(), id),
                  Acad::eOk);
        return id;
    }
    AcDbObjectId post(AcDbEntity* entity) {
        AcDbObjectId id;
        EXPECT_EQ(aecPostToDatabase(entity, db.get(), id), Acad::eOk);
        return id;
    }
    AcDbObjectIdArray ids(std::initializer_list<AcDbObjectId> list) {
        AcDbObjectIdArray array;
        for (AcDbObjectId id : list) array.append(id);
        return array;
    }
    // Divides the root of the partial space by the curves; the result of the entity.
    bool divide(AcDbObjectId id, const AcDbObjectIdArray& curves, AcDbObjectIdArray* areas = nullptr) {
        // The variant that makes area objects is judged by the ids it hands back, so the array
        // must be empty on entry; old ids in it would make a refused division look successful.
        // Without an array the entity's own result counts.
        archPartialSpace* ps = open(id);
        bool ok = false;
        if (areas != nullptr) {
            ps->subdivideSpaceAndCreateArea(curves, ps->root(), *areas);
            ok = !areas->isEmpty();
        } else {
            ok = ps->subdivideSpace(curves, ps->root());
        }
        ps->close();
        return ok;
    }
    AcDbObjectId spaceId;
};

TEST_F(PartialSpace, ClassIsRegisteredAsTheDrawingExpectsIt) {
    AcRxClass* cls = acrxFindClass(L"archPartialSpace");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->myParent(), AcDbEntity::desc());
    // The DXF name and proxy flags are stored in the class section of a saved drawing, so changing
    // them affects how existing drawings are matched to this class.
    EXPECT_STREQ(cls->dxfName(), L"ARCH_PARTIAL_SPACE");
    int maintenance = 0;
    EXPECT_EQ(cls->getClassVersion(maintenance), 29);
    EXPECT_EQ(maintenance, 6);
    EXPECT_EQ(cls->proxyFlags(), 1);
    // An object from create() belongs to the caller until it is added to a drawing. This one never
    // is, so the unique_ptr may delete it.
    std::unique_ptr<AcRxObject> made(cls->create());
    EXPECT_NE(archPartialSpace::cast(made.get()), nullptr);
}

TEST_F(PartialSpace, NewPartialSpaceDrawsItsOutlineUnderMarkerOne) {
    archPartialSpace* ps = open(room10x6());
    aced::DrawRecorder recorder(db.get());
    // The undivided room answers false here, while a divided one answers true in the next drawing
    // test.
    EXPECT_FALSE(recorder.drawEntity(ps));
    ASSERT_EQ(recorder.primitives().size(), 1u);
    EXPECT_EQ(recorder.primitives()[0].traits.marker, 1);
    AcGePoint3dArray grips;
    AcDbIntArray modes, geomIds;
    ps->getGripPoints(grips, modes, geomIds);
    AcGePoint3dArray snaps;
    ps->getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps, geomIds);
    // Grips and end snaps belong to the borders, not to the outline, and an undivided room has no
    // border.
    EXPECT_TRUE(grips.isEmpty());
    EXPECT_TRUE(snaps.isEmpty());
    EXPECT_EQ(counters(*ps), std::vector<int>({1, 1, 100, 1}));
    ps->close();
}

TEST_F(PartialSpace, ProfileTakesTheFirstGreatestRingAndRefusesOneWithoutArea) {
    archPartialSpace* ps = open(room10x6());
    AecGeProfile rings;
    rings.appendRing(rect(20, 0, 25, 1));   // 5
    rings.appendRing(rect(0, 0, 4, 3));     // 12, the outer ring
    rings.appendRing(rect(1, 1, 2, 2));     // a 1 by 1 hole (area 1)
    rings.appendRing(rect(30, 0, 34, 3));   // 12
    // The rings arrive with areas 5, 12, 1 and 12. The first 12 moves to the front as the outer
    // ring, and the others keep their order: 12, 5, 1, 12. On a tie the earlier ring wins, so the
    // 12 at x = 30 stays last.
    EXPECT_EQ(ps->setProfile(rings), Acad::eOk);
    AecGeProfile kept;
    ps->root()->profile(kept);
    ASSERT_EQ(kept.ringCount(), 4);
    EXPECT_DOUBLE_EQ(kept.rings()[0].area(), 12.0);
    EXPECT_DOUBLE_EQ(kept.rings()[1].area(), 5.0);
    EXPECT_DOUBLE_EQ(kept.rings()[3].area(), 12.0);
    // No ring of positive area: refused, the profile stays.
    AecGeProfile flat;
    // Two points enclose nothing, so the ring has area 0 and cannot serve as an outline.
    flat.appendRing(AecGeRing({AcGePoint2d(0, 0), AcGePoint2d(1, 0)}));
    EXPECT_EQ(ps->setProfile(flat), Acad::eInvalidInput);
    ps->root()->profile(kept);
    EXPECT_EQ(kept.ringCount(), 4);
    // A point on the outline belongs to no leaf; one in a hole to the leaf.
    EXPECT_EQ(ps->findPsImpByPoint(AcGePoint2d(4, 1)), nullptr);
    // The point (1.5, 1.5) is the middle of the hole from (1,1) to (2,2). Holes do not count in
    // this search; the outer ring alone decides, and its edge at x = 4 is outside.
    EXPECT_EQ(ps->findPsImpByPoint(AcGePoint2d(1.5, 1.5)), ps->root());
    EXPECT_FALSE(ps->pointInOutermostPsi(AcGePoint2d(4, 1)));
    EXPECT_TRUE(ps->pointInOutermostPsi(AcGePoint2d(1.5, 1.5)));
    ps->close();
}

TEST_F(PartialSpace, OneLineDividesTheRoomLeftPieceFirst) {
    const AcDbObjectId id = room10x6();
    // The line overshoots the room by 1 at both ends. The node keeps a copy trimmed to the
    // outline, from (4,0) to (4,6).
    const AcDbObjectId cut = line(4, -1, 4, 7);
    ASSERT_TRUE(divide(id, ids({cut})));
    archPartialSpace* ps = open(id);
    EXPECT_EQ(leafAreas(ps->root()), std::vector<double>({24, 36}));
    AcDbCurve* curve = nullptr;
    ps->root()->getCurvePtr(curve);
    AcGePoint3d s, e;
    curve->getStartPoint(s);
    curve->getEndPoint(e);
    EXPECT_TRUE(s.isEqualTo(AcGePoint3d(4, 0, 0)));
    EXPECT_TRUE(e.isEqualTo(AcGePoint3d(4, 6, 0)));
    // Three parts are the root and its two halves, on two levels. The outline keeps marker 1 and
    // the border takes 2, which is the highest.
    EXPECT_EQ(counters(*ps), std::vector<int>({3, 2, 100, 2}));
    aced::DrawRecorder recorder(db.get());
    EXPECT_TRUE(recorder.drawEntity(ps));
    ASSERT_EQ(recorder.primitives().size(), 2u);
    EXPECT_EQ(recorder.primitives()[1].traits.marker, 2);
    // A border's marker leads to the node that holds the dividing curve, here the root, and not to
    // one of the halves. Marker 1 is the outline and leads to no node.
    EXPECT_EQ(ps->findPsImpByGsMarker(2), ps->root());
    EXPECT_EQ(ps->findPsImpByGsMarker(1), nullptr);
    ps->close();
    AcDbLine* drawn = nullptr;
    // The drawing's own line must still start at y = -1, since the division may trim its copy but
    // not the user's entity.
    ASSERT_EQ(acdbOpenObject(drawn, cut, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(drawn->startPoint().isEqualTo(AcGePoint3d(4, -1, 0)));
    drawn->close();
}

TEST_F(PartialSpace, ThreeLinesNumberTheirMarkersInPostOrder) {
    const AcDbObjectId id = room10x6();
    // The cuts leave strips of width 2, 3, 3 and 2 at height 6, hence 12, 18, 18 and 12.
    ASSERT_TRUE(divide(id, ids({line(2, 0, 2, 6), line(5, 0, 5, 6), line(8, 0, 8, 6)})));
    archPartialSpace* ps = open(id);
    EXPECT_EQ(leafAreas(ps->root()), std::vector<double>({12, 18, 18, 12}));
    aced::DrawRecorder recorder(db.get());
    recorder.drawEntity(ps);
    // Pairs of a border's x and its marker, in drawing order. A primitive without points is placed
    // by its centre instead, and marker 1 is left out as the outline.
    std::vector<std::pair<double, long>> markers;
    for (const auto& p : recorder.primitives())
        if (p.traits.marker > 1) markers.emplace_back(p.points.empty() ? p.center.x : p.points[0].x, p.traits.marker);
    // Each later line divides the right part left by the one before, so x = 2 belongs to the root
    // and x = 8 to the deepest divided node. Children are numbered before their parent: 8 gets 2,
    // 5 gets 3 and the root's border gets 4.
    EXPECT_EQ(markers, (std::vector<std::pair<double, long>>{{8, 2}, {5, 3}, {2, 4}}));
    ps->close();
}

TEST_F(PartialSpace, RefusedSubdivisionsKeepTheTree) {
    struct Case {
        const char* what;
        // The entities are handed to the drawing when the case runs, so a case can be used only
        // once.
        std::vector<AcDbEntity*> curves;
        // The code expected in the status argument of the node's subdivideSpace.
        int status;
    };
    // A closed triangle lying wholly inside the room, with no ends that could meet the outline.
    auto closed = [] {
        auto* p = new AcDbPolyline();
        p->addVertexAt(0, AcGePoint2d(1, 1));
        p->addVertexAt(1, AcGePoint2d(3, 1));
        p->addVertexAt(2, AcGePoint2d(3, 3));
        p->setClosed(true);
        return p;
    };
    const std::vector<Case> cases = {
        {"closed polyline", {closed()}, kPsBadCurve},
        {"curves sharing an end", {new AcDbLine(AcGePoint3d(4, 0, 0), AcGePoint3d(4, 6, 0)),
                                    new AcDbLine(AcGePoint3d(4, 6, 0), AcGePoint3d(8, 0, 0))}, kPsCurvesMeet},
        {"a circle", {new AcDbCircle(AcGePoint3d(5, 3, 0), AcGeVector3d::kZAxis, 1.0)}, kPsBadCurve},
        {"a sliver", {new AcDbLine(AcGePoint3d(0.00001, 0, 0), AcGePoint3d(0.00001, 6, 0))}, kPsCurveNotPlaced},
    };
    // The node is called directly, because the call through the entity answers a bool without the
    // reason. Every case gets a new room so that no earlier attempt can affect it. The sliver
    // would cut off 0.00001 * 6 = 0.00006, and is refused as a curve that cannot be placed.
    for (const Case& c : cases) {
        const AcDbObjectId id = room10x6();
        AcDbObjectIdArray curves;
        for (AcDbEntity* e : c.curves) curves.append(post(e));
        archPartialSpace* ps = open(id);
        int status = 0, level = 0, count = 0;
        EXPECT_FALSE(ps->root()->subdivideSpace(curves, status, level, count)) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_TRUE(ps->root()->isTerminal()) << c.what;
        ps->close();
    }
    const AcDbObjectId id = room10x6();
    archPartialSpace* ps = open(id);
    int status = 0, level = 0, count = 0;
    // No curves at all is a success that changes nothing: the count stays at one part.
    EXPECT_TRUE(ps->root()->subdivideSpace(AcDbObjectIdArray(), status, level, count));
    EXPECT_EQ(count, 1);
    ps->close();
}

TEST_F(PartialSpace, HolesGoToTheSideTheyLieOnOrAreRoutedAround) {
    struct Case {
        // Where the vertical cut runs. The column spans x 4.5 to 5.5, so 5 goes through it and 2
        // passes it on the left.
        double x;
        std::vector<double> areas;
        std::vector<int> holes;
    };
    // The room less the column is 60 - 1 = 59. A cut at 5 gives each side 30 - 0.5 = 29.5, with
    // the column's edge becoming part of both outlines. A cut at 2 gives 2 * 6 = 12 and 8 * 6 - 1
    // = 47, the column staying a hole on the right.
    const std::vector<Case> cases = {
        {5, {29.5, 29.5}, {0, 0}},  // through the column: both outlines run around it
        {2, {12, 47}, {0, 1}},      // the column lies right of the line
    };
    for (const Case& c : cases) {
        AecGeProfile outline(rect(0, 0, 10, 6));
        outline.appendRing(rect(4.5, 2.5, 5.5, 3.5));
        const AcDbObjectId id = room(outline);
        ASSERT_TRUE(divide(id, ids({line(c.x, -1, c.x, 7)}))) << c.x;
        archPartialSpace* ps = open(id);
        EXPECT_EQ(leafAreas(ps->root()), c.areas) << c.x;
        archPartialSpaceImp *first = nullptr, *second = nullptr;
        ps->root()->subspacePtrs(first, second);
        AecGeProfile p1, p2;
        first->profile(p1);
        second->profile(p2);
        // The first ring of a profile is the outer one, so the holes are the ring count less one.
        EXPECT_EQ(std::vector<int>({p1.ringCount() - 1, p2.ringCount() - 1}), c.holes) << c.x;
        ps->close();
    }
}

TEST_F(PartialSpace, HoleTouchingTheOutlineAtItsVertexIsTaken) {
    const AcDbObjectId id = room10x6();
    archPartialSpace* ps = open(id);
    AecGeProfile outline(rect(0, 0, 10, 6));
    // A diamond with both diagonals 2, so its area is 2 * 2 / 2 = 2. Its corner (0,3) lies on the
    // room's left edge, which must not make the outline or a later division fail.
    outline.appendRing(AecGeRing({AcGePoint2d(0, 3), AcGePoint2d(1, 2), AcGePoint2d(2, 3), AcGePoint2d(1, 4)}));
    ASSERT_EQ(ps->setProfile(outline), Acad::eOk);
    ps->close();
    ASSERT_TRUE(divide(id, ids({line(5, 0, 5, 6)})));
    ps = open(id);
    // Left of x = 5 there is 5 * 6 - 2 = 28, on the right 5 * 6 = 30.
    EXPECT_EQ(leafAreas(ps->root()), std::vector<double>({28, 30}));
    ps->close();
}

TEST_F(PartialSpace, FollowsItsSpace) {
    const AcDbObjectId id = room10x6();
    ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
    // The space is closed again before this returns, so the partial space can be examined straight
    // afterwards.
    auto transformSpace = [&](const AcGeMatrix3d& m) {
        AecDbSpace* space = nullptr;
        ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
        space->transformBy(m);
        space->close();
    };
    // The curve belongs to the node, so its end points are copied out while the partial space is
    // still open.
    auto dividingLine = [&](AcGePoint3d& s, AcGePoint3d& e) {
        archPartialSpace* ps = open(id, AcDb::kForRead);
        AcDbCurve* curve = nullptr;
        ps->root()->getCurvePtr(curve);
        curve->getStartPoint(s);
        curve->getEndPoint(e);
        ps->close();
    };
    // The trimmed border from (4,0) to (4,6) becomes (14,5) to (14,11).
    transformSpace(AcGeMatrix3d::translation(AcGeVector3d(10, 5, 0)));
    AcGePoint3d s, e;
    dividingLine(s, e);
    EXPECT_TRUE(s.isEqualTo(AcGePoint3d(14, 5, 0))) << s.x << "," << s.y;
    EXPECT_TRUE(e.isEqualTo(AcGePoint3d(14, 11, 0))) << e.x << "," << e.y;

    // The moved room spans (10,5) to (20,11), so this turns it by 30 degrees about its own centre.
    // The border must follow a second change that builds on the first.
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(M_PI / 6, AcGeVector3d::kZAxis, AcGePoint3d(15, 8, 0));
    transformSpace(turn);
    dividingLine(s, e);
    EXPECT_TRUE(s.isEqualTo(turn * AcGePoint3d(14, 5, 0))) << s.x << "," << s.y;
    EXPECT_TRUE(e.isEqualTo(turn * AcGePoint3d(14, 11, 0))) << e.x << "," << e.y;
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForRead), Acad::eOk);
    AcGeMatrix3d ecs;
    space->getEcs(ecs);
    space->close();
    archPartialSpace* ps = open(id, AcDb::kForRead);
    // The partial space keeps the inverse of its space's ECS. It has to be renewed by the move and
    // by the turn, or it would no longer match the space.
    EXPECT_TRUE(ps->spaceMatrixInverse().isEqualTo(ecs.inverse()));
    // Moving and turning keep sizes, so the leaves still have the areas of the first division.
    EXPECT_EQ(leafAreas(ps->root()), std::vector<double>({24, 36}));
    ps->close();

    // While the partial space is open for writing, a change of the space does not reach it.
    ps = open(id);
    transformSpace(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
    ps->close();
    AcGePoint3d s2, e2;
    dividingLine(s2, e2);
    // The space has gone 1 further in x, yet the border is where the turn left it. The missed
    // change is not made up when the partial space is closed.
    EXPECT_TRUE(s2.isEqualTo(s));
}

TEST_F(PartialSpace, NewOutlineReachesTheLeavesAreaObjects) {
    const AcDbObjectId id = room10x6();
    AcDbObjectIdArray areas;
    ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)}), &areas));
    ASSERT_EQ(areas.length(), 2);
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
    // The room grows from 6 to 8 in height. The border, trimmed at y = 6, has to be carried on to
    // y = 8 for the halves to stay separate.
    space->setProfile(AecGeProfile(rect(0, 0, 10, 8)));
    space->close();
    std::vector<double> got;
    for (int i = 0; i < areas.length(); ++i) {
        AecDbArea* area = nullptr;
        ASSERT_EQ(aecOpenObject(area, areas[i], AcDb::kForRead), Acad::eOk);
        got.push_back(area->area());
        area->close();
    }
    // The sizes are read from the area objects and not from the nodes: 4 * 8 = 32 and 6 * 8 = 48.
    EXPECT_EQ(got, std::vector<double>({32, 48}));
}

TEST_F(PartialSpace, AreaObjectsFollowDivisionsAndNames) {
    const AcDbObjectId id = room10x6();
    AcDbObjectIdArray first;
    ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)}), &first));
    ASSERT_EQ(first.length(), 2);
    // The room's space stays: the room goes on pointing at it.
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForRead), Acad::eOk);
    space->close();

    archPartialSpace* ps = open(id);
    AcDbVoidPtrArray leaves;
    ps->root()->findAllTerminalContainedPsImp(leaves);
    auto* left = static_cast<archPartialSpaceImp*>(leaves[0]);
    AcDbObjectIdArray second;
    // The left half, 4 by 6, is cut at x = 1 and x = 2 into strips of width 1, 1 and 2, so three
    // new area objects with 6, 6 and 12 are expected.
    ps->subdivideSpaceAndCreateArea(ids({line(1, 0, 1, 6), line(2, 0, 2, 6)}), left, second);
    ASSERT_EQ(second.length(), 3);
    std::vector<double> sizes;
    for (int i = 0; i < second.length(); ++i) {
        AecDbArea* area = nullptr;
        ASSERT_EQ(aecOpenObject(area, second[i], AcDb::kForRead), Acad::eOk);
        sizes.push_back(area->area());
        area->close();
    }
    EXPECT_EQ(sizes, std::vector<double>({6, 6, 12}));
    // Set on the entity, the name has to reach the area objects of all the leaves, both those of
    // the second division and the right half's from the first.
    ps->setSpaceName(L"Kitchen");
    ps->close();
    AcDbObject* erased = nullptr;
    // The left half is no longer a leaf, so the area object it had from the first division must be
    // gone.
    EXPECT_EQ(acdbOpenAcDbObject(erased, first[0], AcDb::kForRead), Acad::eWasErased);
    for (AcDbObjectId areaId : {second[0], second[2], first[1]}) {
        AecDbArea* area = nullptr;
        ASSERT_EQ(aecOpenObject(area, areaId, AcDb::kForRead), Acad::eOk);
        EXPECT_STREQ(area->name(), L"Kitchen");
        area->close();
    }
    // A failed division keeps the leaf's area object and answers no ids.
    ps = open(id);
    // The array still holds the two leaves of the earlier search and is emptied before it is
    // filled again.
    leaves.setLogicalLength(0);
    ps->root()->findAllTerminalContainedPsImp(leaves);
    // The three strips of the left half come first in leaf order, at 0 to 2, so the untouched
    // right half is now at 3.
    auto* right = static_cast<archPartialSpaceImp*>(leaves[3]);
    AcDbObjectIdArray none;
    // A circle is refused as a dividing curve. The old area object must not be erased before the
    // division is known to work, or the right half would be left without one.
    ps->subdivideSpaceAndCreateArea(ids({post(new AcDbCircle(AcGePoint3d(7, 3, 0), AcGeVector3d::kZAxis, 1))}), right,
                                    none);
    ps->close();
    EXPECT_TRUE(none.isEmpty());
    AecDbArea* kept = nullptr;
    EXPECT_EQ(aecOpenObject(kept, first[1], AcDb::kForRead), Acad::eOk);
    if (kept != nullptr) kept->close();
}

// A leaf given its area object twice keeps one: the first is erased, while the room's own
// space, which stands as the undivided root's area, stays. The group's name reaches the node and
// the area object's description.
TEST_F(PartialSpace, AreaObjectAssignedTwiceLeavesOneAndShowsItsGroup) {
    const AcDbObjectId id = room10x6();
    archPartialSpace* ps = open(id);
    archPartialSpaceImp* leaf = ps->root();
    AcDbObjectId first, second;
    // The root's area is the room's space at this point. The first assignment replaces the pointer
    // but must not erase the space; the second finds a real area object and erases it.
    ASSERT_TRUE(leaf->assignAreaStyle(first));
    ASSERT_TRUE(leaf->assignAreaStyle(second));
    AcDbObjectId zoneId;
    ASSERT_EQ(aecAddZone(db.get(), L"Office", AcDbObjectId(), AcGePoint3d::kOrigin, zoneId), Acad::eOk);
    EXPECT_EQ(leaf->setAreaGroupPtr(zoneId), Acad::eOk);
    EXPECT_EQ(leaf->areaGroupName(), L"Office");
    // Not an area group: only the id changes.
    EXPECT_EQ(leaf->setAreaGroupPtr(spaceId), Acad::eOk);
    AcDbObjectId group;
    leaf->areaGroupPtr(group);
    EXPECT_EQ(group, spaceId);
    EXPECT_EQ(leaf->areaGroupName(), L"Office");
    ps->close();
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, first, AcDb::kForRead), Acad::eWasErased);
    AecDbArea* area = nullptr;
    ASSERT_EQ(aecOpenObject(area, second, AcDb::kForRead), Acad::eOk);
    // The description must be on the area object that is still in use, the second one, and it
    // stays Office after the group id was changed to the space.
    EXPECT_STREQ(area->description(), L"Office");
    area->close();
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForRead), Acad::eOk);
    space->close();
}

TEST_F(PartialSpace, RemovingBorders) {
    // One division: the merged leaf keeps the first area object, which covers the room.
    {
        const AcDbObjectId id = room10x6();
        AcDbObjectIdArray areas;
        ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)}), &areas));
        archPartialSpace* ps = open(id);
        archPartialSpaceImp* root = ps->root();
        // Starts at a value that neither outcome uses, so the check below shows that the call
        // filled it in.
        int caseCode = -1;
        EXPECT_TRUE(root->checkIfDelBorderPossible(caseCode));
        EXPECT_EQ(caseCode, 0);
        archPartialSpaceImp *a = nullptr, *b = nullptr;
        root->subspacePtrs(a, b);
        // With two leaves on either side the root simply becomes a leaf again: 24 + 36 = 60. The
        // first leaf's area object is extended to the whole room and the second one's is erased.
        ps->deleteBorder(root, a, b);
        EXPECT_TRUE(root->isTerminal());
        ps->close();
        AecDbArea* area = nullptr;
        ASSERT_EQ(aecOpenObject(area, areas[0], AcDb::kForRead), Acad::eOk);
        EXPECT_DOUBLE_EQ(area->area(), 60.0);
        area->close();
        AcDbObject* erased = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(erased, areas[1], AcDb::kForRead), Acad::eWasErased);
    }
    // A border on which another ends cannot be removed.
    {
        const AcDbObjectId id = room10x6();
        ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
        archPartialSpace* ps = open(id);
        archPartialSpaceImp *a = nullptr, *b = nullptr;
        ps->root()->subspacePtrs(a, b);
        int status = 0, level = 0, count = 0;
        // The new border starts at (4,3), on the first border. Removing x = 4 would leave that end
        // without anything to stop at.
        ASSERT_TRUE(b->subdivideSpace(ids({line(4, 3, 10, 3)}), status, level, count));
        int caseCode = -1;
        EXPECT_FALSE(ps->root()->checkIfDelBorderPossible(caseCode));
        // The code is 1 here with a refusal and 1 again below with a permission. It describes how
        // the tree lies, and the returned bool alone says whether the border may go.
        EXPECT_EQ(caseCode, 1);
        ps->close();
    }
    // The right half divided again off the first line: the left half merges with the piece
    // that touches the line and the root takes the second border.
    {
        const AcDbObjectId id = room10x6();
        ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
        archPartialSpace* ps = open(id);
        archPartialSpaceImp* root = ps->root();
        archPartialSpaceImp *left = nullptr, *right = nullptr;
        root->subspacePtrs(left, right);
        int status = 0, level = 0, count = 0;
        // The right half, 6 wide, becomes two pieces of 3 * 6 = 18: one from x = 4 to 7 and one
        // from 7 to 10. The new border runs beside the first and does not touch it.
        ASSERT_TRUE(right->subdivideSpace(ids({line(7, 0, 7, 6)}), status, level, count));
        int caseCode = -1;
        EXPECT_TRUE(root->checkIfDelBorderPossible(caseCode));
        EXPECT_EQ(caseCode, 1);
        AcDbVoidPtrArray leaves;
        root->findAllTerminalContainedPsImp(leaves);
        AcDbCurve* border = nullptr;
        root->getCurvePtr(border);
        archPartialSpaceImp *a = nullptr, *b = nullptr;
        // Looks among the leaves for the two that meet at the root's border. On the right that is
        // the piece from 4 to 7, a grandchild of the root, and not the right half itself, which is
        // no leaf any more.
        ASSERT_TRUE(root->findAdjacentPsiPair(leaves, border, a, b));
        EXPECT_EQ(a, left);
        EXPECT_EQ(b->getPsiLevelRelative(root), 2);
        ps->deleteBorder(root, a, b, a);
        // The left half and its neighbour merge into 24 + 18 = 42; the piece right of x = 7 keeps
        // 18.
        EXPECT_EQ(leafAreas(root), std::vector<double>({42, 18}));
        root->getCurvePtr(border);
        AcGePoint3d s;
        border->getStartPoint(s);
        EXPECT_DOUBLE_EQ(s.x, 7.0);
        archPartialSpaceImp *c1 = nullptr, *c2 = nullptr;
        root->subspacePtrs(c1, c2);
        // The piece right of x = 7 used to lie two levels below the root. It is now the root's
        // direct child, so its stored level has to be brought up to 2.
        EXPECT_EQ(c2->getHierarchyLevel(), 2);
        ps->close();
    }
}

TEST_F(PartialSpace, Queries) {
    const AcDbObjectId id = room10x6();
    archPartialSpace* ps = open(id);
    // The distance goes in as the limit to beat and comes out as the best found. An undivided room
    // has no border, so both the limit and the null node must come back unchanged.
    double distance = 1e10;
    archPartialSpaceImp* node = nullptr;
    ps->root()->findClosestBorder(AcGePoint2d(5, 3), distance, node);
    EXPECT_EQ(distance, 1e10);
    EXPECT_EQ(node, nullptr);
    ps->close();
    ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
    ps = open(id);
    archPartialSpaceImp *left = nullptr, *right = nullptr;
    ps->root()->subspacePtrs(left, right);
    int status = 0, level = 0, count = 0;
    ASSERT_TRUE(right->subdivideSpace(ids({line(7, 0, 7, 6)}), status, level, count));
    // The point (5.5, 1) is 1.5 away from the border at x = 4 and just as far from the one at x =
    // 7. On such a tie the root's border is the answer.
    ps->root()->findClosestBorder(AcGePoint2d(5.5, 1), distance, node);
    EXPECT_EQ(node, ps->root());
    EXPECT_DOUBLE_EQ(distance, 1.5);

    AcDbVoidPtrArray parts;
    // The outline comes first as a polyline, then the borders with children before their parent: x
    // = 7, then the root's x = 4. This is the order in which the markers are numbered too.
    ps->root()->explode(parts);
    ASSERT_EQ(parts.length(), 3);
    EXPECT_NE(AcDbPolyline::cast(static_cast<AcRxObject*>(parts[0])), nullptr);
    std::vector<double> xs;
    for (int i = 1; i < parts.length(); ++i) {
        AcGePoint3d s;
        static_cast<AcDbCurve*>(parts[i])->getStartPoint(s);
        xs.push_back(s.x);
    }
    EXPECT_EQ(xs, std::vector<double>({7, 4}));
    // The exploded entities are new and in no drawing, so they belong to the caller and are
    // deleted here.
    for (int i = 0; i < parts.length(); ++i) delete static_cast<AcDbEntity*>(parts[i]);

    // The level counts steps up to the given node: 0 for the node itself and 1 for its parent. The
    // left half is a sibling and not an ancestor, which answers -1.
    EXPECT_EQ(right->getPsiLevelRelative(right), 0);
    EXPECT_EQ(right->getPsiLevelRelative(ps->root()), 1);
    EXPECT_EQ(right->getPsiLevelRelative(left), -1);
    left->setHierarchyLevel(70000);
    // The level is kept in 16 bits, so larger values wrap: 70000 - 65536 = 4464.
    EXPECT_EQ(left->getHierarchyLevel(), 4464);
    ps->close();
}

TEST_F(PartialSpace, DwgRecordKeepsLinkCountersMatrixAndTree) {
    // The bulge of 0.5 makes the side from (10,0) to (10,6) an arc, so that the test notices a
    // record that keeps only the corner points.
    const AcDbObjectId id = room(AecGeProfile(AecGeRing({AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 6)},
                                                        {0.0, 0.5, 0.0})));
    ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
    archPartialSpace* ps = open(id, AcDb::kForRead);
    AcDbDwgMemoryFiler out(AcDb::kFileFiler);
    ASSERT_EQ(ps->dwgOutFields(&out), Acad::eOk);
    // Matrix and areas are taken from the original while it is open, to compare with the copy. The
    // areas are not written as numbers because one side is an arc.
    const AcGeMatrix3d matrix = ps->spaceMatrixInverse();
    std::vector<double> areas = leafAreas(ps->root());
    ps->close();

    // The filer stands at the end after writing and has to go back to the start before the same
    // record can be read.
    out.rewind();
    archPartialSpace copy;
    ASSERT_EQ(copy.dwgInFields(&out), Acad::eOk);
    AcDbObjectId space;
    copy.archSpacePtr(space);
    EXPECT_EQ(space, spaceId);
    EXPECT_EQ(counters(copy), std::vector<int>({3, 2, 100, 2}));
    EXPECT_TRUE(copy.spaceMatrixInverse().isEqualTo(matrix));
    ASSERT_NE(copy.root(), nullptr);
    EXPECT_EQ(leafAreas(copy.root()), areas);
    AcDbPolyline* outline = nullptr;
    ASSERT_TRUE(copy.root()->getBoundaryCurvePtr(outline));
    double bulge = 0.0;
    // Vertex 1 starts the arc side, as in the outline given above, so both the bulge and its
    // position in the ring survived.
    outline->getBulgeAt(1, bulge);
    EXPECT_DOUBLE_EQ(bulge, 0.5);
}

TEST_F(PartialSpace, DwgRecordVersionsAndLostSpaces) {
    auto record = [&](Adesk::UInt16 version, AcDb::FilerType type) {
        auto filer = std::make_unique<AcDbDwgMemoryFiler>(type);
        archPartialSpace empty;
        // The qualified call writes just the fields of the base class. The version that follows is
        // then the whole of the partial space's own part.
        empty.AcDbEntity::dwgOutFields(filer.get());
        filer->writeUInt16(version);
        filer->rewind();
        return filer;
    };
    // Version 3 is newer than the 2 that is written and turns the object into a proxy. Version 0
    // is accepted, and the read stops after the number, as the record holds nothing more. Neither
    // leaves a tree behind.
    for (const auto& [version, expected] : std::vector<std::pair<int, Acad::ErrorStatus>>{
             {3, Acad::eMakeMeProxy}, {0, Acad::eOk}}) {
        auto filer = record(static_cast<Adesk::UInt16>(version), AcDb::kCopyFiler);
        archPartialSpace read;
        EXPECT_EQ(read.dwgInFields(filer.get()), expected) << version;
        EXPECT_EQ(read.root(), nullptr);
    }
    // The space of a record read from a file is gone: kept as a proxy; an undo read attaches
    // nothing and answers 0.
    const AcDbObjectId id = room10x6();
    archPartialSpace* ps = open(id, AcDb::kForRead);
    // Both records are written while the space still exists, since the loss of the space has to
    // show in reading and not in writing. Only the kind of filer differs between them.
    AcDbDwgMemoryFiler file(AcDb::kFileFiler), undo(AcDb::kUndoFiler);
    ps->dwgOutFields(&file);
    ps->dwgOutFields(&undo);
    ps->close();
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
    // The records still refer to the space by its id, but it can no longer be opened.
    space->erase();
    space->close();
    file.rewind();
    undo.rewind();
    archPartialSpace fromFile, fromUndo;
    EXPECT_EQ(fromFile.dwgInFields(&file), Acad::eMakeMeProxy);
    EXPECT_EQ(fromUndo.dwgInFields(&undo), Acad::eOk);
}

TEST_F(PartialSpace, DxfRecordOutsideFilesAndItsVersionGroup) {
    const AcDbObjectId id = room10x6();
    archPartialSpace* ps = open(id, AcDb::kForRead);
    AcDbDxfItemFiler file(AcDb::kFileFiler), copy(AcDb::kCopyFiler);
    // A DXF file carries the DWG record instead (written by the file's writer).
    EXPECT_EQ(ps->dxfOutFields(&file), Acad::eNotImplementedYet);
    ASSERT_EQ(ps->dxfOutFields(&copy), Acad::eOk);
    ps->close();
    const AcDbDxfItemList items = copy.items();
    ASSERT_GE(items.size(), 2u);
    // The class's own part is just the subclass marker and the version, so the last two items are
    // all there is to check. Whatever comes before them is written by the base classes.
    EXPECT_EQ(items[items.size() - 2].code, 100);
    EXPECT_EQ(items[items.size() - 2].text, L"archPartialSpace");
    EXPECT_EQ(items.back().code, 70);
    EXPECT_EQ(items.back().integer, 2);

    struct Case {
        const char* name;
        bool withVersion;
        int version;
        Acad::ErrorStatus status;
    };
    for (const Case& c : {Case{"as written", true, 2, Acad::eOk}, Case{"version 1", true, 1, Acad::eOk},
                          Case{"newer version", true, 3, Acad::eMakeMeProxy},
                          Case{"no version group", false, 0, Acad::eInvalidDxfCode}}) {
        SCOPED_TRACE(c.name);
        // Everything but the closing version group is reused, so the cases differ only in the
        // version that is put back or left out.
        AcDbDxfItemList record(items.begin(), items.end() - 1);
        if (c.withVersion) record.push_back(AcDbDxfItem::ofInt(70, c.version));
        AcDbDxfItemFiler in(AcDb::kCopyFiler);
        in.setItems(record);
        archPartialSpace read;
        EXPECT_EQ(read.dxfInFields(&in), c.status);
        if (!c.withVersion) {
            // The filer's message must name the group that is missing. The other cases are not
            // checked for a message.
            EXPECT_NE(std::wstring(in.errorMessage()).find(L"version group code 70"), std::wstring::npos);
        }
    }
}

TEST_F(PartialSpace, ModifiedBorderMovesTheDivisionOrChangesNothing) {
    const AcDbObjectId id = room10x6();
    ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
    archPartialSpace* ps = open(id);
    archPartialSpaceImp* root = ps->root();
    // A new border is handed over with the type of curve it replaces; here both are lines.
    const int type = root->getCurveType();
    // Moving the border from x = 4 to x = 6 turns 24 and 36 into 36 and 24. The line is handed
    // over for good, and the test does not delete it.
    EXPECT_TRUE(ps->modBorder(root, new AcDbLine(AcGePoint3d(6, 0, 0), AcGePoint3d(6, 6, 0)), type));
    EXPECT_EQ(leafAreas(root), std::vector<double>({36, 24}));
    // A border that no longer crosses the room is refused: the previous one stays.
    AcDbLine outside(AcGePoint3d(20, 0, 0), AcGePoint3d(20, 6, 0));
    // A refused border remains the caller's. This one is on the stack, so the node must neither
    // keep nor delete it, and its previous curve has to be in place afterwards.
    EXPECT_FALSE(ps->modBorder(root, &outside, type));
    EXPECT_EQ(leafAreas(root), std::vector<double>({36, 24}));
    AcDbCurve* border = nullptr;
    root->getCurvePtr(border);
    AcGePoint3d s;
    border->getStartPoint(s);
    EXPECT_DOUBLE_EQ(s.x, 6.0);
    ps->close();
}

TEST_F(PartialSpace, GripsAndStretchPointsMoveTheBorderOrRestoreIt) {
    struct Case {
        bool stretch;
        AcGePoint3d picked;   // the point whose index is moved; none found: index 99
        AcGeVector3d offset;
        Acad::ErrorStatus status;
        std::vector<double> areas;
        AcGePoint3d start;    // the dividing line's start afterwards
    };
    // Moving the middle grip by 2 shifts the whole line to x = 6: 36 and 24. Stretching the start
    // alone gives a slanted line from (6,0) to (4,6), and the left part becomes (6 + 4) / 2 * 6 =
    // 30. A move by 16 ends at x = 20, outside the room, and is undone with eNotApplicable.
    const Case cases[] = {
        {false, AcGePoint3d(4, 3, 0), AcGeVector3d(2, 0, 0), Acad::eOk, {36, 24}, AcGePoint3d(6, 0, 0)},
        {true, AcGePoint3d(4, 0, 0), AcGeVector3d(2, 0, 0), Acad::eOk, {30, 30}, AcGePoint3d(6, 0, 0)},
        // The border would leave the room: the line is put back.
        {false, AcGePoint3d(4, 3, 0), AcGeVector3d(16, 0, 0), Acad::eNotApplicable, {24, 36}, AcGePoint3d(4, 0, 0)},
        {true, AcGePoint3d(50, 50, 0), AcGeVector3d(1, 0, 0), Acad::eOk, {24, 36}, AcGePoint3d(4, 0, 0)},
    };
    for (const Case& c : cases) {
        const AcDbObjectId id = room10x6();
        ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
        archPartialSpace* ps = open(id);
        AcGePoint3dArray points;
        AcDbIntArray modes, geomIds;
        if (c.stretch)
            ASSERT_EQ(ps->getStretchPoints(points), Acad::eOk);
        else
            ASSERT_EQ(ps->getGripPoints(points, modes, geomIds), Acad::eOk);
        // The line offers its two ends for stretching and has its middle as a third grip. The
        // undivided outline adds no points of its own.
        EXPECT_EQ(points.length(), c.stretch ? 2 : 3);
        AcDbIntArray indices;
        // The index is found by position, so the test does not depend on the order of the points.
        // When none matches, as for (50,50), 99 stays; an index out of range is ignored and still
        // answers eOk.
        indices.append(99);
        for (int i = 0; i < points.length(); ++i)
            if (points[i].isEqualTo(c.picked)) indices[0] = i;
        const Acad::ErrorStatus es =
            c.stretch ? ps->moveStretchPointsAt(indices, c.offset) : ps->moveGripPointsAt(indices, c.offset);
        EXPECT_EQ(es, c.status) << c.stretch << " " << c.picked.x << "," << c.picked.y;
        EXPECT_EQ(leafAreas(ps->root()), c.areas) << c.stretch << " " << c.picked.x << "," << c.picked.y;
        AcDbCurve* border = nullptr;
        ps->root()->getCurvePtr(border);
        AcGePoint3d start;
        border->getStartPoint(start);
        EXPECT_TRUE(start.isEqualTo(c.start)) << start.x << "," << start.y;
        ps->close();
    }
}

TEST_F(PartialSpace, SlightlyTurnedSpaceTakesItsMoveAsItIs) {
    const AcDbObjectId id = room(AecGeProfile(rect(20, 10, 30, 16)));
    ASSERT_TRUE(divide(id, ids({line(24, 9, 24, 17)})));
    // The border's start is about 22.5 away from the centre of the turn, so 0.0005 radians shift
    // it by about 0.011. Treating so small a turn as none would show clearly in the comparison of
    // the points.
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(0.0005, AcGeVector3d::kZAxis, AcGePoint3d(3, 2, 0));
    const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(10, 5, 0));
    // The turn is applied first and the move after it, each with the space closed in between. For
    // the expected points this reads move * turn, as the matrix on the right acts first.
    for (const AcGeMatrix3d& m : {turn, move}) {
        AecDbSpace* space = nullptr;
        ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
        space->transformBy(m);
        space->close();
    }
    archPartialSpace* ps = open(id, AcDb::kForRead);
    AcDbCurve* curve = nullptr;
    ps->root()->getCurvePtr(curve);
    AcGePoint3d s, e;
    curve->getStartPoint(s);
    curve->getEndPoint(e);
    // The border was trimmed to the room at y 10 and 16, so those ends are carried along and not
    // the drawn ones at 9 and 17.
    EXPECT_TRUE(s.isEqualTo(move * turn * AcGePoint3d(24, 10, 0))) << s.x << "," << s.y;
    EXPECT_TRUE(e.isEqualTo(move * turn * AcGePoint3d(24, 16, 0))) << e.x << "," << e.y;
    EXPECT_EQ(leafAreas(ps->root()), std::vector<double>({24, 36}));
    ps->close();
}

// The marked vectors as (from x, from y, to x, to y), rounded to 1e-6; every one in the complement colour and
// highlighted.
std::vector<std::vector<double>> markedVectors() {
    std::vector<std::vector<double>> out;
    for (const aced::screen::ScreenVector& v : aced::screen::vectors()) {
        EXPECT_EQ(v.color, -1);
        EXPECT_TRUE(v.highlight);
        std::vector<double> ends;
        // Adding 0.0 turns a negative zero into a plain one, so a failed comparison does not print
        // -0.
        for (double value : {v.from.x, v.from.y, v.to.x, v.to.y}) ends.push_back(std::round(value * 1e6) / 1e6 + 0.0);
        out.push_back(ends);
    }
    // The screen is emptied after reading, so the next call sees only what was marked since this
    // one.
    aced::screen::clearVectors();
    return out;
}

TEST_F(PartialSpace, MarksOutlinesAndBordersOnScreen) {
    const AcDbObjectId id = room10x6();
    ASSERT_TRUE(divide(id, ids({line(4, -1, 4, 7)})));
    archPartialSpace* ps = open(id, AcDb::kForRead);
    archPartialSpaceImp* root = ps->root();
    archPartialSpaceImp *left = nullptr, *right = nullptr;
    root->subspacePtrs(left, right);
    // Vectors left by the steps above or by another test would otherwise be counted with the first
    // marking.
    aced::screen::clearVectors();

    const std::vector<std::vector<double>> outline = {{0, 0, 10, 0}, {10, 0, 10, 6}, {10, 6, 0, 6}, {0, 6, 0, 0}};
    root->highlightBoundary();
    EXPECT_EQ(markedVectors(), outline);
    // On the divided root this marks the outline again, side by side as highlightBoundary does.
    // The dividing line is marked by highlightBorder, without the s.
    root->highlightBorders();
    EXPECT_EQ(markedVectors(), outline);
    root->highlightBorder();
    EXPECT_EQ(markedVectors(), (std::vector<std::vector<double>>{{4, 0, 4, 6}}));
    // A leaf has no border; its outline is its own part of the room.
    left->highlightBorder();
    EXPECT_TRUE(markedVectors().empty());
    right->highlightBoundary();
    EXPECT_EQ(markedVectors().size(), 4u);
    ps->close();
}

TEST(ScreenMarking, ArcIsMarkedAsTenChordsOfEqualAngle) {
    aced::screen::clearVectors();
    AecGeChain chain;
    // A half circle of radius 2 about the origin, counter-clockwise from (2,0) to (-2,0).
    chain.append(AecGeRingSeg(AcGePoint2d(2, 0), AcGePoint2d(-2, 0), 1.0));
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. Ten equal
    // steps over 180 degrees are 18 degrees each.
    markRingOnScreen(chain);
    const std::vector<aced::screen::ScreenVector> chords = aced::screen::vectors();
    aced::screen::clearVectors();
    ASSERT_EQ(chords.size(), 10u);
    EXPECT_TRUE(chords.front().from.isEqualTo(AcGePoint3d(2, 0, 0)));
    EXPECT_TRUE(chords.back().to.isEqualTo(AcGePoint3d(-2, 0, 0)));
    // A chord measures 2 * r * sin(angle / 2). With r = 2 and 18 degrees this is 4 * sin(9
    // degrees), about 0.626.
    const double chord = 2.0 * 2.0 * std::sin(M_PI / 20.0);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        EXPECT_NEAR(chords[i].from.distanceTo(chords[i].to), chord, 1e-9) << i;
        EXPECT_NEAR(chords[i].to.asVector().length(), 2.0, 1e-9) << i;
        // The last chord ends on the x axis, where rounding may leave y slightly below 0; hence
        // the small allowance.
        EXPECT_GE(chords[i].to.y, -1e-12) << i;   // upper half: counter-clockwise
        if (i > 0) { EXPECT_TRUE(chords[i].from.isEqualTo(chords[i - 1].to)) << i; }
    }
}

class AreaGroupColour : public arch::testing::WorkingDrawing {
protected:
    // The base class sets up the drawing first. The standard and zone contents must be in it
    // before the representation for zones can be looked up, and the tests need that id in zoneRep.
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(aecEnsureStandardContent(db.get()), Acad::eOk);
        ASSERT_EQ(aecEnsureZoneContent(db.get()), Acad::eOk);
        ASSERT_EQ(aecRepOfClass(db.get(), AecDbDispRepZone::desc(), zoneRep, false), Acad::eOk);
    }
    // A zone made without a style id still has a style; the tests read it back with styleId() to
    // give other zones the same one.
    AcDbObjectId zone(AcDbObjectId styleId = {}) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddZone(db.get(), L"Group", styleId, AcGePoint3d::kOrigin, id), Acad::eOk);
        return id;
    }
    // Gives the object (zone or style) its own override whose hatch has the colour.
    AcDbObjectId overrideHatch(AcDbObjectId objectId, Adesk::UInt16 color) {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, objectId, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId copyId;
        // The override starts as a copy of the default properties, and copyId is that copy.
        // Colouring it leaves the defaults and other objects' overrides as they are.
        EXPECT_EQ(aecAddDisplayOverride(object, zoneRep, aecDefaultDisplayProps(zoneRep), copyId), Acad::eOk);
        object->close();
        setHatch(copyId, color);
        return copyId;
    }
    void setHatch(AcDbObjectId propsId, Adesk::UInt16 color) {
        AecDbDispProps* props = nullptr;
        ASSERT_EQ(aecOpenObject(props, propsId, AcDb::kForWrite), Acad::eOk);
        props->components().find(L"Hatch")->setColorIndex(color);
        props->close();
    }
    std::vector<AecDispOverride> overridesOf(AcDbObjectId id) {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk);
        std::vector<AecDispOverride> items = aecDisplayOverrides(object);
        object->close();
        return items;
    }
    AcDbObjectId zoneRep;
};

TEST_F(AreaGroupColour, RepresentationIsFoundByNameAmongThoseOfAreaGroups) {
    // Upper and lower case do not matter in the name of a representation, unlike the component
    // names and property set names tested below.
    EXPECT_EQ(findDisplayRepByName(AecDbZone::desc(), L"aecdbdisprepzone"), zoneRep);
    AcDbObjectId planRep;
    ASSERT_EQ(aecRepOfClass(db.get(), AecDbDispRepZonePlan::desc(), planRep, false), Acad::eOk);
    EXPECT_EQ(findDisplayRepByName(AecDbZone::desc(), L"AecDbDispRepZonePlan"), planRep);
    for (const ACHAR* other : {L"AecDbDispRepWallPlan", L"Area Group", L""})
        EXPECT_TRUE(findDisplayRepByName(AecDbZone::desc(), other).isNull()) << other;
}

// The colour is looked for in three steps: the group's own override, then a copy of its style's
// override, then a copy of the defaults. A copy stays on the group and is used from then on.
TEST_F(AreaGroupColour, GroupColourComesFromItsOwnStyleOrDefaultProperties) {
    // Without any override the group gets a copy of the defaults, kept and found again.
    const AcDbObjectId plain = zone();
    setHatch(aecDefaultDisplayProps(zoneRep), 4);
    EXPECT_EQ(archPartialSpace::getColorOfAreaGroup(plain), 4);
    const std::vector<AecDispOverride> made = overridesOf(plain);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].repId, zoneRep);
    EXPECT_NE(made[0].propsId, aecDefaultDisplayProps(zoneRep));
    // Asking again must find the copy already made and not add another.
    EXPECT_EQ(getOrCreateDisplayOverride(plain, zoneRep), made[0].propsId);
    setHatch(aecDefaultDisplayProps(zoneRep), 6);   // the group keeps its own copy
    EXPECT_EQ(archPartialSpace::getColorOfAreaGroup(plain), 4);

    // The style's override is copied before the defaults.
    AcDbObjectId styleId;
    {
        AecDbZone* z = nullptr;
        ASSERT_EQ(aecOpenObject(z, plain, AcDb::kForRead), Acad::eOk);
        styleId = z->styleId();
        z->close();
    }
    const AcDbObjectId styleProps = overrideHatch(styleId, 3);
    const AcDbObjectId styled = zone(styleId);
    // The defaults have colour 6 by now, so 3 can only have come from the style.
    EXPECT_EQ(archPartialSpace::getColorOfAreaGroup(styled), 3);
    ASSERT_EQ(overridesOf(styled).size(), 1u);
    // The group must hold a copy: with the style's own properties, a later change to this group
    // would alter every zone of the style.
    EXPECT_NE(overridesOf(styled)[0].propsId, styleProps);

    // The group's own override wins.
    const AcDbObjectId own = zone(styleId);
    overrideHatch(own, 5);
    EXPECT_EQ(archPartialSpace::getColorOfAreaGroup(own), 5);
    // Reading the colour of a group that has its own override adds nothing to it.
    EXPECT_EQ(overridesOf(own).size(), 1u);
}

TEST_F(AreaGroupColour, FailuresAnswerMinusOneOrZero) {
    // No area group: -1 and nothing made.
    AcDbObjectId lineId;
    ASSERT_EQ(aecPostToDatabase(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), db.get(), lineId),
              Acad::eOk);
    // Reading a colour may create an override, so the type has to be checked first. The line must
    // come out without one.
    EXPECT_EQ(archPartialSpace::getColorOfAreaGroup(lineId), -1);
    EXPECT_EQ(archPartialSpace::getColorOfAreaGroup(AcDbObjectId()), -1);
    EXPECT_TRUE(overridesOf(lineId).empty());

    // Properties without the component, or none at all: 0.
    const AcDbObjectId group = zone();
    const AcDbObjectId props = getOrCreateDisplayOverride(group, zoneRep);
    ASSERT_FALSE(props.isNull());
    // 256 is the colour index AutoCAD uses for ByLayer. The component name must match in case too,
    // so hatch is not found and answers 0, the same as a missing component or null properties.
    EXPECT_EQ(getComponentColorIndex(props, L"Hatch"), 256);
    EXPECT_EQ(getComponentColorIndex(props, L"hatch"), 0);
    EXPECT_EQ(getComponentColorIndex(props, L"Nothing"), 0);
    EXPECT_EQ(getComponentColorIndex(AcDbObjectId(), L"Hatch"), 0);

    // A drawing without the representation for area groups: -1.
    AcDbObject* rep = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(rep, zoneRep, AcDb::kForWrite), Acad::eOk);
    rep->erase();
    rep->close();
    // The group was given an override above, yet the answer is -1: the representation is looked up
    // in the drawing first, and without it the override is not reached.
    EXPECT_EQ(archPartialSpace::getColorOfAreaGroup(group), -1);
}

// Counts the objects opened for write in the drawing.
struct WriteWatch : AcDbDatabaseReactor {
    void objectOpenedForModify(const AcDbDatabase*, const AcDbObject* object) override { opened.push_back(object->objectId()); }
    std::vector<AcDbObjectId> opened;
};

TEST_F(AreaGroupColour, OverridesAreTheObjectsOwnTheStylesCopiesOrTheViewsCopies) {
    AcDbObjectId planRep;
    ASSERT_EQ(aecRepOfClass(db.get(), AecDbDispRepZonePlan::desc(), planRep, false), Acad::eOk);
    // The order of this array decides the order of the overrides made further down.
    AcDbObjectIdArray views;
    views.append(zoneRep);
    views.append(planRep);
    const auto hatchOf = [](AcDbObjectId propsId) {
        bool visible = false;
        EXPECT_TRUE(getComponentVisible(propsId, L"Hatch", visible));
        return visible;
    };
    // A zone is made just to learn the style that zones get by default.
    const AcDbObjectId styleId = [&] {
        AecDbZone* z = nullptr;
        EXPECT_EQ(aecOpenObject(z, zone(), AcDb::kForRead), Acad::eOk);
        const AcDbObjectId id = z->styleId();
        z->close();
        return id;
    }();

    // Its own override for one of the two views: only that one changes.
    const AcDbObjectId own = zone();
    const AcDbObjectId ownProps = overrideHatch(own, 5);
    // The bool after the views says that the object is a zone, and the last one is the visibility
    // to set. Nothing names no component; it is passed over and does not make the call fail.
    EXPECT_TRUE(writeDisplayOverrides(own, views, true, {L"Hatch", L"Nothing"}, false));
    ASSERT_EQ(overridesOf(own).size(), 1u);
    EXPECT_FALSE(hatchOf(ownProps));
    // Hiding the hatch for one zone must not reach the defaults, which other zones without
    // overrides use.
    EXPECT_TRUE(hatchOf(aecDefaultDisplayProps(zoneRep)));

    // Without its own: the style's overrides for the views are copied (the style keeps its own).
    const AcDbObjectId styleProps = overrideHatch(styleId, 3);
    const AcDbObjectId styled = zone(styleId);
    EXPECT_TRUE(writeDisplayOverrides(styled, views, true, {L"Hatch"}, false));
    std::vector<AecDispOverride> made = overridesOf(styled);
    // The style has an override for the first view alone, so one copy is made. The plan view gets
    // none, because the defaults are used only when the style has nothing for any of the views.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].repId, zoneRep);
    EXPECT_NE(made[0].propsId, styleProps);
    EXPECT_FALSE(hatchOf(made[0].propsId));
    EXPECT_TRUE(hatchOf(styleProps));
    // The copy takes over the other properties of the style's override as well, here its colour 3.
    EXPECT_EQ(getComponentColorIndex(made[0].propsId, L"Hatch"), 3);

    // Neither: one copy per view of what the view uses, in the order of the views; a component
    // already in the state asked for is not written and the zone is not asked to redraw.
    AcDbObject* style = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(style, styleId, AcDb::kForWrite), Acad::eOk);
    // With the style's override gone, and none on the new zone, the third way is taken.
    ASSERT_EQ(aecRemoveDisplayOverride(style, zoneRep), Acad::eOk);
    style->close();
    const AcDbObjectId plain = zone(styleId);
    EXPECT_TRUE(writeDisplayOverrides(plain, views, true, {L"Hatch"}, true));
    made = overridesOf(plain);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].repId, zoneRep);
    EXPECT_EQ(made[1].repId, planRep);
    // The watch starts after the copies were made, so it records just the repeated requests. The
    // hatch is visible already, and neither the properties nor the zone may be opened for write.
    WriteWatch watch;
    db->addReactor(&watch);
    EXPECT_TRUE(writeDisplayOverrides(plain, views, true, {L"Hatch", L"Nothing"}, true));
    EXPECT_TRUE(setComponentVisible(plain, made[0].propsId, L"Hatch", true));
    // The watch is a local object, so the drawing must let go of it before it goes out of scope;
    // the change that follows is not meant to be recorded either.
    db->removeReactor(&watch);
    EXPECT_TRUE(watch.opened.empty()) << watch.opened.size();
    AecRmCString hatch(L"Hatch");
    AcDbObjectId plainId = plain;
    // This entry takes one component name and a number, where 0 hides the component.
    EXPECT_TRUE(setVisibility(plainId, views, hatch, 0));
    EXPECT_FALSE(hatchOf(made[0].propsId));

    // A space takes its space style; a space is no zone and a zone no space.
    AcDbObjectId spaceId;
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(rect(0, 0, 2, 2)), L"S", 2.5, false, spaceId), Acad::eOk);
    // The flag for zone or space must fit the object: a space passed as a zone and a zone passed
    // as a space are both refused, as are a null object id and null properties.
    EXPECT_FALSE(writeDisplayOverrides(spaceId, views, true, {L"Hatch"}, false));
    EXPECT_FALSE(writeDisplayOverrides(zone(styleId), views, false, {L"Hatch"}, false));
    EXPECT_FALSE(writeDisplayOverrides(AcDbObjectId(), views, true, {L"Hatch"}, false));
    EXPECT_FALSE(setComponentsVisible(plain, AcDbObjectId(), {L"Hatch"}, false));
}

TEST_F(AreaGroupColour, TheLastMatchingStyleOverrideIsCopied) {
    const AcDbObjectId first = zone();
    AcDbObjectId styleId;
    {
        AecDbZone* z = nullptr;
        ASSERT_EQ(aecOpenObject(z, first, AcDb::kForRead), Acad::eOk);
        styleId = z->styleId();
        z->close();
    }
    overrideHatch(styleId, 3);
    // The same representation now has two overrides on the style, 3 and then 7, since adding one
    // does not replace the earlier. The search has to go on to the last match instead of stopping
    // at the first.
    overrideHatch(styleId, 7);
    EXPECT_EQ(getComponentColorIndex(getOrCreateDisplayOverride(zone(styleId), zoneRep), L"Hatch"), 7);
}

TEST_F(AreaGroupColour, ViewsOfAClassAndPropertySetsByExactName) {
    AcDbObjectIdArray views;
    EXPECT_GE(getViewsForGroups(views), 3);
    EXPECT_TRUE(views.contains(zoneRep));
    auto empty = std::make_unique<AcDbDatabase>(true, true);
    // The function works on the current drawing, so a new one without the zone content is made
    // current. The fixture's drawing is put back before the new one is deleted, or the host would
    // be left with a pointer to a deleted drawing.
    acdbHostApplicationServices()->setWorkingDatabase(empty.get());
    EXPECT_EQ(getViewsForGroups(views), 0);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    empty.reset();

    const AcDbObjectId group = zone();
    AcDbObjectId upper, lower, upperSet, lowerSet;
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"RoomData", {L"AecDbZone"}, false, upper), Acad::eOk);
    // The first name is the beginning of the second, so a comparison by prefix would find the
    // wrong set for RoomDataPlus.
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"RoomDataPlus", {L"AecDbZone"}, false, lower), Acad::eOk);
    ASSERT_EQ(aecAttachPropertySet(group, upper, upperSet), Acad::eOk);
    ASSERT_EQ(aecAttachPropertySet(group, lower, lowerSet), Acad::eOk);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, group, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray ids;
    std::vector<std::wstring> names;
    EXPECT_TRUE(getPropertySets(object, ids, names));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"RoomData", L"RoomDataPlus"}));
    AcDbObjectId found;
    EXPECT_TRUE(findPropertySet(object, L"RoomDataPlus", found));
    EXPECT_EQ(found, lowerSet);
    // Another case, a shorter beginning and a trailing blank are all different names.
    for (const ACHAR* other : {L"roomdata", L"Room", L"RoomDataPlus "})
        EXPECT_FALSE(findPropertySet(object, other, found)) << other;
    object->close();
}

}  // namespace

namespace {

// The internal-error lines of the error logs so far.
std::size_t reportsSoFar() { return arch::testing::internalErrorLines(tempFolder() / "c"); }

// Failure paths of the partial spaces, each written to the error log once.
TEST_F(PartialSpace, EachFailurePathReportsOnce) {
    struct Case {
        const char* desc;
        std::function<bool()> call;
    };
    AcDbObjectId made;
    const Case cases[] = {
        {"an area object that cannot be posted", [&] {
             // A node made on its own, belonging to no partial space. The area object it is asked
             // for has to go into model space, which the loop below keeps open.
             archPartialSpaceImp node;
             return node.assignAreaStyle(made);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* modelSpace = nullptr;
        // While model space is open for write here, nobody else can open it to add an entity,
        // which forces the post to fail.
        ASSERT_EQ(table->getAt(L"*Model_Space", modelSpace, AcDb::kForWrite), Acad::eOk);
        table->close();
        const std::size_t before = reportsSoFar();
        EXPECT_FALSE(c.call());
        // Model space is closed again before the next case and before the drawing is taken down.
        modelSpace->close();
        // Exactly one new line: a failure that passes through several functions must not be
        // reported by each of them, nor be lost.
        EXPECT_EQ(reportsSoFar() - before, 1u);
    }
}

}  // namespace
