// The pick box selection of wall elements and the layer switch by pattern, on small drawings
// with scripted picks.
#include <string>

#include "AcDbFace.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "MyEntityFixture.h"
#include "MyObjectSelect.h"
#include "acedads.h"
#include "win/ui_driver.h"

namespace {

// Runs the layer switch and the pick functions on a new drawing and reads the outcome back from
// layer records and entity handles. A test first sets up layers and entities, then loads its
// script, in which a "#" and a handle stand for one pick, and only then makes the selecting call
// that consumes it. The input queue outlives a single test, so it is emptied on both sides of each
// one; input left over would answer the next test's prompts.
class MyObjectSelectTest : public mytest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        win::ui::inputQueue().clear();
    }
    void TearDown() override {
        win::ui::inputQueue().clear();
        DrawingTest::TearDown();
    }

    // addLayer has closed the table again, so it can be reopened here; reading is enough for it,
    // since only the record is changed.
    void layerWith(const ACHAR* name, bool off, bool frozen) {
        addLayer(name);
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
        AcDbLayerTableRecord* rec = nullptr;
        ASSERT_EQ(table->getAt(name, rec, AcDb::kForWrite), Acad::eOk);
        rec->setIsOff(off);
        rec->setIsFrozen(frozen);
        rec->close();
        table->close();
    }

    void stateOf(const ACHAR* name, bool& off, bool& frozen) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
        AcDbLayerTableRecord* rec = nullptr;
        ASSERT_EQ(table->getAt(name, rec, AcDb::kForRead), Acad::eOk);
        off = rec->isOff();
        frozen = rec->isFrozen();
        rec->close();
        table->close();
    }

    // The layer has to be set first, because append closes the entity.
    void entityOn(AcDbEntity* ent, const ACHAR* layer, ads_name name) {
        ent->setLayer(layer);
        append(ent, name);
    }
};

}  // namespace

TEST_F(MyObjectSelectTest, SwitchingLayersByPattern) {
    layerWith(L"M_12", true, false);
    layerWith(L"M_X3", false, true);
    layerWith(L"A1", true, true);
    // The pattern needs a 2 as its fourth character: "M_12" matches and goes on, "M_X3" does not,
    // and "A1" stays off. Thawing ignores the pattern, so all three end up thawed.
    ASSERT_EQ(layer_switch_by_pattern(L"M_?2*", 1, 0, 2), RTNORM);
    const struct Case {
        const ACHAR* layer;
        bool off;
    } cases[] = {{L"M_12", false}, {L"M_X3", false}, {L"A1", true}};
    for (const Case& c : cases) {
        // Starts as frozen, so a value that was never filled in cannot pass the check below.
        bool off = false, frozen = true;
        stateOf(c.layer, off, frozen);
        EXPECT_EQ(off, c.off) << std::wstring(c.layer).size();
        EXPECT_FALSE(frozen) << "every layer thawed";
    }
    // One layer by its name; a missing one is no failure.
    ASSERT_EQ(layer_switch_by_pattern(L"A1", 0, 0, 2), RTNORM);
    bool off = true, frozen = true;
    stateOf(L"A1", off, frozen);
    EXPECT_FALSE(off);
    EXPECT_EQ(layer_switch_by_pattern(L"NONE", 0, 0, 2), RTNORM);
}

TEST_F(MyObjectSelectTest, APickedFaceStandsForItsWallLine) {
    // Starts switched off, so that the check after the pick shows objsel_3D turning it on.
    layerWith(L"M_22", true, false);
    addLayer(L"M_32");
    addLayer(L"A");
    ads_name wall, face, other;
    entityOn(new AcDbLine(AcGePoint3d(100, 100, 0), AcGePoint3d(110, 100, 0)), L"M_22", wall);
    entityOn(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 0, 2), AcGePoint3d(0, 0, 2)),
             L"M_32", face);
    entityOn(new AcDbLine(AcGePoint3d(50, 50, 0), AcGePoint3d(60, 50, 0)), L"A", other);
    // The handle after "3D_REF" is the only link from the face to its wall line; the two lie far
    // apart in the drawing.
    setElementData(face, acutBuildList(1002, L"{", 1000, L"3D_REF", 1005, handleOf(wall).c_str(), 1002, L"}", RTNONE));

    // A line on another layer is asked again; the face gives its wall line.
    win::ui::inputQueue().loadScript(L"#" + handleOf(other) + L"\n#" + handleOf(face) + L"\n");
    ads_name found = {0, 0};
    ads_point picked;
    ASSERT_EQ(objsel_3D(L"\nWall: ", found, picked), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(wall));
    bool off = true, frozen = true;
    stateOf(L"M_22", off, frozen);
    EXPECT_FALSE(off) << "the 2D wall layers are switched on";

    win::ui::inputQueue().loadScript(L"<Esc>\n");
    EXPECT_EQ(objsel_3D(L"\nWall: ", found, picked), -5002);

    // The crossing pick takes the first entity of the box.
    win::ui::inputQueue().loadScript(L"#" + handleOf(other) + L"\n");
    // The line on "A" that objsel_3D passed over is accepted here.
    ASSERT_EQ(objsel_crossing(L"\nObject: ", nullptr, found, picked), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(other));
}
