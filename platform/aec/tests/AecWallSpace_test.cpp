// Walls (connections, plan outline pieces and their loops, plan drawing), spaces and areas
// (placement, outline, heights, styles, reactors) and their DXF filing.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfFile.h"
#include "AcDbObjectReactor.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "aec_dxf_groups.h"

using std::numbers::pi;

namespace {

using Pt = AcGePoint3d;

// A drawing with walls drawn by the same builder as the wall command.
struct Walls {
    // Runs after db below is built, since members are initialised before the constructor's body.
    // EXPECT rather than ASSERT, because an ASSERT returns and cannot stand in a constructor.
    Walls() { EXPECT_EQ(aecEnsureStandardContent(&db), Acad::eOk); }
    AcDbDatabase db{true, true};
    // In drawing order, so tests name a wall by its index: box() gives 0 to 3 in an empty drawing,
    // and the wall added next is 4. An erased wall keeps its entry, so later indices do not shift.
    std::vector<AcDbObjectId> ids;
    // The id is stored even if the wall could not be added, so the indices still fit after a
    // failed expectation.
    AcDbObjectId add(const Pt& a, const Pt& b, double width = 0.24, double bulge = 0.0,
                     AecDbWall::Justification just = AecDbWall::kCenter) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddWall(&db, a, b, width, 2.5, just, id, bulge), Acad::eOk);
        ids.push_back(id);
        return id;
    }
    // The rectangle (0,0)-(5,4), counterclockwise from the origin.
    void box(AecDbWall::Justification just = AecDbWall::kCenter) {
        // The direction matters when just is not kCenter. Going round counterclockwise the room is
        // on the left of each baseline; kLeft puts the left face on the baseline, so the wall's
        // body falls outside the rectangle, and kRight puts it inside.
        add({0, 0, 0}, {5, 0, 0}, 0.24, 0.0, just);
        add({5, 0, 0}, {5, 4, 0}, 0.24, 0.0, just);
        add({5, 4, 0}, {0, 4, 0}, 0.24, 0.0, just);
        add({0, 4, 0}, {0, 0, 0}, 0.24, 0.0, just);
    }
    // Two half circles about (20,0), radius 3.
    void round() {
        // The bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle, and a
        // positive one turns counterclockwise: this wall is the upper half, the next one the
        // lower. With width 0.24 the faces have radii 2.88 and 3.12.
        add({23, 0, 0}, {17, 0, 0}, 0.24, 1.0);
        add({17, 0, 0}, {23, 0, 0}, 0.24, 1.0);
    }
    // Asks for the whole plan at once; each piece carries the id of the wall it belongs to, which
    // is how the tests sort them by wall.
    std::vector<AecWallPiece> pieces() {
        std::vector<AecWallPiece> out;
        EXPECT_EQ(aecWallOutlinePieces(&db, out), Acad::eOk);
        return out;
    }
};

// A straight segment fails the test whatever its length. A ring without segments passes, so
// callers check the ring or its area as well.
bool allArcsOfRadius(const AecGeRing& ring, double r) {
    for (const AecGeRingSeg& seg : ring.segments())
        if (!seg.isArc() || std::abs(seg.radius() - r) > 1e-9) return false;
    return true;
}

}  // namespace

// The codes read from the expected values: 1 is a wall's start, 3 its end and 2 a place between
// them. Wall 0 ends where wall 1 starts, hence {3, 1}; the T wall starts on the middle of wall 0,
// hence {2, 1} seen from wall 0 and {1, 2} seen from the T wall.
TEST(AecDbWall, ConnectionsInDrawingOrder) {
    Walls w;
    w.box();
    // Index 4: a T at both ends, on the middle of the bottom and of the top wall.
    w.add({2.5, 0, 0}, {2.5, 4, 0});
    w.add({2.5, 0, 1}, {2.5, -3, 1});   // another level: connects to nothing
    struct Case { std::size_t wall; std::vector<AecDbWall::Connection> expected; };
    const auto& id = w.ids;
    for (const Case& c : {Case{0, {{id[1], 3, 1}, {id[3], 1, 3}, {id[4], 2, 1}}},
                          Case{4, {{id[0], 1, 2}, {id[2], 3, 2}}}, Case{5, {}}}) {
        AecDbWall* wall = nullptr;
        ASSERT_EQ(aecOpenObject(wall, id[c.wall], AcDb::kForRead), Acad::eOk);
        std::vector<AecDbWall::Connection> got;
        EXPECT_EQ(wall->getConnections(got), Acad::eOk);
        // Closed before the sizes are asserted: a failing ASSERT leaves the test at once and would
        // leave the wall open.
        wall->close();
        ASSERT_EQ(got.size(), c.expected.size()) << "wall " << c.wall;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].wallId, c.expected[i].wallId) << "wall " << c.wall << " connection " << i;
            EXPECT_EQ(got[i].codeHere, c.expected[i].codeHere) << "wall " << c.wall << " connection " << i;
            EXPECT_EQ(got[i].codeThere, c.expected[i].codeThere) << "wall " << c.wall << " connection " << i;
        }
    }
    // Connections are looked up among the other walls of a drawing, so a wall that was never added
    // to one reports an error instead of an empty list.
    AecDbWall alone({0, 0, 0}, {1, 0, 0}, 0.2, 2.0);
    std::vector<AecDbWall::Connection> none;
    EXPECT_EQ(alone.getConnections(none), Acad::eNotInDatabase);
}

