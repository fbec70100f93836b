// Wall joints as drawings made elsewhere have them: ends, faces and pieces within the clean-up's
// tolerance are one, oblique joints are mitred the way the faces meet, and the loops around the
// rooms have the areas worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbDatabase.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "arch_wall_joints.h"

namespace {

using arch::testing::JointPlan;
using arch::testing::JointRoom;
using arch::testing::JointWall;

void drawWalls(AcDbDatabase& db, const std::vector<JointWall>& walls) {
    for (const JointWall& w : walls) {
        AcDbObjectId id;
        ASSERT_EQ(aecAddWall(&db, AcGePoint3d(w.x0, w.y0, 0), AcGePoint3d(w.x1, w.y1, 0), w.width, 2.5,
                             AecDbWall::kCenter, id),
                  Acad::eOk);
    }
}

}  // namespace

TEST(AecWallJoints, RoomsAroundJointsHaveTheirAreas) {
    for (const JointPlan& plan : arch::testing::wallJointPlans()) {
        SCOPED_TRACE(plan.what);
        AcDbDatabase db(true, true);
        ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        drawWalls(db, plan.walls);
        const AecWallLoops loops(&db, 0.0);
        for (const JointRoom& room : plan.rooms) {
            AecGeProfile profile;
            ASSERT_TRUE(loops.outlineAround({room.x, room.y}, profile)) << room.x << "," << room.y;
            EXPECT_EQ(profile.ringCount(), 1);
            EXPECT_NEAR(profile.area(), room.area, 1e-6 * room.area) << room.x << "," << room.y;
        }
        // Every piece closes a loop, and the walls' outer outline is one loop around all rooms.
        int outer = 0;
        for (const AecGeRing& loop : loops.loops())
            if (loop.signedArea() < 0.0) ++outer;
        EXPECT_EQ(outer, 1);
    }
}

// Ends of walls drawn to one corner a few micrometres apart are one point: the walls join there
// as if drawn to it, and a near-straight joint leaves no cap standing out of the faces.
TEST(AecWallJoints, EndsWithinTheToleranceMeetInOnePoint) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    drawWalls(db, {{0, 0, 3, 0, 0.3}, {3 + 3e-5, -2e-5, 6, 1e-5, 0.3}, {6, 0, 6, 4, 0.3}, {6, 4, 0, 4, 0.3},
                   {0, 4, 0, 0, 0.3}});
    std::vector<AecWallPiece> pieces;
    ASSERT_EQ(aecWallOutlinePieces(&db, pieces), Acad::eOk);
    // Every piece lies on a face line of the box: nothing pokes out at the joint.
    for (const AecWallPiece& p : pieces) {
        for (const AcGePoint2d& q : {p.seg.startPoint(), p.seg.endPoint()}) {
            const bool onFace = std::abs(std::abs(q.x - 3) - 3.15) < 1e-4 || std::abs(std::abs(q.x - 3) - 2.85) < 1e-4 ||
                                std::abs(std::abs(q.y - 2) - 2.15) < 1e-4 || std::abs(std::abs(q.y - 2) - 1.85) < 1e-4;
            EXPECT_TRUE(onFace) << q.x << "," << q.y;
        }
    }
    const AecWallLoops loops(&db, 0.0);
    ASSERT_EQ(loops.loops().size(), 2u);
    AecGeProfile room;
    ASSERT_TRUE(loops.outlineAround({3, 2}, room));
    EXPECT_NEAR(room.area(), 5.7 * 3.7, 1e-3);
}
