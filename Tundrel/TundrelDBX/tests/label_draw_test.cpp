// Plan labels of doors, windows and window assemblies drawn through their scale representations
// into the explode stream: where the centre line, leader and texts land in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "ArchAssemblyDispRepPlan.h"
#include "ArchDoorDispRepPlan.h"
#include "ArchFormeln.h"
#include "ArchInsertDisp.h"
#include "ArchWindowDispRepPlan.h"
#include "LabelCache.h"
#include "TundrelDBXApp.h"
#include "tundrel_fixture.h"

namespace {

constexpr double kTol = 1e-9;

// What exploding drew: a line (from, to) or a text (contents at location, height, rotation).
struct Piece {
    bool text = false;
    std::wstring contents;
    AcGePoint3d from, to;
    double height = 0.0, rotation = 0.0;
};

class PlanLabels : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(aecProvideViewReps(db.get()), Acad::eOk);
        ASSERT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(2);   // metres
        setup->close();
        wall = tundreltest::addTestWall(db.get());
        door = add(aecAddDoor, 2.0, 1.01, 2.01, 0.0);
        window = add(aecAddWindow, 4.0, 1.26, 1.51, 0.9);
        SetLabelDatabase(db.get());
    }
    AcDbObjectId add(Acad::ErrorStatus (*make)(AcDbDatabase*, const AecOpeningParams&, AcDbObjectId&), double at,
                     double width, double height, double sill) {
        AecOpeningParams params;
        params.wallId = wall;
        params.distance = at;
        params.width = width;
        params.height = height;
        params.sill = sill;
        AcDbObjectId id;
        EXPECT_EQ(make(db.get(), params, id), Acad::eOk);
        return id;
    }
    static const ACHAR* setOf(int scale) {
        return scale == 50 ? kAecSetPlanHigh : scale == 100 ? kAecSetPlanMedium : kAecSetPlanLow;
    }
    // The rep object of the class, placed in the plan set of its scale, that set's
    // configuration made current.
    AcDbObjectId show(AcRxClass* repClass, int scale) {
        AcDbObjectId repId, setId;
        EXPECT_EQ(aecRepOfClass(db.get(), repClass, repId), Acad::eOk);
        EXPECT_EQ(aecDisplaySetId(db.get(), setOf(scale), setId), Acad::eOk);
        AecDbDispSet* set = nullptr;
        EXPECT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
        if (!set->contains(repId)) set->addRep(repId);
        set->close();
        EXPECT_EQ(aecSetCurrentDisplayConfig(db.get(), setOf(scale)), Acad::eOk);
        return repId;
    }
    // The default label properties of the rep (made when missing), open for write.
    template <class Props>
    Props* labelProps(AcDbObjectId repId) {
        EXPECT_EQ(aecEnsureDefaultDisplayProps(db.get(), repId), Acad::eOk);
        Props* props = nullptr;
        EXPECT_EQ(aecOpenObject(props, aecDefaultDisplayProps(repId), AcDb::kForWrite), Acad::eOk);
        return props;
    }
    std::vector<Piece> explode(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        AcDbVoidPtrArray made;
        entity->explode(made);
        entity->close();
        std::vector<Piece> pieces;
        for (int i = 0; i < made.length(); ++i) {
            auto* e = static_cast<AcDbEntity*>(made[i]);
            Piece p;
            if (const auto* line = AcDbLine::cast(e)) {
                p.from = line->startPoint();
                p.to = line->endPoint();
            } else if (const auto* text = AcDbMText::cast(e)) {
                EXPECT_EQ(text->attachment(), AcDbMText::kBottomLeft);
                p.text = true;
                p.contents = text->contentsConst();
                p.from = text->location();
                p.height = text->textHeight();
                p.rotation = text->rotation();
            } else {
                ADD_FAILURE() << "neither a line nor a text: " << e->isA()->name();
            }
            pieces.push_back(p);
            delete e;
        }
        return pieces;
    }
    static const Piece* textOf(const std::vector<Piece>& pieces, const std::wstring& contents) {
        for (const Piece& p : pieces)
            if (p.text && p.contents == contents) return &p;
        return nullptr;
    }
    static std::vector<const Piece*> linesOf(const std::vector<Piece>& pieces) {
        std::vector<const Piece*> lines;
        for (const Piece& p : pieces)
            if (!p.text) lines.push_back(&p);
        return lines;
    }
    static void expectLine(const Piece* line, double x, double z, double y0, double y1) {
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->from.isEqualTo(AcGePoint3d(x, y0, z), AcGeTol()))
            << line->from.x << " " << line->from.y << " " << line->from.z;
        EXPECT_TRUE(line->to.isEqualTo(AcGePoint3d(x, y1, z), AcGeTol())) << line->to.x << " " << line->to.y;
    }
    static void expectText(const std::vector<Piece>& pieces, const std::wstring& contents, double x, double y, double z,
                           double height, double degrees) {
        const Piece* text = textOf(pieces, contents);
        ASSERT_NE(text, nullptr) << std::string(contents.begin(), contents.end());
        EXPECT_TRUE(text->from.isEqualTo(AcGePoint3d(x, y, z), AcGeTol()))
            << std::string(contents.begin(), contents.end()) << " at " << text->from.x << " " << text->from.y << " "
            << text->from.z;
        EXPECT_NEAR(text->height, height, kTol);
        EXPECT_NEAR(text->rotation, degrees * std::numbers::pi / 180.0, 1e-9);
    }

    AcDbObjectId wall, door, window;
};