TEST(AecDbWall, OutlinePiecesOfFourWallsMakeTwoLoops) {
    Walls w;
    w.box();
    const std::vector<AecWallPiece> pieces = w.pieces();
    std::vector<AecGeRingSeg> segs;
    for (const AecWallPiece& p : pieces) segs.push_back(p.seg);
    // Built from the bare segments, without the database, so this checks the linking of the pieces
    // by itself.
    const AecWallLoops loops(segs);
    ASSERT_EQ(loops.loops().size(), 2u);
    double outer = 0.0, inner = 0.0;
    for (const AecGeRing& loop : loops.loops()) {
        AcGePoint2d a, b;
        // The extents come as the upper left and the lower right corner: a has the least x and the
        // greatest y, b the greatest x and the least y.
        loop.getExtents(a, b);
        // The sign tells the two loops apart whatever their order in the list: the outer outline
        // runs clockwise and is negative, the room counterclockwise and positive.
        if (loop.signedArea() < 0.0) {
            outer = loop.signedArea();
            EXPECT_NEAR(a.x, -0.12, 1e-12);
            EXPECT_NEAR(a.y, 4.12, 1e-12);
            EXPECT_NEAR(b.x, 5.12, 1e-12);
        } else {
            inner = loop.signedArea();
            EXPECT_NEAR(a.x, 0.12, 1e-12);
            EXPECT_NEAR(b.y, 0.12, 1e-12);
        }
    }
    // The outer faces stand 0.12 outside the baselines: 5.24 by 4.24 is 22.2176. The inner ones
    // stand 0.12 inside: 4.76 by 3.76 is 17.8976.
    EXPECT_NEAR(outer, -22.2176, 1e-9);   // clockwise: material inside
    EXPECT_NEAR(inner, 17.8976, 1e-9);
    // Each wall gives exactly one inner piece, as long as the room's side.
    const AecGeRing room = AecGeRing::rectangle({0.12, 0.12}, {4.88, 3.88});
    // A piece is an inner one if its midpoint lies on the room's boundary. Walls 0 and 2 run along
    // x and give 4.76, walls 1 and 3 along y and give 3.76. A side cut in two would give two
    // lengths and fail the size check.
    for (std::size_t i = 0; i < w.ids.size(); ++i) {
        std::vector<double> lengths;
        for (const AecWallPiece& p : pieces)
            if (p.wallId == w.ids[i] && room.pointLocation(p.seg.midPoint()) == kAecGeOnBoundary)
                lengths.push_back(p.seg.length());
        ASSERT_EQ(lengths.size(), 1u) << "wall " << i;
        EXPECT_NEAR(lengths[0], i % 2 == 0 ? 4.76 : 3.76, 1e-12) << "wall " << i;
    }
}

TEST(AecDbWall, OutlineFollowsChangesOfOtherWalls) {
    // Under a plan scope too: it takes the block's list as it was, but not the walls.
    for (const bool scoped : {false, true}) {
        SCOPED_TRACE(scoped ? "under a plan scope" : "without");
        // Declared before the drawing, so it is open before the first wall is added and ends after
        // the drawing is gone.
        std::optional<AecWallPlanScope> scope;
        if (scoped) scope.emplace();
        Walls w;
        w.box();
        // The inner pieces of the first wall: one, two with a T wall on it, one when it is erased,
        // and split when the fourth wall moves in.
        const auto innerLengths = [&] {
            // The wall is opened afresh at each call, so the lengths are what it answers after the
            // latest change. It is closed again before the next step opens any wall for write.
            AecDbWall* wall = nullptr;
            EXPECT_EQ(aecOpenObject(wall, w.ids[0], AcDb::kForRead), Acad::eOk);
            AecGeRingArray rings;
            EXPECT_EQ(wall->getPlanOutlineRings(rings, 0.0, false, true, true, true, true, true, true, true, false, true, true),
                      Acad::eOk);
            wall->close();
            std::vector<double> lengths;
            // Each ring is read by its first segment. Both ends at y = 0.12 means a piece of the
            // inner face; the outer face lies at y = -0.12 and the ends of the wall do not run
            // along y = 0.12.
            for (const AecGeRing& ring : rings)
                if (std::abs(ring.segments()[0].startPoint().y - 0.12) < 1e-12 && std::abs(ring.segments()[0].endPoint().y - 0.12) < 1e-12)
                    lengths.push_back(ring.segments()[0].length());
            return lengths;
        };
        // The order counts too: the lengths are compared one by one as the wall lists its pieces.
        const auto near = [](std::vector<double> got, std::vector<double> want) {
            if (got.size() != want.size()) return false;
            for (std::size_t i = 0; i < got.size(); ++i)
                if (std::abs(got[i] - want[i]) > 1e-9) return false;
            return true;
        };
        EXPECT_TRUE(near(innerLengths(), {4.76}));
        const AcDbObjectId t = w.add({2.5, 0, 0}, {2.5, 4, 0});
        // The T wall covers x from 2.38 to 2.62. The inner face runs from 0.12 to 4.88, so 2.26 is
        // left on either side.
        EXPECT_TRUE(near(innerLengths(), {2.26, 2.26}));
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, t, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        entity->close();
        EXPECT_TRUE(near(innerLengths(), {4.76}));
        // The wall at x = 0, which is still index 3 although a fifth wall was added and erased.
        ASSERT_EQ(acdbOpenObject(entity, w.ids[3], AcDb::kForWrite), Acad::eOk);
        entity->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
        entity->close();
        // The moved wall covers x from 0.88 to 1.12. To its right the face runs to 4.88, which is
        // 3.76; to its left it runs back to the first wall's own start at x = 0, which is 0.88.
        EXPECT_TRUE(near(innerLengths(), {3.76, 0.88}));   // the stub left of it shows its face too
    }
}

