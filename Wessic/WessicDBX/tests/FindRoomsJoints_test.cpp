// The room finder on walls that meet the way drawings made elsewhere have them (ends and faces a
// few micrometres apart, overlapping and bent walls), on generated plans whose wall ends are moved
// by up to 20 micrometres, and the outline of walls whose inner loops were lost.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "AcDbDatabase.h"
#include "AecDbWall.h"
#include "AecGe.h"
#include "FindRooms.h"
#include "FindRoomsDetail.h"
#include "arch_grid_plan.h"
#include "arch_wall_joints.h"
#include "finder_drawing.h"

namespace {

using arch::testing::JointPlan;
using arch::testing::JointRoom;

struct WallLine {
    AcGePoint2d a, b;
    double width;
};

struct Walls : FinderDrawing {
    void add(const WallLine& w) {
        AcDbObjectId id;
        ASSERT_EQ(aecAddWall(&db, AcGePoint3d(w.a.x, w.a.y, 0), AcGePoint3d(w.b.x, w.b.y, 0), w.width, 2.5,
                             AecDbWall::kCenter, id),
                  Acad::eOk);
        ids.append(id);
    }
    // The finished rooms' net outlines.
    std::vector<std::unique_ptr<AecGeProfile>> rooms() {
        CRoomObArray found;
        AcArray<AcDbObjectId> none;
        getRoomsArrayEx(ids, none, &found, 0.005, false, 0, 0.0);
        std::vector<std::unique_ptr<AecGeProfile>> out;
        for (int i = 0; i < found.GetSize(); ++i) {
            RoomBoundary* b = found.boundaryAt(i);
            if (b->m_bFinished && b->m_bIsRoom) out.emplace_back(b->createProfile(&found));
        }
        return out;
    }
    AcArray<AcDbObjectId> ids;
};

// The area of the room that holds the point; -1 when none does.
double areaAt(const std::vector<std::unique_ptr<AecGeProfile>>& rooms, const AcGePoint2d& p) {
    for (const auto& room : rooms)
        if (room && room->pointLocation(p) == kAecGeInside) return room->area();
    return -1.0;
}

}  // namespace

TEST(FindRoomsJoints, RoomsAroundJointsHaveTheirAreas) {
    for (const JointPlan& plan : arch::testing::wallJointPlans()) {
        SCOPED_TRACE(plan.what);
        Walls w;
        for (const auto& wall : plan.walls) w.add({{wall.x0, wall.y0}, {wall.x1, wall.y1}, wall.width});
        const auto rooms = w.rooms();
        EXPECT_EQ(rooms.size(), plan.rooms.size());
        // The finder closes steps shorter than its tolerance (a wall running 0.1 mm into a room)
        // at their middle, which tilts the faces beside them a little: within 0.01 %.
        for (const JointRoom& want : plan.rooms)
            EXPECT_NEAR(areaAt(rooms, {want.x, want.y}), want.area, 1e-4 * want.area) << want.x << "," << want.y;
    }
}

namespace {

// A generated plan: a grid of rooms (columns and rows 2.5 to 6.0) of walls 0.115 to 0.365 on
// its lines. Along a line, two edges in a row are at times one wall, so that the walls of the
// crossing line end on its body (T-joins); an edge is at times bent at its middle, sideways by
// 0.1 mm, 5 cm or 30 cm. With `jitter`, every wall end moves by up to that in x and in y.
std::vector<WallLine> generatedPlan(const arch::testing::GridPlan& g, unsigned seed, double jitter) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> width(0.115, 0.365), unit(0.0, 1.0);
    std::vector<WallLine> walls;
    const auto add = [&](AcGePoint2d a, AcGePoint2d b, double w, bool mayBend) {
        const double pick = unit(random);
        if (mayBend && pick < 0.3) {
            const double side = (pick < 0.1 ? 1e-4 : pick < 0.2 ? 0.05 : 0.3) * (unit(random) < 0.5 ? -1.0 : 1.0);
            const AcGeVector2d n = (b - a).normal().perpVector();
            const AcGePoint2d m = AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2) + n * side;
            walls.push_back({a, m, w});
            walls.push_back({m, b, w});
        } else {
            walls.push_back({a, b, w});
        }
    };
    // Lines of constant y (rows), then of constant x (columns), each walked edge by edge.
    for (int horizontal = 1; horizontal >= 0; --horizontal) {
        const std::vector<double>& along = horizontal ? g.xs : g.ys;
        const std::vector<double>& across = horizontal ? g.ys : g.xs;
        for (double at : across) {
            const auto point = [&](double s) { return horizontal ? AcGePoint2d(s, at) : AcGePoint2d(at, s); };
            for (std::size_t k = 0; k + 1 < along.size();) {
                const double w = width(random);
                // Rows only span two edges, so that a column never ends where a row ends too.
                if (horizontal && k + 2 < along.size() && unit(random) < 0.3) {
                    add(point(along[k]), point(along[k + 2]), w, false);
                    k += 2;
                } else {
                    add(point(along[k]), point(along[k + 1]), w, true);
                    k += 1;
                }
            }
        }
    }
    std::uniform_real_distribution<double> move(-jitter, jitter);
    if (jitter > 0.0)
        for (WallLine& w : walls) {
            w.a += AcGeVector2d(move(random), move(random));
            w.b += AcGeVector2d(move(random), move(random));
        }
    return walls;
}

}  // namespace

