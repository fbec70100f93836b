// The helpers WessicDBX keeps to itself: the unit factors and setters of the drawing setup, and
// the copy of a display configuration from another drawing file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AecDbSpace.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "WessicDisplayCopy.h"
#include "WessicUnits.h"
#include "ZubRegTestFolder.h"
#include "arch_fixtures.h"
#include "libloaderapi.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

// Each test gets a fresh drawing as the working database, so helpers called without a database, or
// with nullptr, are expected to act on the same db that setUnit and unit open. Message box texts
// land in boxes, where a test can check both that a message came and that none did.
class WessicInternals : public ::testing::Test {
protected:
    void SetUp() override {
        win::setModuleFolder(arch::testing::moduleFolder().string());
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        win::ui::setMessageBoxHandler([this](const win::ui::MessageBoxInfo& info) -> std::optional<int> {
            boxes.push_back(info.text);
            return std::nullopt;
        });
    }
    // The handler captures this and the host holds a pointer to db, so both are cleared here,
    // while the members are still alive.
    void TearDown() override {
        win::ui::setMessageBoxHandler({});
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        win::setModuleFolder("");
    }
    // The return type has to be void because ASSERT_EQ returns from the enclosing function. A
    // failure therefore ends only this helper, and the calling test runs on with the unit it had.
    void setUnit(int code, double deviation) {
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(&db, setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(code);
        setup->setDeviation(deviation);
        setup->close();
    }
    // Gives -1 when the setup cannot be opened, a value that matches no unit code in the tests.
    int unit() {
        AecDbDrawingSetup* setup = nullptr;
        if (aecOpenDrawingSetup(&db, setup, AcDb::kForRead) != Acad::eOk) return -1;
        const int code = setup->lengthUnit();
        setup->close();
        return code;
    }

    ZubRegTestFolder registry;
    AcDbDatabase db{true, true};
    std::vector<std::wstring> boxes;
};

TEST_F(WessicInternals, MillimetresPerUnitAndCircleSegments) {
    EXPECT_EQ(getMillimetresPerUnit(), 1.0);   // no drawing setup
    EXPECT_EQ(getCircleSegmentCount(1.0), 20);
    struct Case {
        const char* desc;
        int unit;
        double deviation, radius;
        double millimetres;
        short segments;
    };
    // The count follows pi / acos(1 - deviation / radius), cut to a whole number: 0.01 on radius 1
    // gives 22.2, so 22. In centimetres the ratio must stay 0.01 for radius 100; an unscaled 0.01
    // would give about 222. Radius 0.004 makes the cosine -1.5, outside the domain of acos, and
    // the result is the fallback 20. Radius 0.005 makes it exactly -1, so pi / pi is 1. The last
    // row comes to about 70 million and is held at the largest short.
    const Case cases[] = {
        {"metres", 2, 0.01, 1.0, 1000, 22},            // pi / acos(0.99)
        {"code 18 counts as metres", 18, 0.01, 1.0, 1000, 22},
        {"centimetres", 24, 0.01, 100.0, 10, 22},      // the deviation is taken in millimetres
        {"no radius", 2, 0.01, 0.0, 1000, 20},
        {"deviation above the diameter", 2, 0.01, 0.004, 1000, 20},
        {"deviation of the diameter", 2, 0.01, 0.005, 1000, 1},
        {"more segments than 16 bits hold", 2, 1e-12, 1000.0, 1000, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        setUnit(c.unit, c.deviation);
        EXPECT_EQ(getMillimetresPerUnit(), c.millimetres);
        EXPECT_EQ(getCircleSegmentCount(c.radius), c.segments);
    }
}

TEST_F(WessicInternals, UnitChoiceAndSettingsFlag) {
    EXPECT_EQ(switchOnSettingsFlag(), 0);   // no drawing setup
    setUnit(25, 0.01);
    const struct {
        int choice, unit;
    } cases[] = {{0, 2}, {1, 24}, {2, 25}, {3, 25}, {-1, 25}};
    // The rows share one setup, so each starts from the unit the previous row left: choice 2 has
    // to turn 24 into 25, and 3 and -1 have to end at 25 too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        setDrawingUnitChoice(c.choice, nullptr);
        EXPECT_EQ(unit(), c.unit);
    }
    EXPECT_EQ(switchOnSettingsFlag(), 1);
    // Switching on a flag that is already set still counts as success.
    EXPECT_EQ(switchOnSettingsFlag(), 1);
    AecDbDrawingSetup* setup = nullptr;
    ASSERT_EQ(aecOpenDrawingSetup(&db, setup, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(setup->flag());
    setup->close();
}

// The sets of a configuration by view direction: each entry's set name and its reps' names.
std::vector<std::wstring> describe(AcDbDatabase* db, const ACHAR* configName) {
    std::vector<std::wstring> out;
    AcDbObjectId configId;
    AecDbDispConfig* config = nullptr;
    // The id is looked up first, and the open is tried only if that succeeds. A failure of either
    // gives an empty list.
    if (aecDisplayConfigId(db, configName, configId) != Acad::eOk ||
        aecOpenObject(config, configId, AcDb::kForRead) != Acad::eOk)
        return out;
    for (const AecDbDispConfig::Entry& e : config->entries()) {
        // The set's name goes in before the set is opened, so an entry whose set cannot be opened
        // still yields a line, just without representations.
        std::wstring line = aecStyleName(e.setId) + L":";
        AecDbDispSet* set = nullptr;
        if (aecOpenObject(set, e.setId, AcDb::kForRead) == Acad::eOk) {
            for (int i = 0; i < set->repCount(); ++i) {
                AecDbDispRep* rep = nullptr;
                if (aecOpenObject(rep, set->repAt(i), AcDb::kForRead) != Acad::eOk) continue;
                line += L" " + rep->name();
                // A copied set must refer to representations of its own drawing; an id still
                // pointing into the source drawing would show up here.
                EXPECT_EQ(rep->database(), db);
                rep->close();
            }
            set->close();
        }
        out.push_back(line);
    }
    config->close();
    return out;
}

TEST_F(WessicInternals, DisplayConfigurationCopiedFromAnotherDrawing) {
    arch::testing::TempFolder folder("wessic-config");
    const std::wstring source = win::fromUtf8((folder.path() / "source.dxf").string());
    {
        // The inner scope destroys this drawing once it is saved, so the copy below can get its
        // content only from the file.
        AcDbDatabase other(true, true);
        ASSERT_EQ(aecEnsureStandardContent(&other), Acad::eOk);
        ASSERT_EQ(aecEnsureWallSpaceContent(&other), Acad::eOk);
        AcDbObjectId rep, custom, model, config;
        ASSERT_EQ(aecRepOfClass(&other, AecDbDispRepSpacePlan100::desc(), rep, true), Acad::eOk);
        ASSERT_EQ(aecAddDisplaySet(&other, L"Custom", custom), Acad::eOk);
        AecDbDispSet* set = nullptr;
        ASSERT_EQ(aecOpenObject(set, custom, AcDb::kForWrite), Acad::eOk);
        set->addRep(rep);
        set->close();
        ASSERT_EQ(aecDisplaySetId(&other, kAecSetModel, model), Acad::eOk);
        ASSERT_EQ(aecAddDisplayConfig(&other, L"Custom view", config), Acad::eOk);
        AecDbDispConfig* c = nullptr;
        ASSERT_EQ(aecOpenObject(c, config, AcDb::kForWrite), Acad::eOk);
        c->setEntry(AcGeVector3d(0, 0, 1), custom);
        c->setEntry(AcGeVector3d(1, 0, 0), model);   // the target has a set of that name: no entry
        c->close();
        ASSERT_EQ(other.saveAs(source.c_str()), Acad::eOk);
    }
    // The target's own content has to exist before the copy: the model set it brings is what makes
    // the second source entry drop out.
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    ASSERT_EQ(aecEnsureWallSpaceContent(&db), Acad::eOk);
    copyDisplayConfiguration(L"Copied", &db, source.c_str(), L"Custom view");
    // Of the two source entries only the one for direction (0, 0, 1) arrives, together with its
    // set and that set's single representation.
    EXPECT_EQ(describe(&db, L"Copied"), std::vector<std::wstring>{L"Custom: AecDbDispRepSpacePlan100"});
    EXPECT_TRUE(boxes.empty());

    // A name the target has already: nothing happens, the file is not even read.
    const std::vector<std::wstring> standard = describe(&db, L"Standard");
    copyDisplayConfiguration(L"Standard", &db, L"no-such-file.dxf", L"Custom view");
    EXPECT_EQ(describe(&db, L"Standard"), standard);
    // The same missing file does raise a message in the next call, so an empty list here shows
    // that the name is checked before the file is read.
    EXPECT_TRUE(boxes.empty());

    copyDisplayConfiguration(L"Another", &db, L"no-such-file.dxf", L"Custom view");
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Datatbase konnte nicht gelesen werden!"});
    AcDbObjectId none;
    // A failed read must not leave a configuration of the new name behind.
    EXPECT_NE(aecDisplayConfigId(&db, L"Another", none), Acad::eOk);
}

}  // namespace