// After one wall of a plan changes, every wall's outline is the one a plan made afresh gives:
// the walls near the change and the walls far from it.
TEST(AecDbWall, OutlinesAfterAChangeEqualAFreshPlan) {
    // A grid of rooms, 8 across and 6 up, each 4 by 3. The walls along x come first, so the one in
    // row r and column c has index r * 8 + c, 0 to 55.
    Walls w;
    for (int r = 0; r <= 6; ++r)
        for (int c = 0; c < 8; ++c) w.add({c * 4.0, r * 3.0, 0}, {(c + 1) * 4.0, r * 3.0, 0});
    // The walls along y follow, at index 56 + c * 6 + r. Those of the middle column, x = 16, are
    // wider, so the joints there are between unequal widths.
    for (int c = 0; c <= 8; ++c)
        for (int r = 0; r < 6; ++r) w.add({c * 4.0, r * 3.0, 0}, {c * 4.0, (r + 1) * 3.0, 0}, c == 4 ? 0.5 : 0.24);
    // A bulge of 0.6 drawn upwards turns counterclockwise and so swings out to the right of x =
    // 32. It has index 110, and the sharp wall is added after it.
    w.add({32, 0, 0}, {32, 6, 0}, 0.3, 0.6);  // a bay on the right
    using Segs = std::vector<AecGeRingSeg>;
    // Puts the segments of all the wall's rings into one list, in the order given, to be compared
    // with the wall's share of the whole plan.
    const auto outline = [&](AcDbObjectId id) {
        AecDbWall* wall = nullptr;
        EXPECT_EQ(aecOpenObject(wall, id, AcDb::kForRead), Acad::eOk);
        AecGeRingArray rings;
        wall->getPlanOutlineRings(rings, 0.0, false, true, true, true, true, true, true, true, false, true, true);
        wall->close();
        Segs segs;
        for (const AecGeRing& ring : rings) segs.insert(segs.end(), ring.segments().begin(), ring.segments().end());
        return segs;
    };
    // Strict on purpose: the same pieces in another order, or one piece run the other way, count
    // as different. A wall's own answer and the whole plan must agree in these too.
    const auto same = [](const Segs& a, const Segs& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].startPoint().distanceTo(b[i].startPoint()) > 1e-9 || a[i].endPoint().distanceTo(b[i].endPoint()) > 1e-9 ||
                std::abs(a[i].bulge() - b[i].bulge()) > 1e-9)
                return false;
        return true;
    };
    // The last argument of the open lets it open an erased wall, which the step that unerases
    // needs. A failing ASSERT leaves just this lambda, so the remaining steps still run.
    const auto change = [&](AcDbObjectId id, const std::function<void(AcDbEntity&)>& how) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite, true), Acad::eOk);
        how(*entity);
        entity->close();
    };
    // middle is row 3, column 4: the wall from (16,9) to (20,9). wide is column 4, row 2: the 0.5
    // wide wall from (16,6) to (16,9). They meet at (16,9), so the second change works on a joint
    // of the first.
    const AcDbObjectId middle = w.ids[3 * 8 + 4], wide = w.ids[7 * 8 + 4 * 6 + 2];
    // The steps run on one drawing and build on each other, so their order matters: the unerase
    // needs the erase before it, and each outline shows the changes made so far.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing changed", [] {}},
        {"a wall's end moved into the wall it meets",
         [&] { change(middle, [](AcDbEntity& e) { AecDbWall::cast(&e)->setBaseline({16, 9, 0}, {20.06, 9, 0}); }); }},
        {"a wall moved", [&] { change(wide, [](AcDbEntity& e) { e.transformBy(AcGeMatrix3d::translation({0.7, 0, 0})); }); }},
        {"a wall erased", [&] { change(w.ids[5], [](AcDbEntity& e) { e.erase(); }); }},
        {"a wall added across rooms", [&] { w.add({2, 1, 0}, {10, 5, 0}, 0.2); }},
        // Its corner with the top wall, inside the sharp angle, lies far along both.
        {"a wall added at a sharp angle", [&] { w.add({32, 18, 0}, {4, 16.6, 0}, 0.3); }},
        {"the sharp wall's far end moved", [&] {
             // ids.back() is the sharp wall of the step before, so no wall may be added between
             // the two. Its slope goes from 1.4 in 28 to 1.1 in 28, which moves the corner of the
             // facing faces from about 5.4 to about 6.9 away from (32,18), past the end of the 4
             // long top wall beside it.
             change(w.ids.back(), [](AcDbEntity& e) { AecDbWall::cast(&e)->setBaseline({32, 18, 0}, {4, 16.9, 0}); });
         }},
        {"a wall unerased", [&] { change(w.ids[5], [](AcDbEntity& e) { e.erase(false); }); }},
        {"a wall opened for write, unchanged", [&] { change(w.ids[0], [](AcDbEntity&) {}); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // Asked wall by wall, as a regeneration draws them.
        std::vector<Segs> drawn;
        // An erased wall gets an empty entry, which keeps drawn in step with ids and must match a
        // plan that has no pieces for it. The walls are asked before w.pieces() in each step, so
        // their answers do not follow that step's call for the whole plan.
        for (const AcDbObjectId& id : w.ids) drawn.push_back(id.isErased() ? Segs() : outline(id));
        const std::vector<AecWallPiece> fresh = w.pieces();
        for (std::size_t i = 0; i < w.ids.size(); ++i) {
            // Picks this wall's pieces out of the plan and keeps their order, as same() compares
            // by position.
            Segs want;
            for (const AecWallPiece& p : fresh)
                if (p.wallId == w.ids[i]) want.push_back(p.seg);
            EXPECT_TRUE(same(drawn[i], want)) << "wall " << i;
        }
    }
}