TEST(FindRoomsJoints, WallEndsMovedByMicrometresKeepEveryRoomAndItsArea) {
    for (const unsigned seed : {11u, 29u, 47u}) {
        SCOPED_TRACE(seed);
        const arch::testing::GridPlan g = arch::testing::makeGridPlan(4, 3, seed);
        Walls drawn, moved;
        for (const WallLine& w : generatedPlan(g, seed, 0.0)) drawn.add(w);
        for (const WallLine& w : generatedPlan(g, seed, 2e-5)) moved.add(w);
        const auto before = drawn.rooms(), after = moved.rooms();
        ASSERT_EQ(before.size(), 12u);
        EXPECT_EQ(after.size(), before.size());
        for (const auto& room : before) {
            const AcGePoint2d inside = room->centroid();
            EXPECT_NEAR(areaAt(after, inside), room->area(), 1e-4 * room->area()) << inside.x << "," << inside.y;
        }
    }
}

// Hand-made edges of walls 1 to 4: the outer outline (-1,-1)-(5,5), and inside it a loop of the
// same walls whose ring cannot be made (it crosses itself). The outline is no room then; a loop
// of other walls inside a room leaves the room a room.
TEST(FindRoomsJoints, OutlineAroundALostLoopOfItsWallsIsNoRoom) {
    using Seg = std::pair<AcGePoint2d, AcGePoint2d>;
    const auto square = [](double x0, double y0, double x1, double y1) {
        return std::vector<Seg>{{{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}}, {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}};
    };
    const std::vector<Seg> crossing = {{{1, 1}, {3, 3}}, {{3, 3}, {3, 1}}, {{3, 1}, {1, 3}}, {{1, 3}, {1, 1}}};
    struct Case {
        const char* what;
        std::vector<std::vector<Seg>> loops;  // edges of the loop k belong to walls 4k+1 ... 4k+4
        std::vector<int> wallsOfLoop;         // the first wall of each loop's edges
        int finished;
        double area;  // of the finished room
    };
    const Case cases[] = {
        {"outline around its walls' lost loop", {square(-1, -1, 5, 5), crossing}, {1, 1}, 0, 0.0},
        {"room around a lost loop of other walls", {square(-1, -1, 5, 5), crossing}, {1, 5}, 1, 36.0},
        {"lost loop in one block of walls, a room in another",
         {square(-1, -1, 5, 5), crossing, square(10, 0, 14, 4), square(10.2, 0.2, 13.8, 3.8)},
         {1, 1, 9, 9},
         1,
         3.6 * 3.6},
    };
    AcGeTol tol;
    tol.setEqualPoint(0.005);
    tol.setEqualVector(0.005);
    AcDbDatabase db(true, true);
    std::vector<AcDbObjectId> wallIds;
    for (int i = 0; i < 16; ++i) {
        AcDbObjectId id;
        ASSERT_EQ(aecAddWall(&db, AcGePoint3d(0, 100 + i, 0), AcGePoint3d(1, 100 + i, 0), 0.1, 2.5, AecDbWall::kCenter, id),
                  Acad::eOk);
        wallIds.push_back(id);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* edges = new CObArray;
        AcArray<AcDbObjectId> given;
        for (std::size_t k = 0; k < c.loops.size(); ++k)
            for (std::size_t m = 0; m < c.loops[k].size(); ++m) {
                auto* e = new WallEdge;
                e->m_seg.set(c.loops[k][m].first, c.loops[k][m].second);
                e->m_idWall = wallIds[static_cast<std::size_t>(c.wallsOfLoop[k]) - 1 + m];
                if (!given.contains(e->m_idWall)) given.append(e->m_idWall);
                edges->Add(e);
            }
        CRoomObArray rooms;
        wessic::traceAndNestBoundaries(&rooms, edges, given, tol, false, false, true);
        EXPECT_EQ(rooms.getRoomFinishedCount(), c.finished);
        for (int i = 0; i < rooms.GetSize(); ++i) {
            RoomBoundary* b = rooms.boundaryAt(i);
            if (!b->m_bFinished || !b->m_bIsRoom) continue;
            std::unique_ptr<AecGeProfile> net(b->createProfile(&rooms));
            ASSERT_TRUE(net);
            EXPECT_NEAR(net->area(), c.area, 1e-9);
        }
    }
}