TEST_F(PlanLabels, DoorLabelAtEachScale) {
    struct Row {
        int scale;
        AcRxClass* rep;
        double centre, leader0, leader1, h, widthX, widthY, heightX, heightY;
    };
    for (const Row& r : {Row{50, ArchDoorDispRepPlan50::desc(), 0.35, 0.35, 0.725, 0.125, 2.455, 0.45, 2.68, 0.40625},
                         Row{100, ArchDoorDispRepPlan100::desc(), 0.40, 0.40, 1.15, 0.25, 2.405, 0.60, 2.855, 0.5125},
                         Row{200, ArchDoorDispRepPlan200::desc(), 0.50, 0.50, 2.00, 0.5, 2.305, 0.90, 3.205, 0.725}}) {
        SCOPED_TRACE(r.scale);
        show(r.rep, r.scale);
        const std::vector<Piece> pieces = explode(door);
        ASSERT_EQ(pieces.size(), 4u);
        const auto lines = linesOf(pieces);
        ASSERT_EQ(lines.size(), 2u);
        expectLine(lines[0], 2.505, 0.0, 0.0, r.centre);
        expectLine(lines[1], 2.505, 0.0, r.leader0, r.leader1);
        expectText(pieces, L"91", r.widthX, r.widthY, 0.0, r.h, 90);
        expectText(pieces, L"181", r.heightX, r.heightY, 0.0, r.h, 90);
    }
}

TEST_F(PlanLabels, WindowLabelAtEachScale) {
    struct Row {
        int scale;
        AcRxClass* rep;
        double centre1, leader1, h, widthX, heightX, textY, lh, lineX, rawY, finishedY;
    };
    for (const Row& r :
         {Row{50, ArchWindowDispRepPlan50::desc(), -0.05, -0.55, 0.175, 4.56, 4.875, -0.48375, 0.125, 4.3675, 0.525, 0.375},
          Row{100, ArchWindowDispRepPlan100::desc(), -0.10, -0.85, 0.25, 4.53, 4.98, -0.7375, 0.25, 4.105, 0.75, 0.45},
          Row{200, ArchWindowDispRepPlan200::desc(), -0.20, -1.70, 0.5, 4.43, 5.33, -1.475, 0.5, 3.58, 1.20, 0.60}}) {
        SCOPED_TRACE(r.scale);
        show(r.rep, r.scale);
        const std::vector<Piece> pieces = explode(window);
        ASSERT_EQ(pieces.size(), 6u);
        const auto lines = linesOf(pieces);
        ASSERT_EQ(lines.size(), 2u);
        expectLine(lines[0], 4.63, 0.9, 0.30, r.centre1);
        expectLine(lines[1], 4.63, 0.9, r.centre1, r.leader1);
        expectText(pieces, L"126", r.widthX, r.textY, 0.9, r.h, 90);
        expectText(pieces, L"151", r.heightX, r.textY, 0.9, r.h, 90);
        expectText(pieces, L"RPH 90", r.lineX, r.rawY, 0.9, r.lh, 0);
        expectText(pieces, L"FPH 77", r.lineX, r.finishedY, 0.9, r.lh, 0);
    }
}

}  // namespace