TEST(AecDbWall, ArcWallsEncloseALoopOfArcs) {
    Walls w;
    w.round();
    AecWallLoops loops(&w.db, 0.0);
    AecGeProfile room;
    ASSERT_TRUE(loops.outlineAround({20, 0}, room));
    ASSERT_EQ(room.ringCount(), 1);
    // The inner faces: 3 less half the width, 2.88. The ring must hold nothing but arcs, so
    // neither joint at (23,0) and (17,0) may leave a straight piece.
    EXPECT_TRUE(allArcsOfRadius(room.rings()[0], 2.88));
    EXPECT_NEAR(room.area(), pi * 2.88 * 2.88, 1e-9);

    // Through the low-detail plan set every arc comes as chords of 2pi/34 from its start.
    AcDbObjectId setId;
    ASSERT_EQ(aecDisplaySetId(&w.db, kAecSetPlanLow, setId), Acad::eOk);
    // Keeps the lines drawn through the given display set instead of showing them, so they can be
    // measured below.
    AecRecordingContext context(&w.db, setId);
    int full = 0;
    for (const AcDbObjectId& id : w.ids) {
        AecDbWall* wall = nullptr;
        ASSERT_EQ(aecOpenObject(wall, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(context.draw(wall), 1);
        wall->close();
    }
    for (const auto& [p, q] : context.segments()) {
        const AcGePoint2d c(20, 0);
        const double r = AcGePoint2d(p.x, p.y).distanceTo(c);
        // Leaves out segments that do not start on one of the two faces, as they are not chords of
        // these circles.
        if (std::abs(r - 2.88) > 1e-9 && std::abs(r - 3.12) > 1e-9) continue;
        EXPECT_NEAR(AcGePoint2d(q.x, q.y).distanceTo(c), r, 1e-12);
        // The angle from the length of the chord: half the chord over r is the sine of half the
        // angle. On the 2.88 face a full step of 2pi/34 has a chord of about 0.531.
        const double angle = 2.0 * std::asin(p.distanceTo(q) / (2.0 * r));
        // No chord may span more than a full step, which bounds how far it strays from the arc; a
        // shorter one at the end of an arc is allowed and not counted in full.
        EXPECT_LE(angle, 2.0 * pi / 34.0 + 1e-9);
        if (std::abs(angle - 2.0 * pi / 34.0) < 1e-9) ++full;
    }
    // Each face of each half circle takes 17 full steps, 68 in all, so 60 leaves room for 8 that
    // are not full.
    EXPECT_GE(full, 60);   // two circles, 34 steps each, less a few remainders
}

// A wall plan representation of a module: counts what it is asked to draw, then draws as its base.
class TestWallWrap : public AecDbDispRepWallPlan {
public:
    ACRX_DECLARE_MEMBERS(TestWallWrap);
    // Runs on for the whole process and is not set back, so the expected 1 holds for a single
    // drawing of a single wall.
    static inline int drawn = 0;
    Adesk::Boolean drawFull(AecDisplayDrawData& data) override {
        // Counts walls alone; whatever else the representation is handed is drawn without being
        // counted.
        if (AecDbWall::cast(data.entity) != nullptr) ++drawn;
        return AecDbDispRepWallPlan::drawFull(data);
    }
};
ACRX_DXF_DEFINE_MEMBERS(TestWallWrap, AecDbDispRepWallPlan, 0, 0, 0, TEST_WALL_WRAP, AecTest)

TEST(AecDbWall, DerivedPlanRepresentationDrawsThroughDrawFull) {
    // Registers the class, which must come first: desc() and the lookup of its representation
    // below rely on it.
    TestWallWrap::rxInit();
    Walls w;
    w.box();
    AcDbObjectId repId, setId;
    ASSERT_EQ(aecRepOfClass(&w.db, TestWallWrap::desc(), repId), Acad::eOk);
    ASSERT_EQ(aecAddDisplaySet(&w.db, L"Finder", setId), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
    // The set is new and holds this representation alone, so both the count of 1 and the lines
    // recorded come from it.
    set->addRep(repId);
    set->close();
    AecRecordingContext context(&w.db, setId);
    AecDbWall* wall = nullptr;
    ASSERT_EQ(aecOpenObject(wall, w.ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(context.draw(wall), 1);
    wall->close();
    EXPECT_EQ(TestWallWrap::drawn, 1);
    // The first wall's pieces: the outer face and the inner piece; the mitres where it meets the
    // next walls lie in wall material.
    double length = 0.0;
    for (const auto& [p, q] : context.segments()) length += p.distanceTo(q);
    // The outer face runs from -0.12 to 5.12, the inner one from 0.12 to 4.88. Any mitre or cap
    // drawn as well would make the sum larger.
    EXPECT_NEAR(length, 5.24 + 4.76, 1e-9);
}

TEST(AecDbWall, SpacesFoundByPoint) {
    struct Case {
        const char* what;
        bool fifth, round;
        AcGePoint2d point;
        double area;   // 0: no outline
    };
    // Each half beside the T wall is 2.26 by 3.76, which is 8.4976. The last four points have no
    // room around them: two in material, one exactly on a face, which counts as not inside, and
    // one beyond the outer outline.
    for (const Case& c : {Case{"room", false, false, {2.5, 2}, 17.8976},
                          Case{"left of the T", true, false, {1, 2}, 8.4976},
                          Case{"right of the T", true, false, {4, 2}, 8.4976},
                          Case{"round room", false, true, {20, 0}, pi * 2.88 * 2.88},
                          Case{"in wall material", false, false, {0, 2}, 0.0},
                          Case{"in the T wall", true, false, {2.5, 2}, 0.0},
                          Case{"on a face", false, false, {0.12, 2}, 0.0},
                          Case{"outside", false, false, {10, 10}, 0.0}}) {
        Walls w;
        w.box();
        if (c.fifth) w.add({2.5, 0, 0}, {2.5, 4, 0});
        if (c.round) w.round();
        AecWallLoops loops(&w.db, 0.0);
        AecGeProfile profile;
        const bool found = loops.outlineAround(c.point, profile);
        // An area of 0 in the table stands for no outline, so the test is on whether one was
        // found; the sizes are compared just for those that have one.
        EXPECT_EQ(found, c.area > 0.0) << c.what;
        if (!found) continue;
        EXPECT_NEAR(profile.area(), c.area, 1e-9) << c.what;
        // The outline handed out runs counterclockwise round the room, also where it is made of
        // arcs.
        EXPECT_GT(profile.rings()[0].signedArea(), 0.0) << c.what;
    }
}

TEST(AecDbWall, JustificationPlacesTheFaces) {
    // The same rectangle drawn counterclockwise: left-justified walls lie outside the baseline,
    // right-justified inside; a cross of two walls splits the room in four.
    struct Case {
        AecDbWall::Justification just;
        bool cross;
        AcGePoint2d point;
        double area;
    };
    // With kLeft the baselines are the inner faces, so the room is the full 5 by 4. With kRight
    // each wall takes its whole 0.24 from the room: 4.52 by 3.52. In the cross a quarter is 2.5 -
    // 0.24 by 2 - 0.24, or 2.26 by 1.76.
    for (const Case& c : {Case{AecDbWall::kLeft, false, {2, 2}, 5.0 * 4.0},
                          Case{AecDbWall::kRight, false, {2, 2}, 4.52 * 3.52},
                          Case{AecDbWall::kCenter, true, {1, 1}, 2.26 * 1.76}}) {
        Walls w;
        w.box(c.just);
        if (c.cross) {
            w.add({2.5, 0, 0}, {2.5, 4, 0});
            w.add({0, 2, 0}, {5, 2, 0});
        }
        AecWallLoops loops(&w.db, 0.0);
        AecGeProfile profile;
        ASSERT_TRUE(loops.outlineAround(c.point, profile)) << c.just;
        EXPECT_NEAR(profile.area(), c.area, 1e-9) << c.just;
    }
}

TEST(AecDbWall, GripsMoveTheEnds) {
    // The box's right wall (5,0)-(5,4) by its grips; what is refused leaves the wall as it was.
    struct Case {
        const char* what;
        std::vector<int> grips;
        AcGeVector3d offset;
        Acad::ErrorStatus status;
        Pt start, end;
    };
    // Grip 0 is the start and grip 1 the end. The ends would meet when (5,4) moves by (0,-4) onto
    // the start; that, an unknown grip and an empty list are refused. A pure change of elevation
    // at the end is accepted but has no effect.
    const Case cases[] = {
        {"the end", {1}, {1, 0, 0}, Acad::eOk, {5, 0, 0}, {6, 4, 0}},
        {"the start", {0}, {0, -1, 0}, Acad::eOk, {5, -1, 0}, {5, 4, 0}},
        {"both: the wall moves", {0, 1}, {1, 1, 0}, Acad::eOk, {6, 1, 0}, {6, 5, 0}},
        {"a grip named twice moves once", {1, 1}, {1, 0, 0}, Acad::eOk, {5, 0, 0}, {6, 4, 0}},
        {"the end keeps the start's elevation", {1}, {0, 0, 2}, Acad::eOk, {5, 0, 0}, {5, 4, 0}},
        {"the ends would meet", {1}, {0, -4, 0}, Acad::eInvalidInput, {5, 0, 0}, {5, 4, 0}},
        {"no such grip", {2}, {1, 0, 0}, Acad::eInvalidInput, {5, 0, 0}, {5, 4, 0}},
        {"no grip", {}, {1, 0, 0}, Acad::eInvalidInput, {5, 0, 0}, {5, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new drawing for each case, so that no case starts from a wall moved by another.
        Walls w;
        w.box();
        AecDbWall* wall = nullptr;
        ASSERT_EQ(acdbOpenObject(wall, w.ids[1], AcDb::kForWrite), Acad::eOk);
        AcGePoint3dArray points;
        AcDbIntArray modes, geomIds;
        ASSERT_EQ(wall->getGripPoints(points, modes, geomIds), Acad::eOk);
        ASSERT_EQ(points.length(), 2);
        EXPECT_EQ(points[0], Pt(5, 0, 0));
        EXPECT_EQ(points[1], Pt(5, 4, 0));
        AcDbIntArray grips;
        for (int g : c.grips) grips.append(g);
        EXPECT_EQ(wall->moveGripPointsAt(grips, c.offset), c.status);
        // Checked after a refusal as well: start and end in the table are then the old ones, so a
        // move that was half carried out would show.
        EXPECT_TRUE(wall->startPoint().isEqualTo(c.start));
        EXPECT_TRUE(wall->endPoint().isEqualTo(c.end));
        wall->close();
    }
    // An arc wall keeps its bulge; the room beside a moved wall follows it.
    Walls w;
    w.box();
    const AcDbObjectId middle = w.add({2.5, 0, 0}, {2.5, 4, 0});
    const AcDbObjectId arc = w.add({10, 0, 0}, {14, 0, 0}, 0.24, 0.5);
    AecGeProfile profile;
    ASSERT_TRUE(AecWallLoops(&w.db, 0.0).outlineAround({1, 2}, profile));
    // The baselines are 2.5 apart, less half a width at each side: 2.26. After the middle wall
    // moves by 1 it is 3.26.
    EXPECT_NEAR(profile.area(), 2.26 * 3.76, 1e-9);
    for (const AcDbObjectId id : {arc, middle}) {
        AecDbWall* wall = nullptr;
        ASSERT_EQ(acdbOpenObject(wall, id, AcDb::kForWrite), Acad::eOk);
        AcDbIntArray both;
        both.append(0);
        both.append(1);
        EXPECT_EQ(wall->moveGripPointsAt(both, AcGeVector3d(1, 0, 0)), Acad::eOk);
        // Compared exactly, since moving both ends by the same offset leaves the bulge untouched.
        EXPECT_EQ(wall->bulge(), id == arc ? 0.5 : 0.0);
        wall->close();
    }
    // The loops are built again from the moved walls; the profile is filled anew and outlives the
    // temporary that made it.
    ASSERT_TRUE(AecWallLoops(&w.db, 0.0).outlineAround({1, 2}, profile));
    EXPECT_NEAR(profile.area(), 3.26 * 3.76, 1e-9);
}

TEST(AecDbWall, OutlinePiecesCloseAroundTheUnionOfFootprints) {
    // Whatever the walls, their pieces link into closed loops only, and the loops bound the
    // union of the footprints: minus the sum of the loops' signed areas is its area.
    struct W { Pt a, b; double width, bulge; AecDbWall::Justification just; };
    constexpr auto C = AecDbWall::kCenter, L = AecDbWall::kLeft, R = AecDbWall::kRight;
    struct Case { const char* what; std::vector<W> walls; };
    // Some cases are chosen for where they touch. The two boxes share just the point (4.12,3.12),
    // where four face lines meet and the linking has to choose which to follow. The walls side by
    // side share the face y = 0.12 from x = 1 to 3, which lies inside the union and must not come
    // out as a piece.
    const std::vector<Case> cases = {
        {"L corner", {{{0, 0, 0}, {4, 0, 0}, 0.24, 0, C}, {{0, 0, 0}, {0, 3, 0}, 0.24, 0, C}}},
        {"X crossing", {{{-2, 0, 0}, {2, 0, 0}, 0.24, 0, C}, {{0, -2, 0}, {0, 2, 0}, 0.3, 0, C}}},
        {"acute corner", {{{0, 0, 0}, {4, 0, 0}, 0.24, 0, C}, {{4, 0, 0}, {0, 1, 0}, 0.24, 0, C}}},
        {"mixed widths and sides",
         {{{0, 0, 0}, {5, 0, 0}, 0.3, 0, L}, {{5, 0, 0}, {5, 4, 0}, 0.2, 0, R}, {{5, 4, 0}, {0, 4, 0}, 0.24, 0, C},
          {{0, 4, 0}, {0, 0, 0}, 0.1, 0, L}, {{2, 0, 0}, {2, 4, 0}, 0.15, 0, R}}},
        {"arc closing a rectangle",
         {{{0, 0, 0}, {4, 0, 0}, 0.24, 0, C}, {{4, 0, 0}, {4, 3, 0}, 0.24, 0, C}, {{4, 3, 0}, {0, 3, 0}, 0.24, 0, C},
          {{0, 3, 0}, {0, 0, 0}, 0.24, 0.4, C}}},
        {"wall ending on an arc", {{{0, 0, 0}, {6, 0, 0}, 0.24, -1.0, C}, {{3, 3, 0}, {3, 6, 0}, 0.24, 0, C}}},
        {"arc ending on a wall", {{{-4, 0, 0}, {4, 0, 0}, 0.24, 0, C}, {{-2, 0, 0}, {2, 0, 0}, 0.2, 1.0, R}}},
        {"two boxes touching at a corner",
         {{{0, 0, 0}, {4, 0, 0}, 0.24, 0, C}, {{4, 0, 0}, {4, 3, 0}, 0.24, 0, C}, {{4, 3, 0}, {0, 3, 0}, 0.24, 0, C},
          {{0, 3, 0}, {0, 0, 0}, 0.24, 0, C}, {{4.24, 3.24, 0}, {8, 3.24, 0}, 0.24, 0, C},
          {{8, 3.24, 0}, {8, 6, 0}, 0.24, 0, C}, {{8, 6, 0}, {4.24, 6, 0}, 0.24, 0, C},
          {{4.24, 6, 0}, {4.24, 3.24, 0}, 0.24, 0, C}}},
        {"parallel walls side by side", {{{0, 0, 0}, {4, 0, 0}, 0.24, 0, C}, {{1, 0.24, 0}, {3, 0.24, 0}, 0.24, 0, C}}},
    };
    for (const Case& c : cases) {
        Walls w;
        for (const W& wall : c.walls) w.add(wall.a, wall.b, wall.width, wall.bulge, wall.just);
        std::vector<AecGeRingSeg> segs;
        for (const AecWallPiece& p : w.pieces()) segs.push_back(p.seg);
        const AecWallLoops loops(segs);
        std::size_t linked = 0;
        double sum = 0.0;
        for (const AecGeRing& loop : loops.loops()) {
            // Counts the pieces that found a place in a loop. One that dangles, or is left out,
            // makes the count differ from the number of pieces.
            linked += loop.segments().size();
            // Outer outlines are negative and the holes they enclose positive, so the sum is minus
            // the area of the material. For the 5 by 4 box it would be -22.2176 + 17.8976 = -4.32.
            sum += loop.signedArea();
        }
        EXPECT_EQ(linked, segs.size()) << c.what;
        AecGeRingArray footprints;
        ASSERT_EQ(aecWallFootprints(&w.db, footprints), Acad::eOk);
        AecGeProfile all;
        for (const AecGeRing& ring : footprints) all.appendRing(ring);
        // The footprints overlap at the joints, so adding up their areas would count the corners
        // twice. Uniting them with an empty profile merges them into the area to compare with; the
        // result is a new object that the caller owns.
        std::unique_ptr<AecGeProfile> united(all.unite(AecGeProfile()));
        ASSERT_NE(united, nullptr) << c.what;
        EXPECT_NEAR(-sum, united->area(), 1e-3) << c.what;
    }
}

TEST(AecDbWall, FreeStandingWallInARoomIsAHole) {
    Walls w;
    w.box();
    w.add({2, 2, 0}, {3, 2, 0});
    AecWallLoops loops(&w.db, 0.0);
    AecGeProfile profile;
    ASSERT_TRUE(loops.outlineAround({1, 1}, profile));
    // The second ring is the outline of the wall in the middle. It touches no other wall, so its
    // 1.0 by 0.24 is taken from the room's area instead of dividing it.
    ASSERT_EQ(profile.ringCount(), 2);
    EXPECT_NEAR(profile.area(), 17.8976 - 1.0 * 0.24, 1e-9);
}

TEST(AecDbSpace, PlacementOutlineAndData) {
    AcDbDatabase db(true, true);
    AecGeProfile outline(AecGeRing::rectangle({10, 0}, {13, 2}));
    AcDbObjectId id;
    ASSERT_EQ(aecAddSpace(&db, outline, L"Office", 2.5, true, id), Acad::eOk);
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_STREQ(space->isA()->name(), L"AecDbSpace");
    EXPECT_STREQ(space->name(), L"Office");
    EXPECT_EQ(aecStyleName(space->styleId()), L"Standard");
    AcDbObjectId upper;
    // The style is found although its name is written in capitals: names are looked up without
    // regard to case.
    EXPECT_EQ(aecFindStyle(&db, kAecSpaceStyles, L"STANDARD", upper), Acad::eOk);
    EXPECT_EQ(upper, space->styleId());
    EXPECT_TRUE(space->isAssociative());
    EXPECT_NEAR(space->area(), 6.0, 1e-12);
    // Own coordinates: the outline starts at the location.
    AecGeProfile own;
    // The rectangle was given with its first corner at (10,0). That corner became the location and
    // the outline is kept relative to it, so moving the space need not touch the outline.
    ASSERT_EQ(space->getProfile(own, 2, true), Acad::eOk);
    EXPECT_EQ(own.rings()[0].startPoint(), AcGePoint2d(0, 0));
    EXPECT_EQ(space->location(), Pt(10, 0, 0));
    // ECS = translation(location) * Rz(rotation); a quarter turn keeps the area.
    space->transformBy(AcGeMatrix3d::rotation(pi / 2, AcGeVector3d::kZAxis, Pt(0, 0, 0)));
    EXPECT_NEAR(space->rotation(), pi / 2, 1e-12);
    AcGeMatrix3d ecs;
    space->getEcs(ecs);
    EXPECT_TRUE(ecs.isEqualTo(AcGeMatrix3d::translation(AcGeVector3d(0, 10, 0)) *
                              AcGeMatrix3d::rotation(pi / 2, AcGeVector3d::kZAxis, Pt(0, 0, 0))));
    EXPECT_NEAR(space->area(), 6.0, 1e-12);
    AecGeProfile world;
    ASSERT_EQ(space->getWorldProfile(world), Acad::eOk);
    AcGePoint2d a, b;
    world.getExtents(a, b);
    // The turned rectangle covers x from -2 to 0 and y from 10 to 13; the first corner of the
    // extents is the upper left one.
    EXPECT_NEAR(a.x, -2.0, 1e-12);
    EXPECT_NEAR(a.y, 13.0, 1e-12);
    // Mirroring and scaling go into the outline.
    space->transformBy(AcGeMatrix3d::scaling(2.0, Pt(0, 0, 0)));
    // The factor 2 counts twice in an area: 6 becomes 24.
    EXPECT_NEAR(space->area(), 24.0, 1e-9);
    AcGeMatrix3d stretch;
    // The rest of the matrix is the identity, so x is doubled and y is not. Such a matrix is
    // refused, and the area checked next shows that nothing was applied.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(space->transformBy(stretch), Acad::eCannotScaleNonUniformly);
    EXPECT_NEAR(space->area(), 24.0, 1e-9);
    // Heights, description, flag.
    const double heights[5] = {2.0, 0.0, 0.2, 0.0, 0.1};
    // The five heights are set by number, in the order of the enumeration. Zero is a valid height;
    // a negative one is refused below.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(space->setHeightOf(static_cast<AecDbSpace::Height>(i), heights[i]), Acad::eOk);
    EXPECT_EQ(space->setHeight(-1.0), Acad::eInvalidInput);
    EXPECT_EQ(space->setDescription(L"Group A"), Acad::eOk);
    EXPECT_EQ(space->setAssociative(false), Acad::eOk);
    EXPECT_EQ(space->update(), Acad::eOk);
    // A space must have an outline, so an empty profile is not accepted in place of the one it
    // has.
    EXPECT_EQ(space->setProfile(AecGeProfile()), Acad::eInvalidInput);
    space->close();

    // An area is a space of its own class.
    auto area = std::make_unique<AecDbArea>();
    EXPECT_NE(AecDbSpace::cast(area.get()), nullptr);
    EXPECT_STREQ(area->isA()->name(), L"AecDbArea");
    EXPECT_STREQ(area->isA()->dxfName(), L"AEC_AREA");
}

namespace {

struct Recorder : AcDbObjectReactor {
    // In the order received, so that the test can check the order and that nothing is heard twice.
    std::vector<std::string> heard;
    void modified(const AcDbObject*) override { heard.push_back("modified"); }
    void erased(const AcDbObject*, Adesk::Boolean erasing) override { heard.push_back(erasing ? "erased" : "unerased"); }
};

}  // namespace

TEST(AecDbSpace, WallsAndSpacesTellTransientReactors) {
    Walls w;
    w.box();
    AcDbObjectId spaceId;
    ASSERT_EQ(aecAddSpace(&w.db, AecGeProfile(AecGeRing::rectangle({1, 1}, {2, 2})), L"", 2.5, false, spaceId), Acad::eOk);
    for (const AcDbObjectId& id : {w.ids[0], spaceId}) {
        Recorder recorder;
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        // Added in the first opening and still there in the second, so the reactor stays with the
        // object across the close.
        entity->addReactor(&recorder);
        entity->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
        entity->close();
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        // Taken off while the wall or space is still open for write, so what is heard of the
        // erasing came from erase() and not from the close. The object must not keep a pointer to
        // recorder, which ends with this pass of the loop.
        entity->removeReactor(&recorder);
        entity->close();
        EXPECT_EQ(recorder.heard, (std::vector<std::string>{"modified", "erased"}));
    }
}

TEST(AecDbWallSpace, DxfRoundTripIsStable) {
    Walls w;
    w.box();
    // Index 4. Drawn upwards with kLeft, its body lies on the right, x from 2.5 to 2.7.
    w.add({2.5, 0, 0}, {2.5, 4, 0}, 0.2, 0.0, AecDbWall::kLeft);
    w.round();
    AcDbObjectId spaceId, areaId;
    AecWallLoops loops(&w.db, 0.0);
    AecGeProfile round;
    ASSERT_TRUE(loops.outlineAround({20, 0}, round));
    ASSERT_EQ(aecAddSpace(&w.db, round, L"Round", 2.5, true, spaceId), Acad::eOk);
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, spaceId, AcDb::kForWrite), Acad::eOk);
    space->setDescription(L"North");
    space->setHeightOf(AecDbSpace::kHeightBelowFloor, 0.3);
    space->close();
    auto area = std::make_unique<AecDbArea>();
    area->setProfile(AecGeProfile(AecGeRing::rectangle({0, 0}, {2, 1})));
    area->setName(L"Part");
    // release() hands the area over to the database, which owns it from here on.
    ASSERT_EQ(aecPostToDatabase(area.release(), &w.db, areaId), Acad::eOk);

    // Saved, opened and saved again, then opened and saved once more: the same file.
    std::string saved, first, second;
    ASSERT_EQ(acdbWriteDxfData(&w.db, saved), Acad::eOk);
    AcDbDatabase opened(false, true);
    ASSERT_EQ(acdbReadDxfData(&opened, saved), Acad::eOk);
    // The comparison starts with the file written after a first reading, so both files compared
    // come from drawings that were read and not built in memory.
    ASSERT_EQ(acdbWriteDxfData(&opened, first), Acad::eOk);
    AcDbDatabase back(false, true);
    ASSERT_EQ(acdbReadDxfData(&back, first), Acad::eOk);
    ASSERT_EQ(acdbWriteDxfData(&back, second), Acad::eOk);
    // Finds the first place where the files part, so that a failure shows the text around it and
    // not two whole files.
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(first == second) << "differs at " << (differ.first - first.begin()) << ": "
                                 << first.substr(differ.first - first.begin() - 200, 300) << "\n-----\n"
                                 << second.substr(differ.first - first.begin() - 200, 300);

    const auto walls = aectest::objectsOf(first, "AEC_WALL");
    // Four walls of the box, the T wall and the two half circles, filed in the order they were
    // drawn.
    ASSERT_EQ(walls.size(), 7u);
    EXPECT_EQ(std::stod(aectest::valueOf(walls[0], 10)), 0.0);
    EXPECT_EQ(std::stod(aectest::valueOf(walls[1], 11)), 5.0);
    EXPECT_EQ(std::stod(aectest::valueOf(walls[0], 40)), 0.24);
    EXPECT_EQ(std::stod(aectest::valueOf(walls[0], 41)), 2.5);
    // Group 70 holds the justification: 1 for the centred walls of the box and 0 for the
    // left-justified T wall. Walls 5 and 6 are the half circles, so group 42 of wall 5 is the
    // bulge 1.0.
    EXPECT_EQ(aectest::valueOf(walls[0], 70), "1");
    EXPECT_EQ(aectest::valueOf(walls[4], 70), "0");
    EXPECT_EQ(std::stod(aectest::valueOf(walls[5], 42)), 1.0);
    const auto spaces = aectest::objectsOf(first, "AEC_SPACE");
    ASSERT_EQ(spaces.size(), 1u);
    EXPECT_EQ(aectest::valueOf(spaces[0], 1), "Round");
    EXPECT_EQ(aectest::valueOf(spaces[0], 3), "North");
    // Group 44 holds the height set as kHeightBelowFloor above. Group 340 is a handle to another
    // object and must not be empty.
    EXPECT_EQ(std::stod(aectest::valueOf(spaces[0], 44)), 0.3);
    EXPECT_FALSE(aectest::valueOf(spaces[0], 340).empty());
    EXPECT_EQ(aectest::valueOf(spaces[0], 90), "1");
    EXPECT_EQ(aectest::objectsOf(first, "AEC_AREA").size(), 1u);
    // One style each after two trips: reading a file must not add a second standard style beside
    // the one it brings.
    EXPECT_EQ(aectest::objectsOf(first, "AEC_WALL_STYLE").size(), 1u);
    EXPECT_EQ(aectest::objectsOf(first, "AEC_SPACE_STYLE").size(), 1u);

    // What was read answers as what was written.
    AecDbSpace* read = nullptr;
    AcDbObjectId readId;
    // The handle given in the first drawing still finds the space after two trips; the false keeps
    // the lookup from creating an id if there is none.
    ASSERT_EQ(back.getAcDbObjectId(readId, false, spaceId.handle()), Acad::eOk);
    ASSERT_EQ(aecOpenObject(read, readId, AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(read->area(), pi * 2.88 * 2.88, 1e-9);
    EXPECT_STREQ(read->description(), L"North");
    EXPECT_EQ(aecStyleName(read->styleId()), L"Standard");
    read->close();
    AecWallLoops again(&back, 0.0);
    AecGeProfile left;
    ASSERT_TRUE(again.outlineAround({1, 2}, left));
    // The left room runs from the face at 0.12 to the T wall's baseline at 2.5, which is 2.38.
    EXPECT_NEAR(left.area(), 2.38 * 3.76, 1e-9);   // the T wall lies right of its baseline
}

TEST(AecDbWallSpace, DwgFilingReadsBackWhatItWrites) {
    AecDbWall wall({1, 2, 3}, {4, 6, 3}, 0.3, 2.75, AecDbWall::kRight, 0.25);
    AecDbSpace space;
    space.setLocation({5, 6, 0});
    space.setRotation(0.5);
    // A triangle whose second side is an arc. The list of bulges is shorter than that of points,
    // and the third side has none.
    space.setProfile(AecGeProfile(AecGeRing({{0, 0}, {4, 0}, {4, 3}}, {0.0, 0.5})));
    space.setName(L"Hall");
    space.setDescription(L"Group B");
    space.setHeightOf(AecDbSpace::kCeilingThickness, 0.25);
    space.setAssociative(true);
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(wall.dwgOutFields(&filer), Acad::eOk);
    // Filed behind the wall in the same filer, with nothing in between. Reading must take exactly
    // what writing put there, or the space would start at the wrong place.
    ASSERT_EQ(space.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    AecDbWall wallBack;
    AecDbSpace spaceBack;
    ASSERT_EQ(wallBack.dwgInFields(&filer), Acad::eOk);
    ASSERT_EQ(spaceBack.dwgInFields(&filer), Acad::eOk);
    // The values are compared exactly: the binary filing keeps each number as it is, unlike text,
    // which could round it.
    EXPECT_EQ(wallBack.startPoint(), Pt(1, 2, 3));
    EXPECT_EQ(wallBack.endPoint(), Pt(4, 6, 3));
    EXPECT_EQ(wallBack.bulge(), 0.25);
    EXPECT_EQ(wallBack.width(), 0.3);
    EXPECT_EQ(wallBack.height(), 2.75);
    EXPECT_EQ(wallBack.justification(), AecDbWall::kRight);
    EXPECT_EQ(wallBack.filedVersion(AecDbWall::desc()), 30);
    EXPECT_EQ(spaceBack.location(), Pt(5, 6, 0));
    EXPECT_EQ(spaceBack.rotation(), 0.5);
    EXPECT_EQ(spaceBack.area(), space.area());
    EXPECT_STREQ(spaceBack.name(), L"Hall");
    EXPECT_STREQ(spaceBack.description(), L"Group B");
    EXPECT_EQ(spaceBack.heightOf(AecDbSpace::kCeilingThickness), 0.25);
    EXPECT_TRUE(spaceBack.isAssociative());
}

TEST(AecDbSpace, DxfOutlineWithWrongCountsIsKeptAsAProxy) {
    AcDbDatabase db(true, true);
    AcDbObjectId id;
    ASSERT_EQ(aecAddSpace(&db, AecGeProfile(AecGeRing::rectangle({0, 0}, {1, 1})), L"A", 2.5, false, id), Acad::eOk);
    std::string text;
    ASSERT_EQ(acdbWriteDxfData(&db, text), Acad::eOk);
    // The outline is a rectangle, so its count of points is 4. Making it 5 leaves the count at
    // odds with the points that follow; the replacement is just as long, so the rest of the file
    // stays as it was.
    const std::size_t at = text.find(" 91\r\n4\r\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, " 91\r\n5\r\n");
    AcDbDatabase back(false, true);
    // One bad object does not fail the reading of the whole file.
    ASSERT_EQ(acdbReadDxfData(&back, text), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = model->entityIds();
    model->close();
    ASSERT_EQ(ids.size(), 1u);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, ids[0], AcDb::kForRead), Acad::eOk);
    // The entity is there but is not a space, so code that casts to AecDbSpace passes it by
    // instead of working with a broken outline.
    EXPECT_EQ(AecDbSpace::cast(entity), nullptr);
    entity->close();
    std::string again;
    ASSERT_EQ(acdbWriteDxfData(&back, again), Acad::eOk);
    EXPECT_NE(again.find(" 91\r\n5\r\n"), std::string::npos);   // nothing lost
}
