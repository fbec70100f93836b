// Host commands and system variables typed from the script: their prompts take the input queue.
#include <cstdlib>

#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbViewTable.h"
#include "acedads.h"
#include "aced/command_exec.h"
#include "acedsysvar.h"
#include "editor_test_support.h"

namespace {

using Status = aced::CommandResult::Status;

// Gives the tests short readers for system variables. A test queues answers with script(), runs a
// command by its typed name, and then reads the effect back through these readers or from the
// database.
class TypedCommands : public EditorTest {
protected:
    static AcGePoint3d point(const ACHAR* name) {
        resbuf rb{};
        acedGetVar(name, &rb);
        return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    }
    static double real(const ACHAR* name) {
        resbuf rb{};
        acedGetVar(name, &rb);
        return rb.resval.rreal;
    }
    // The string that acedGetVar returns belongs to the caller, so it is copied and then freed. A
    // variable that can't be read gives an empty string.
    static std::wstring text(const ACHAR* name) {
        resbuf rb{};
        if (acedGetVar(name, &rb) != RTNORM) return {};
        std::wstring s = rb.resval.rstring;
        std::free(rb.resval.rstring);
        return s;
    }
};

TEST_F(TypedCommands, LayerFromTheScript) {
    // _M makes WALLS and sets it current, and _C red with Enter colours that current layer. _N
    // makes two layers from one quoted, comma-separated answer, and _LO WIN* locks by wildcard,
    // which matches WINDOWS. The last Enter ends the command, so NEXT must still be queued
    // afterwards.
    script(L"_M WALLS _C red <Enter> _N \"DOORS,WINDOWS\" _LO WIN* <Enter>\nNEXT");
    EXPECT_EQ(aced::runTypedCommand(L"-LAYER").status, Status::Ended);
    EXPECT_EQ(text(L"CLAYER"), L"WALLS");
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* walls = nullptr;
    AcDbLayerTableRecord* windows = nullptr;
    ASSERT_EQ(table->getAt(L"WALLS", walls, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(table->getAt(L"WINDOWS", windows, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(table->has(L"DOORS"));
    table->close();
    // Red is colour index 1.
    EXPECT_EQ(walls->color().colorIndex(), 1);
    EXPECT_TRUE(windows->isLocked());
    walls->close();
    windows->close();
    EXPECT_EQ(drainInput(), std::vector<std::wstring>{L"NEXT"});
}

TEST_F(TypedCommands, TurningTheCurrentLayerOffAsksFirst) {
    // Layer 0 is current here, so _OFF 0 raises a question that takes one more answer. _N keeps
    // the layer on; the second script answers _Y. The final Enter leaves the command.
    script(L"_OFF 0 _N <Enter>");
    aced::runTypedCommand(L"-LAYER");
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, db()->clayer(), AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(layer->isOff());
    layer->close();
    script(L"_OFF 0 _Y <Enter>");
    aced::runTypedCommand(L"-LAYER");
    ASSERT_EQ(acdbOpenObject(layer, db()->clayer(), AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layer->isOff());
    layer->close();
}

TEST_F(TypedCommands, SystemVariableByName) {
    // One line for each run that asks: 0 is stored, Enter keeps it, and 3 must remain queued
    // because the read-only ACADVER takes no answer.
    script(L"0\n<Enter>\n3");
    EXPECT_EQ(aced::runTypedCommand(L"OSMODE").status, Status::Ended);
    resbuf rb{};
    acedGetVar(L"OSMODE", &rb);
    EXPECT_EQ(rb.resval.rint, 0);
    aced::runTypedCommand(L"osmode");  // Enter keeps the value
    acedGetVar(L"OSMODE", &rb);
    EXPECT_EQ(rb.resval.rint, 0);
    aced::runTypedCommand(L"ACADVER");  // read only: shown, nothing asked
    EXPECT_NE(aced::output::captured().find(L"ACADVER = \"18.0s\" (read only)"), std::wstring::npos);
    EXPECT_EQ(drainInput(), std::vector<std::wstring>{L"3"});
}

TEST_F(TypedCommands, ZoomAndPanMoveTheView) {
    // The screen's aspect is 16:9. The window is 100 by 50, an aspect of 2, so the width decides
    // and the view height becomes 100 / 1.778 = 56.25.
    script(L"_W 0,0 100,50");
    aced::runTypedCommand(L"ZOOM");
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(50, 25, 0)));
    EXPECT_NEAR(real(L"VIEWSIZE"), 100.0 / (1600.0 / 900.0), 1e-9);
    // Panning from 0,0 to 10,0 shifts the drawing 10 to the right, so the view centre moves the
    // other way, from x = 50 to 40.
    script(L"0,0 10,0");
    aced::runTypedCommand(L"PAN");
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(40, 25, 0)));
    // A factor with x is relative to the present view: 2x halves the height from 56.25 to 28.125.
    script(L"2x");
    aced::runTypedCommand(L"ZOOM");
    EXPECT_NEAR(real(L"VIEWSIZE"), 100.0 / (1600.0 / 900.0) / 2.0, 1e-9);
    // The first _P undoes the 2x zoom and the second undoes the pan, which brings the centre back
    // to x = 50. PAN therefore has to save the view as ZOOM does. The second call also checks the
    // name with a leading apostrophe.
    script(L"_P _P");
    aced::runTypedCommand(L"ZOOM");
    aced::runTypedCommand(L"'ZOOM");
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(50, 25, 0)));
}

