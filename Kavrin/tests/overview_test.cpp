// The spaces overview: the fit of the model box into the window, the painted outlines and the
// placement shared by later overviews (Kavrax is loaded by the environment of kavrax_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbBlockTable.h"
#include "AecDbSpace.h"
#include "AecGe.h"
#include "RoomDisplay.h"
#include "arch_working_drawing.h"
#include "kavrax_model.h"
#include "wingdi.h"

namespace {

// Fits three boxes into a 204 x 104 client, which leaves 200 x 100 inside the border, and compares
// exact pixels. The smaller axis scale wins and the other axis is centred: for 10 x 4 that is
// min(20, 25) = 20 pixels per unit, so the box is 80 pixels high and runs from y = 92 up to 12.
// Window y grows downwards, so the model minimum has the larger pixel y.
TEST(ViewerExtents, FitsTheBoxWithATwoPixelBorderAndNeverDividesByZero) {
    const struct {
        double minX, maxX, minY, maxY;
        POINT low, high;  // where (minX, minY) and (maxX, maxY) land
    } cases[] = {
        {0, 10, 0, 4, {2, 92}, {202, 12}},   // wider than the window: 2 pixels left and right
        {0, 2, 0, 4, {77, 102}, {127, 2}},   // taller: the height limits
        {3, 3, 1, 5, {89, 102}, {89, 2}},    // zero width taken as 1.0
    };
    const RECT client{0, 0, 204, 104};
    for (const auto& c : cases) {
        CViewerExtents e;
        e.m_dMinX = c.minX, e.m_dMaxX = c.maxX, e.m_dMinY = c.minY, e.m_dMaxY = c.maxY;
        e.fitToWindow(client, RoomDisplay::kMargin);
        // A division by the zero width would show up here as a scale that is not finite. Taken as
        // 1.0 wide, the third box is scaled by its height, 100 / 4 = 25, and half of 25 pixels
        // left of the centre at 102 gives 89.5, cut to 89 for both corners.
        ASSERT_TRUE(std::isfinite(e.m_dScale));
        POINT low{}, high{};
        e.toWindowPoint(low, AcGePoint2d(c.minX, c.minY));
        e.toWindowPoint(high, AcGePoint2d(c.maxX, c.maxY));
        EXPECT_EQ(low.x, c.low.x) << c.maxX;
        EXPECT_EQ(low.y, c.low.y) << c.maxX;
        EXPECT_EQ(high.x, c.high.x) << c.maxX;
        EXPECT_EQ(high.y, c.high.y) << c.maxX;
        AcGePoint2d back;
        e.toModelPoint(high, back);
        // Window points are whole pixels, so the way back is inexact: one pixel is 0.05 units at
        // scale 20 and 0.04 at scale 25, both within the tolerance.
        EXPECT_NEAR(back.x, c.maxX, 0.1);
        EXPECT_NEAR(back.y, c.maxY, 0.1);
    }
}

TEST(ViewerExtents, AClientNoLargerThanTheMarginOrAnEmptyBoxShowsAndPicksNothing) {
    const struct {
        RECT client;
        bool empty;
    } cases[] = {{{0, 0, 4, 100}, false}, {{0, 0, 100, 3}, false}, {{0, 0, 0, 0}, false}, {{0, 0, 104, 104}, true}};
    for (const auto& c : cases) {
        CViewerExtents e;
        // The fourth case keeps the extents as constructed, which is the empty box. Its client is
        // large enough, so the refusal can come from the box alone.
        if (!c.empty) e.m_dMinX = 0, e.m_dMaxX = 10, e.m_dMinY = 0, e.m_dMaxY = 4;
        EXPECT_FALSE(e.fitToWindow(c.client, RoomDisplay::kMargin)) << c.client.right << "x" << c.client.bottom;
        // The -7 is a marker: a refused conversion must leave the caller's point untouched.
        AcGePoint2d model(-7, -7);
        EXPECT_FALSE(e.toModelPoint(POINT{1, 1}, model));
        EXPECT_EQ(model.x, -7);
    }
}

class Overview : public arch::testing::WorkingDrawing {
protected:
    AcDbObjectId addSpace(const std::vector<std::vector<AcGePoint2d>>& rings) {
        AecGeProfile profile;
        for (const auto& ring : rings) profile.appendRing(AecGeRing(ring));
        auto* space = new AecDbSpace();
        space->setDatabaseDefaults(db.get());
        space->setProfile(profile);
        return appendToModel(db.get(), space);
    }
};

// Keeps the recorded order, so a higher index was painted later and lies on top.
std::vector<win::gdi::DrawOp> polygonsOf(HWND window) {
    std::vector<win::gdi::DrawOp> polygons;
    for (const auto& op : win::gdi::lastRecording(window))
        if (op.kind == "polygon") polygons.push_back(op);
    return polygons;
}

TEST_F(Overview, CourtyardShowsInTheMenuColourAndTheCurrentRoomIsBlackOnTop) {
    const AcDbObjectId courtyard = addSpace({{{0, 0}, {6, 0}, {6, 4}, {0, 4}}, {{2, 1}, {4, 1}, {4, 3}, {2, 3}}});
    const AcDbObjectId plain = addSpace({{{7, 0}, {10, 0}, {10, 4}, {7, 4}}});
    AcDbObjectIdArray all, highlighted;
    all.append(courtyard);
    all.append(plain);
    highlighted.append(plain);
    RoomDisplay overview(nullptr);
    overview.setRooms(all, highlighted);
    ASSERT_EQ(overview.m_items.GetSize(), 2);
    ASSERT_TRUE(overview.Create(RoomDisplay::IDD, nullptr));
    overview.ShowWindow(SW_SHOW);
    overview.MoveWindow(0, 0, 300, 200);
    const auto polygons = polygonsOf(overview.m_hWnd);
    // Two rooms give three polygons: the courtyard room's outer ring, its inner ring, and the
    // plain room, which is painted once although it is in both lists.
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].brush, RGB(255, 255, 255));
    EXPECT_EQ(polygons[1].brush, GetSysColor(COLOR_MENU));
    EXPECT_EQ(polygons[2].brush, RGB(0, 0, 0));  // the highlighted room last
    overview.DestroyWindow();
}

// Uses two dialog objects in turn, so the placement has to outlive the first one. There the move
// follows restorePlacement, which would otherwise be free to override the rectangle noted for the
// comparison.
TEST_F(Overview, ALaterOverviewOpensWhereTheLastOneWasLeft) {
    const AcDbObjectIdArray none;
    RECT first{}, second{};
    {
        RoomDisplay overview(nullptr);
        overview.setRooms(none, none);
        ASSERT_TRUE(overview.Create(RoomDisplay::IDD, nullptr));
        overview.restorePlacement();
        overview.MoveWindow(40, 30, 250, 180);
        overview.GetWindowRect(&first);
        overview.DestroyWindow();
    }
    {
        RoomDisplay overview(nullptr);
        overview.setRooms(none, none);
        ASSERT_TRUE(overview.Create(RoomDisplay::IDD, nullptr));
        overview.restorePlacement();
        overview.GetWindowRect(&second);
        overview.ShowWindow(SW_SHOW);
        overview.UpdateWindow();
        EXPECT_TRUE(polygonsOf(overview.m_hWnd).empty());
        overview.DestroyWindow();
    }
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.top);
    EXPECT_EQ(second.right, first.right);
    EXPECT_EQ(second.bottom, first.bottom);
}

}  // namespace
