// The view made from extents, the zoom to it and the named view.
#include <memory>
#include <string>

#include "AcDbHostApplicationServices.h"
#include "AcDbViewTable.h"
#include "AcDbViewportTable.h"
#include "DorvanUI.h"
#include "OpenDrawing.h"
#include "acedsysvar.h"
#include "dorvanui_fixture.h"

namespace dorvanuitest {
namespace {

// The tests share a current drawing from the fixture; these helpers set up the view that
// ZUB_MakeViewFromExtents starts from and take over its result.
class Zoom : public DorvanUITest {
protected:
    // Changes the current viewport of the drawing (its "*Active" record).
    template <class Change>
    void changeViewport(Change change) {
        // The table can be closed before the change because the record is opened in its own right.
        // A failed ASSERT ends this helper, not the test that called it.
        AcDbViewportTable* table = nullptr;
        ASSERT_EQ(db()->getViewportTable(table, AcDb::kForRead), Acad::eOk);
        AcDbViewportTableRecord* active = nullptr;
        ASSERT_EQ(table->getAt(L"*Active", active, AcDb::kForWrite), Acad::eOk);
        table->close();
        change(*active);
        active->close();
    }
    // RTSHORT makes the host read the 16-bit member of the union, so the int is narrowed before it
    // is stored.
    static void setShort(const wchar_t* name, int value) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(value);
        ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
    }
    // The record is handed out through the pointer and never added to a database, so the
    // unique_ptr has to delete it. EXPECT is used since ASSERT cannot stand in a function that
    // returns a value.
    static std::unique_ptr<AcDbViewTableRecord> viewOf(AcDbExtents extents, double factor) {
        AcDbViewTableRecord* view = nullptr;
        EXPECT_EQ(ZUB_MakeViewFromExtents(view, extents, factor), 1);
        return std::unique_ptr<AcDbViewTableRecord>(view);
    }
};

// Width and height are the extents' x and y sizes times the factor, and the centre does not depend
// on the factor. In the last case 4 * 1.15 = 4.6 and 10 * 1.15 = 11.5 about (102, -45).
TEST_F(Zoom, ViewIsTheFlatExtentsScaledAboutTheirCentre) {
    struct Case {
        const char* desc;
        AcGePoint3d low, high;
        double factor;
        double cx, cy, width, height;
    };
    const Case cases[] = {
        {"factor 1 fits", {0, 0, 0}, {10, 20, 5}, 1.0, 5, 10, 10, 20},
        {"factor 2 leaves a margin", {0, 0, 0}, {10, 20, 5}, 2.0, 5, 10, 20, 40},
        {"factor below 1 shows the middle", {0, 0, 0}, {10, 20, 5}, 0.5, 5, 10, 5, 10},
        {"z makes no difference", {0, 0, -30}, {10, 20, 70}, 2.0, 5, 10, 20, 40},
        {"away from the origin", {100, -50, 0}, {104, -40, 0}, 1.15, 102, -45, 4.6, 11.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbExtents extents(c.low, c.high);
        auto view = viewOf(extents, c.factor);
        ASSERT_NE(view, nullptr);
        EXPECT_NEAR(view->centerPoint().x, c.cx, 1e-9);
        EXPECT_NEAR(view->centerPoint().y, c.cy, 1e-9);
        EXPECT_NEAR(view->width(), c.width, 1e-9);
        EXPECT_NEAR(view->height(), c.height, 1e-9);
        // A view along +Z with its target at the origin lets the centre above be compared directly
        // with world x and y.
        EXPECT_EQ(view->viewDirection(), AcGeVector3d(0, 0, 1));
        EXPECT_EQ(view->target(), AcGePoint3d(0, 0, 0));
        // The flattened extents give the same view.
        auto flat = viewOf(AcDbExtents({c.low.x, c.low.y, 0}, {c.high.x, c.high.y, 0}), c.factor);
        EXPECT_NEAR(flat->width(), view->width(), 1e-9);
        EXPECT_NEAR(flat->height(), view->height(), 1e-9);
    }
}

TEST_F(Zoom, ViewTakesLensTwistClippingAndSpaceFromTheCurrentView) {
    // Set once for all cases; the loop below changes the view mode and the two system variables
    // only.
    changeViewport([](AcDbViewportTableRecord& active) {
        active.setLensLength(35.0);
        active.setViewTwist(0.25);
        active.setFrontClipDistance(3.0);
        active.setBackClipDistance(-2.0);
    });
    struct Case {
        const char* desc;
        int viewMode, tileMode, cvport;
        bool perspective, front, back, atEye, paper;
        double frontZ, backZ;
    };
    // The mode is a bit sum: 7 = 1 + 2 + 4 turns on perspective, front and back clipping, and 6
    // the two clippings alone. Bit 16 works the other way round, as setting it clears
    // frontClipAtEye. Paper space needs TILEMODE 0 together with CVPORT 1, so the last row, with
    // CVPORT 2, keeps its clip distances.
    const Case cases[] = {
        {"model space, no mode bits", 0, 1, 2, false, false, false, true, false, 3.0, -2.0},
        {"VIEWMODE 16 alone", 16, 1, 2, false, false, false, false, false, 3.0, -2.0},
        {"perspective and both clippings", 7, 1, 2, true, true, true, true, false, 3.0, -2.0},
        {"paper space: clip distances 0", 6, 0, 1, false, true, true, true, true, 0.0, 0.0},
        {"a layout's viewport is no paper-space view", 0, 0, 2, false, false, false, true, false, 3.0, -2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        changeViewport([&](AcDbViewportTableRecord& active) { active.setViewMode(static_cast<Adesk::Int16>(c.viewMode)); });
        // TILEMODE goes first, because CVPORT 1 stands for paper space itself only while TILEMODE
        // is 0.
        setShort(L"TILEMODE", c.tileMode);
        setShort(L"CVPORT", c.cvport);
        auto view = viewOf(AcDbExtents({0, 0, 0}, {1, 1, 0}), 1.0);
        EXPECT_DOUBLE_EQ(view->lensLength(), 35.0);
        EXPECT_DOUBLE_EQ(view->viewTwist(), 0.25);
        EXPECT_EQ(view->perspectiveEnabled(), c.perspective);
        EXPECT_EQ(view->frontClipEnabled(), c.front);
        EXPECT_EQ(view->backClipEnabled(), c.back);
        EXPECT_EQ(view->frontClipAtEye(), c.atEye);
        EXPECT_EQ(view->isPaperspaceView(), c.paper);
        EXPECT_DOUBLE_EQ(view->frontClipDistance(), c.frontZ);
        EXPECT_DOUBLE_EQ(view->backClipDistance(), c.backZ);
    }
    // The last case leaves TILEMODE at 0, so model space is put back here.
    setShort(L"TILEMODE", 1);
    setShort(L"CVPORT", 2);
}

TEST_F(Zoom, ZoomMakesTheViewCurrentAndLeavesTheCallersExtents) {
    AcDbExtents extents({0, 0, 0}, {10, 20, 5});
    EXPECT_EQ(ZUB_ZoomToExtents(extents, 2.0), 1);
    // The z of 5 must survive, so any flattening has to work on a copy.
    EXPECT_EQ(extents.maxPoint(), AcGePoint3d(10, 20, 5));
    // Expected are the middle of the extents, (5, 10), and the height 20 times the factor 2.
    resbuf centre{}, size{};
    ASSERT_EQ(acedGetVar(L"VIEWCTR", &centre), RTNORM);
    ASSERT_EQ(acedGetVar(L"VIEWSIZE", &size), RTNORM);
    EXPECT_NEAR(centre.resval.rpoint[0], 5.0, 1e-9);
    EXPECT_NEAR(centre.resval.rpoint[1], 10.0, 1e-9);
    EXPECT_NEAR(size.resval.rreal, 40.0, 1e-9);  // the height; the screen is wider than 20

    // Nothing to show, or no drawing to show it in.
    EXPECT_EQ(ZUB_ZoomToExtents(AcDbExtents({3, 3, 0}, {3, 3, 0}), 1.0), 0);
    // The working database is global to the host, so it is put back right after the check.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(ZUB_ZoomToExtents(extents, 1.0), 0);
    acdbHostApplicationServices()->setWorkingDatabase(db());
}

// Mode 0 puts "#" before the name until it is free and writes the result back to the caller's
// string: "Plan" and "#Plan" are taken, so "##Plan" comes out. Mode 1 keeps the name and replaces
// the view.
TEST_F(Zoom, NamedViewMakesRoomForItsNameOrReplaces) {
    AcDbViewTable* table = nullptr;
    ASSERT_EQ(db()->getViewTable(table, AcDb::kForWrite), Acad::eOk);
    for (const wchar_t* name : {L"Plan", L"#Plan"}) {
        auto* view = new AcDbViewTableRecord();
        view->setName(name);
        ASSERT_EQ(table->add(view), Acad::eOk);
        // Once added, the record belongs to the database and is closed, not deleted.
        view->close();
    }
    // An object open for write cannot be opened a second time, so the table is released before the
    // saves.
    table->close();

    AcDbExtents extents({0, 0, 0}, {10, 20, 0});
    CString name = L"Plan";
    EXPECT_EQ(ZUB_SaveViewFromExtents(extents, name, 0, 1.0), 1);
    EXPECT_EQ(std::wstring(static_cast<LPCWSTR>(name)), L"##Plan");

    AcDbExtents wide({0, 0, 0}, {40, 20, 0});
    CString replaced = L"Plan";
    EXPECT_EQ(ZUB_SaveViewFromExtents(wide, replaced, 1, 1.0), 1);
    EXPECT_EQ(std::wstring(static_cast<LPCWSTR>(replaced)), L"Plan");

    ASSERT_EQ(db()->getViewTable(table, AcDb::kForRead), Acad::eOk);
    // The widths 10 and 40 tell the two saves apart and show that the second left "##Plan" alone.
    // The pair decays both literals to pointers, which gives the list one element type despite
    // their different lengths.
    for (const auto& [viewName, width] : {std::pair{L"##Plan", 10.0}, std::pair{L"Plan", 40.0}}) {
        AcDbViewTableRecord* view = nullptr;
        ASSERT_EQ(table->getAt(viewName, view, AcDb::kForRead), Acad::eOk);
        EXPECT_DOUBLE_EQ(view->width(), width);
        view->close();
    }
    table->close();
}

}  // namespace
}  // namespace dorvanuitest