// A new drawing opens showing its limits (0,0 to 420,297). ZOOM Extents shows what is drawn, its
// extents made anew and kept in EXTMIN and EXTMAX; ZOOM All shows the limits and the extents
// together; a drawing with nothing drawn keeps the empty extents and ZOOM Extents shows its limits.
TEST_F(TypedCommands, NewDrawingShowsItsLimitsAndZoomExtentsAndAllShowTheDrawing) {
    // The limits have an aspect of 420 / 297 = 1.41, narrower than the screen, so the height of
    // 297 fills the view.
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(210, 148.5, 0)));
    EXPECT_NEAR(real(L"VIEWSIZE"), 297.0, 1e-9);
    script(L"_E");
    aced::runTypedCommand(L"ZOOM");
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(210, 148.5, 0)));
    // An empty box is recognised by its minimum lying above its maximum.
    EXPECT_GT(point(L"EXTMIN").x, point(L"EXTMAX").x) << "nothing drawn: the empty box";

    // Two separate lines, at y = 0 and y = 500, each ended by Enter. Their common box is 10 wide
    // and 500 high.
    script(L"0,0 10,0 <Enter>\n0,500 10,500 <Enter>");
    aced::runTypedCommand(L"LINE");
    aced::runTypedCommand(L"LINE");
    script(L"_E");
    aced::runTypedCommand(L"ZOOM");
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(5, 250, 0)));
    EXPECT_NEAR(real(L"VIEWSIZE"), 500.0, 1e-9);
    EXPECT_TRUE(point(L"EXTMIN").isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(point(L"EXTMAX").isEqualTo(AcGePoint3d(10, 500, 0)));
    script(L"_A");
    aced::runTypedCommand(L"ZOOM");
    // Limits and extents together span 0 to 420 by 0 to 500, with the centre at 210,250. The width
    // needs a height of only 420 / 1.778 = 236.25, so 500 decides.
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(210, 250, 0)));
    EXPECT_NEAR(real(L"VIEWSIZE"), 500.0, 1e-9);
}

// The extents grow as entities are drawn or changed, at the end of each command; they shrink only
// when ZOOM Extents makes them anew.
TEST_F(TypedCommands, ExtentsGrowAsEntitiesAreAddedOrChanged) {
    script(L"0,0 10,5 <Enter>");
    aced::runTypedCommand(L"LINE");
    EXPECT_TRUE(point(L"EXTMIN").isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(point(L"EXTMAX").isEqualTo(AcGePoint3d(10, 5, 0)));
    script(L"-20,-3 -15,-1 <Enter>");
    aced::runTypedCommand(L"LINE");
    EXPECT_TRUE(point(L"EXTMIN").isEqualTo(AcGePoint3d(-20, -3, 0)));
    EXPECT_TRUE(point(L"EXTMAX").isEqualTo(AcGePoint3d(10, 5, 0)));
    // L picks the last entity and Enter ends the selection. The line from -20,-3 to -15,-1 moves
    // by 100,200 to 80,197 and 85,199. The maximum grows to 85,199, while the minimum stays at the
    // line's old place.
    script(L"L <Enter> 0,0 100,200");
    aced::runTypedCommand(L"MOVE");
    EXPECT_TRUE(point(L"EXTMIN").isEqualTo(AcGePoint3d(-20, -3, 0)));
    EXPECT_TRUE(point(L"EXTMAX").isEqualTo(AcGePoint3d(85, 199, 0))) << "the moved line grows them";
    // Rebuilding the extents drops the place the line has left, so the minimum returns to 0,0.
    script(L"_E");
    aced::runTypedCommand(L"ZOOM");
    EXPECT_TRUE(point(L"EXTMIN").isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(point(L"EXTMAX").isEqualTo(AcGePoint3d(85, 199, 0)));
}

// A view set by a module shows its width and height whole, and ZOOM Previous goes back from it.
TEST_F(TypedCommands, CurrentViewFromAViewRecord) {
    struct Case {
        const char* desc;
        double width, height, viewSize;
    };
    // The view height is the larger of the record's height and its width / 1.778. For 20 by 40 the
    // width needs 11.25, so 40 wins; for 160 by 10 the width needs 90, which wins.
    const Case cases[] = {
        {"tall: its height", 20.0, 40.0, 40.0},
        {"wide: its width over the screen's aspect", 160.0, 10.0, 90.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Each case starts from the same window, centred at 8,4.5, so that ZOOM Previous has a
        // known view to return to.
        script(L"_W 0,0 16,9");
        aced::runTypedCommand(L"ZOOM");
        AcDbViewTableRecord view;
        view.setCenterPoint(AcGePoint2d(5, 10));
        view.setWidth(c.width);
        view.setHeight(c.height);
        view.setViewTwist(0.5);
        ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
        EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(5, 10, 0)));
        EXPECT_NEAR(real(L"VIEWSIZE"), c.viewSize, 1e-9);
        EXPECT_DOUBLE_EQ(real(L"VIEWTWIST"), 0.5);
        script(L"_P");
        aced::runTypedCommand(L"ZOOM");
        EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(8, 4.5, 0)));
    }
    // A view without size is refused, and so is a null record.
    AcDbViewTableRecord empty;
    empty.setWidth(0.0);
    empty.setHeight(0.0);
    EXPECT_EQ(acedSetCurrentView(&empty, nullptr), Acad::eInvalidInput);
    EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), Acad::eInvalidInput);
}

TEST_F(TypedCommands, BadAnswerIsReportedWithItsLineAndAskedAgain) {
    // The second script line is no point, so it is reported with line number 2 and the prompt asks
    // again. The same prompt then takes 0,0 from the third line, and the window to 4,4 is centred
    // at 2,2.
    script(L"_W\nnowhere\n0,0 4,4");
    EXPECT_EQ(aced::runTypedCommand(L"ZOOM").status, Status::Ended);
    ASSERT_EQ(badAnswers_.size(), 1u);
    EXPECT_EQ(badAnswers_[0].line, 2);
    EXPECT_TRUE(point(L"VIEWCTR").isEqualTo(AcGePoint3d(2, 2, 0)));
}

TEST_F(TypedCommands, CommandNamesWhileRunning) {
    // Static, so that the lambda can write to it without a capture.
    static std::wstring names;
    addCommand(L"OUTER", [] {
        resbuf rb{};
        acedGetVar(L"CMDNAMES", &rb);
        names = rb.resval.rstring;
        std::free(rb.resval.rstring);
    });
    aced::runTypedCommand(L"OUTER");
    EXPECT_EQ(names, L"OUTER");
    // Once the command has ended, CMDNAMES is empty again.
    EXPECT_EQ(text(L"CMDNAMES"), L"");
}

}  // namespace
