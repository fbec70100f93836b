// The layer configuration read through the real WessicDBX from a drawing's layer-key style, and
// the layer records: lock states, visibility, names and ids, creation in the drawing asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "ArchLayerConfig.h"
#include "ZubEditionFlagsDouble.h"
#include "ZubReportRecorder.h"
#include "ZubLayerRecords.h"
#include "ZubRegTestFolder.h"
#include "ZubWorkingDrawing.h"
#include "adscodes.h"
#include "collList.h"
#include "libloaderapi.h"
#include "arch_fixtures.h"

namespace {

using Keys = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

// Stands in for the product's layer maker: a missing layer of the working drawing gets colour 7.
int makeLayerInWorkingDrawing(const ACHAR* name, int) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    // The checks run from left to right, so a missing working drawing ends here before its layer
    // table is asked for.
    if (working == nullptr || working->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return RTERROR;
    const bool exists = table->has(name);
    // The table is closed before addLayerRecord, which needs it for writing.
    table->close();
    AcDbObjectId id;
    // The condition groups as (exists || added) ? RTNORM : RTERROR. A layer that is already there
    // counts as success and keeps its colour, because the adding is then not tried.
    return exists || addLayerRecord(name, id, 7, AcDbObjectId(), working) == 1 ? RTNORM : RTERROR;
}

// Gives each test an own host profile and drawing, and points the process-wide settings (module
// folder, tool set flag, layer maker) at test values. TearDown puts these back, so a test may
// change them freely.
class LayerKeyDrawing : public ZubWorkingDrawing {
protected:
    void SetUp() override {
        folder.emplace();   // an empty host profile
        // Holds no module; a test makes it the module folder to see what happens when WessicDBX
        // cannot be found there.
        std::filesystem::create_directories(folder->root() / "empty");
        win::setModuleFolder(arch::testing::moduleFolder().string());
        zubtest::toolsetRegistered() = 0;
        SetLayerMaker(&makeLayerInWorkingDrawing);
        ZubWorkingDrawing::SetUp();
    }
    void TearDown() override {
        // The drawing goes first, while the layer maker and the profile it was set up with are
        // still in place.
        ZubWorkingDrawing::TearDown();
        SetLayerMaker(nullptr);
        zubtest::toolsetRegistered() = 0;
        win::setModuleFolder("");
        folder.reset();
    }

    // A layer-key style of the drawing, named as its current one, and the display configuration
    // `configuration` (when given) as the current one.
    void useStyle(const Keys& keys, const wchar_t* configuration = L"", AcDbDatabase* target = nullptr) {
        AcDbDatabase* into = target != nullptr ? target : db.get();
        auto* style = new AecDbLayerKeyStyle;
        AcDbObjectId id;
        ASSERT_EQ(aecAddLayerKeyStyle(into, L"Standard", style, id), Acad::eOk);
        for (const auto& [key, layer] : keys) {
            AecDbLayerKey k;
            k.name = key;
            k.layer = layer;
            // Differs on purpose from the 7 that makeLayerInWorkingDrawing uses, so the colour of
            // a new layer tells which of the two ways made it.
            k.color = 4;
            ASSERT_EQ(style->addKey(k), Acad::eOk);
        }
        style->close();
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(into, setup, AcDb::kForWrite), Acad::eOk);
        // Adding the style is not enough: the drawing setup has to name it as the current one.
        setup->setLayerKeyStyleName(L"Standard");
        setup->close();
        // An empty name leaves the drawing's display configuration as it is.
        if (*configuration == L'\0') return;
        AcDbObjectId configId;
        ASSERT_EQ(aecAddDisplayConfig(into, configuration, configId), Acad::eOk);
        ASSERT_EQ(aecSetCurrentDisplayConfig(into, configuration), Acad::eOk);
    }
    AcDbObjectId addLayer(const wchar_t* name, bool off = false, bool frozen = false, bool locked = false,
                          AcDbDatabase* target = nullptr) {
        AcDbDatabase* into = target != nullptr ? target : db.get();
        AcDbLayerTable* table = nullptr;
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_EQ(into->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* rec = new AcDbLayerTableRecord;
        rec->setName(name);
        rec->setIsOff(off);
        rec->setIsFrozen(frozen);
        rec->setIsLocked(locked);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Acad::eOk);
        // Record and table are closed before the id is handed out, so the test can open either
        // again in the mode it needs.
        rec->close();
        table->close();
        return id;
    }
    static AcDbObjectId layerIn(AcDbDatabase* in, const wchar_t* name) {
        AcDbLayerTable* table = nullptr;
        AcDbObjectId id;
        if (in->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return id;
        // Makes "no such layer" a null id, whatever the failed search left in it.
        if (table->getAt(name, id) != Acad::eOk) id.setNull();
        table->close();
        return id;
    }
    static std::vector<std::wstring> names(const CStringList& list) {
        std::vector<std::wstring> out;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.emplace_back(list.GetNext(pos).GetString());
        return out;
    }

    std::optional<ZubRegTestFolder> folder;   // registry and C: drive of the test
};

TEST_F(LayerKeyDrawing, TheLayerOfTheNearestScaleWins) {
    useStyle({{L"ArchWALL50", L"A"}, {L"ArchWALL100", L"B"}, {L"ArchDIM100", L"D"}, {L"ArchDIMTH100", L"DT"},
              {L"ArchTEXT50", L"T1"}, {L"ArchTEXTX50", L"T2"}, {L"ArchWIN2_5", L"W"}});
    ArchLayerConfig config;
    struct Case {
        const char* desc;
        CString layer;
        const wchar_t* expected;
    };
    // The number at the end of a key is its scale, and the nearest one wins. For 1:200 the key of
    // 100 is 100 away and that of 50 is 150 away, so layer B is taken. For 1:1 the only window key
    // is that of 2.5, so W is taken however far off it is.
    const Case cases[] = {
        {"1:100 wall", config.GetWallLayer(ArchLayerConfig::kScale100), L"B"},
        {"1:50 wall", config.GetWallLayer(ArchLayerConfig::kScale50), L"A"},
        {"1:200 is nearer to 100 than to 50", config.GetWallLayer(ArchLayerConfig::kScale200), L"B"},
        {"keys with TH are skipped without a filter", config.GetDimLayer(ArchLayerConfig::kScale100), L"D"},
        {"a tie keeps the key delivered first", config.GetTextLayer(ArchLayerConfig::kScale50), L"T1"},
        {"2_5 is the scale 2.5", config.GetWinSymbolLayer(ArchLayerConfig::kScale2_5), L"W"},
        {"no window key holds Text: every window layer", config.GetWinTextLayer(ArchLayerConfig::kScale1), L"W"},
        {"no door layers", config.GetDoorSymbolLayer(ArchLayerConfig::kScale100), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_STREQ(c.layer.GetString(), c.expected);
    }
    EXPECT_EQ(config.GetScaleOfLayer(L"W"), 2.5);
    // A layer no key leads to counts as one without a scale.
    EXPECT_EQ(config.IsLayerWithoutScale(L"NOKEY"), 1);
    EXPECT_TRUE(zubtest::recordedReports().empty());
}

TEST_F(LayerKeyDrawing, CurrentScaleComesFromWessicDbxWhileItIsLoaded) {
    useStyle({{L"ArchWALL50", L"A"}, {L"ArchWALL100", L"B"}}, L"Plan 1-50");
    // The drawing's value says 100 and the display configuration's name says 1-50, so the wall
    // layer shows which source was used: B stands for 100, A for 50.
    db->setUserr1(100.0);
    {
        // Not loaded: the drawing's own value USERR1 decides.
        ArchLayerConfig config;
        EXPECT_STREQ(config.GetWallLayer(ArchLayerConfig::kScaleCurrent).GetString(), L"B");
    }
    // Holding the module is what switches the source, as the scale is asked of WessicDBX only
    // while it is loaded already.
    HMODULE wessic = LoadLibraryW(L"WessicDBX.dbx");
    ASSERT_NE(wessic, nullptr);
    {
        // A new configuration object is used for the loaded state, and its scope ends before the
        // module is released.
        ArchLayerConfig config;
        EXPECT_STREQ(config.GetWallLayer(ArchLayerConfig::kScaleCurrent).GetString(), L"A");
        CStringList ofScale;
        EXPECT_EQ(config.GetLayersOfScale(ofScale, ArchLayerConfig::kScaleCurrent), 1);
        EXPECT_EQ(names(ofScale), std::vector<std::wstring>{L"A"});
    }
    FreeLibrary(wessic);
}

TEST_F(LayerKeyDrawing, GroupsListsAndSelectionFilters) {
    useStyle({{L"ArchWINTEXT100", L"WT"}, {L"ArchDOOR100", L"DO"}, {L"ArchWALL100", L"WA"}});
    ArchLayerConfig config;
    // 14 is 2 + 4 + 8 and 224 is 32 + 64 + 128. Both hold one of the single groups tested before
    // them, and that is enough for the layer to belong.
    for (int group : {2, 32, 256, 14, 224}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(config.IsBelongGroup(static_cast<ArchLayerConfig::eGroupLayer>(group), L"WT"), 1);
    }
    EXPECT_EQ(config.IsBelongGroup(ArchLayerConfig::kWall, L"WT"), 0);
    EXPECT_EQ(config.IsBelongGroup(ArchLayerConfig::kWin, L"wt"), 0) << "case matters";

    CStringList list;
    // This is the mask 224 that IsBelongGroup accepts for WT, yet here it gives 0 and leaves the
    // list empty: the two methods treat such a mask differently.
    EXPECT_EQ(config.GetLayersList(32 | 64 | 128, list), 0);
    EXPECT_TRUE(list.IsEmpty());

    // Reads each item as a string, which holds for the group codes used here (0, 8, -4 and 1) but
    // would not for a numeric group.
    auto filter = [](resbuf* chain) {
        std::vector<std::pair<int, std::wstring>> items;
        for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) items.emplace_back(rb->restype, rb->resval.rstring);
        return items;
    };
    resbuf* head = acutBuildList(RTDXF0, L"LINE", RTNONE);
    resbuf* tail = acutBuildList(1, L"", RTNONE);
    // The layer items are linked in between head and tail, and head comes back as the start of the
    // chain. A single layer goes in as one bare item of code 8.
    ASSERT_EQ(config.BuildList(ArchLayerConfig::kWall, head, tail), head);
    EXPECT_EQ(filter(head), (std::vector<std::pair<int, std::wstring>>{{0, L"LINE"}, {8, L"WA"}, {1, L""}}));
    // One release is enough, as the tail now hangs on the same chain.
    acutRelRb(head);

    head = acutBuildList(RTDXF0, L"LINE", RTNONE);
    tail = acutBuildList(1, L"END", RTNONE);
    ASSERT_EQ(config.BuildList(ArchLayerConfig::kWin | ArchLayerConfig::kDoor, head, tail), head);
    // With two layers the items are enclosed in a pair of -4 operators, so that an entity on
    // either layer passes.
    EXPECT_EQ(filter(head), (std::vector<std::pair<int, std::wstring>>{
                                {0, L"LINE"}, {-4, L"<OR"}, {8, L"WT"}, {8, L"DO"}, {-4, L"OR>"}, {1, L"END"}}));
    acutRelRb(head);
    EXPECT_EQ(config.BuildList(ArchLayerConfig::kPass, nullptr, nullptr), nullptr);
}

TEST_F(LayerKeyDrawing, AStyleWithoutArchKeysGivesEveryKey) {
    // No key starts with "Arch", so none is filtered out and "WallKey50" still serves as the wall
    // key for 1:50. The lookups between key and layer ignore case, unlike IsBelongGroup.
    useStyle({{L"WallKey50", L"W"}, {L"Other", L"O"}});
    ArchLayerConfig config;
    EXPECT_STREQ(config.GetKeyFromLayer(L"w").GetString(), L"WallKey50");
    EXPECT_STREQ(config.GetLayerFromKey(L"OTHER").GetString(), L"O");
    EXPECT_STREQ(config.GetWallLayer(ArchLayerConfig::kScale50).GetString(), L"W");
}

TEST_F(LayerKeyDrawing, NoStyleAnywhereGivesAnEmptyConfigurationSilently) {
    ArchLayerConfig config;
    EXPECT_STREQ(config.GetWallLayer(ArchLayerConfig::kScale100).GetString(), L"");
    // A drawing without a style is a normal case and leaves no report, whereas a WessicDBX that
    // cannot be loaded does leave one.
    EXPECT_TRUE(zubtest::recordedReports().empty());
}

// Regression: WessicDBX must be taken from the module folders only, never from the current
// folder (a module planted beside a drawing must not be mapped).
TEST_F(LayerKeyDrawing, WessicDbxInTheCurrentFolderIsNotLoaded) {
    useStyle({{L"ArchWALL50", L"A"}});
    addLayer(L"EXISTING");
    win::setModuleFolder((folder->root() / "empty").string());
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(arch::testing::moduleFolder());   // WessicDBX.dbx lies here
    ArchLayerConfig config;
    // The current folder belongs to the whole process, so it is changed just while the
    // configuration is constructed and then put back.
    std::filesystem::current_path(saved);
    EXPECT_STREQ(config.GetWallLayer(ArchLayerConfig::kScale50).GetString(), L"");
    EXPECT_EQ(zubtest::recordedReports().size(), 1u) << "both requests for entries failed";

    // Without WessicDBX an entity goes only on layers that exist.
    AcDbLine line;
    EXPECT_EQ(config.SetLayerToEntityFromKey(L"EXISTING", &line), 1);
    EXPECT_EQ(line.layerId(), layerIn(db.get(), L"EXISTING"));
    EXPECT_EQ(config.SetLayerToEntityFromKey(L"MISSING", &line), 0);
    // The cast gives the null key its pointer type; such a key is refused with 0.
    EXPECT_EQ(config.SetLayerToEntityFromKey(static_cast<const wchar_t*>(nullptr), &line), 0);
}

TEST_F(LayerKeyDrawing, LockStatesAndVisibility) {
    const AcDbObjectId locked = addLayer(L"LOCKED", false, false, true);
    const AcDbObjectId frozen = addLayer(L"FROZEN", false, true);
    int previous = -1;
    EXPECT_EQ(lockLayer(locked, previous), 1);
    // Both calls hand back the state before the change. The layer was created locked, so locking
    // reports 1, and unlocking reports 1 again because it was locked until then.
    EXPECT_EQ(previous, 1);
    EXPECT_EQ(unlockLayer(locked, previous), 1);
    EXPECT_EQ(previous, 1);
    int state = -1;
    EXPECT_EQ(isLayerLocked(locked, state), 1);
    EXPECT_EQ(state, 0);
    // Set to a value that is no lock state, so the check shows that a failed call leaves the
    // variable alone.
    previous = -1;
    EXPECT_EQ(lockLayer(AcDbObjectId(), previous), 0);
    EXPECT_EQ(previous, -1);

    AcDb::Visibility visibility = AcDb::kVisible;
    EXPECT_EQ(getlayerVisibility(frozen, visibility), 1);
    EXPECT_EQ(visibility, AcDb::kInvisible) << "on but frozen";
    // The layer was unlocked above; it is neither off nor frozen and so counts as visible.
    EXPECT_EQ(getlayerVisibility(locked, visibility), 1);
    EXPECT_EQ(visibility, AcDb::kVisible);
}

TEST_F(LayerKeyDrawing, ColourOfALayer) {
    const AcDbObjectId id = addLayer(L"COLOURED");
    EXPECT_EQ(getColorFromLayer(id), 7);
    EXPECT_TRUE(zubtest::recordedReports().empty());
    // A null id gives the fall-back 256 and one report, so a caller gets a number in either case
    // and cannot see a failure by a separate result.
    EXPECT_EQ(getColorFromLayer(AcDbObjectId()), 256);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
}

TEST(ZubTrimBlanks, RemovesBlanksAtBothEndsOnly) {
    struct Case {
        const char* desc;
        const wchar_t* text;
        const wchar_t* trimmed;
    };
    const Case cases[] = {
        {"both ends", L"  A B  ", L"A B"}, {"none", L"AB", L"AB"}, {"blanks only", L"   ", L""},
        {"empty", L"", L""},               {"tab stays", L"\tA ", L"\tA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // trimBlanks takes a writable buffer, which a literal is not, so each text is copied
        // first. The copy has to live until the comparison is done.
        std::wstring text = c.text;
        EXPECT_STREQ(trimBlanks(text.data()), c.trimmed);
    }
    EXPECT_EQ(trimBlanks(nullptr), nullptr);
}

TEST_F(LayerKeyDrawing, NamesAndIdsOfLayers) {
    CString name(L"x");
    EXPECT_EQ(ZUB_GetLayerNameFromLayerId(name, AcDbObjectId()), 1);
    // A null id is no failure: it gives layer "0" in place of the "x" set before.
    EXPECT_STREQ(name.GetString(), L"0");
    const AcDbObjectId id = addLayer(L"NAMED");
    EXPECT_EQ(ZUB_GetLayerNameFromLayerId(name, id), 1);
    EXPECT_STREQ(name.GetString(), L"NAMED");

    // Starts as a valid id to show that an unsuccessful search sets it to null and does not leave
    // the old layer in it.
    AcDbObjectId found = id;
    const int noCreate = 0, create = 1;
    EXPECT_EQ(ZUB_GetLayerIdFromLayerName(found, L"NEW", noCreate), 0);
    EXPECT_TRUE(found.isNull());
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    EXPECT_EQ(ZUB_GetLayerIdFromLayerName(found, L"NEW", create), 1);
    EXPECT_EQ(found, layerIn(db.get(), L"NEW"));
    EXPECT_FALSE(found.isNull());
}

// Regression: a layer looked up with creation in a drawing that is not the current one is made
// in that drawing.
TEST_F(LayerKeyDrawing, ALayerIsCreatedInTheDrawingItIsLookedUpIn) {
    // A second drawing that is not made the working one. The test's layer maker knows just the
    // working drawing, so a lookup that ignored its argument would put the layer into db.
    AcDbDatabase side(true, true);
    AcDbObjectId found;
    const int create = 1;
    EXPECT_EQ(ZUB_GetLayerIdFromLayerName(found, L"SIDE", create, &side), 1);
    EXPECT_EQ(found, layerIn(&side, L"SIDE"));
    EXPECT_TRUE(layerIn(db.get(), L"SIDE").isNull());
    // The working drawing has to be the same after the call, whatever was done to get the layer
    // into the other one.
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), db.get());
}

TEST_F(LayerKeyDrawing, TheToolSetCreatesAMissingLayerThroughItsKey) {
    useStyle({{L"ArchWALL50", L"A_WALL"}});
    // With the tool set registered the layer is made through the key that leads to it, ArchWALL50
    // here. The caller still passes the layer's name, not the key.
    zubtest::toolsetRegistered() = 1;
    AcDbObjectId found;
    const int create = 1;
    EXPECT_EQ(ZUB_GetLayerIdFromLayerName(found, L"A_WALL", create), 1);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, found, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 4) << "the key's colour, not LAYER.DEF's default";
    layer->close();

    // In another drawing its own layer keys make the layer there.
    AcDbDatabase side(true, true);
    // The key for A_DOOR exists in this drawing alone, so the colour 4 below shows that its own
    // style was used and not that of the working drawing.
    useStyle({{L"ArchDOOR50", L"A_DOOR"}}, L"", &side);
    EXPECT_EQ(ZUB_GetLayerIdFromLayerName(found, L"A_DOOR", create, &side), 1);
    ASSERT_EQ(acdbOpenObject(layer, found, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 4);
    EXPECT_EQ(layer->database(), &side);
    layer->close();
    EXPECT_TRUE(layerIn(db.get(), L"A_DOOR").isNull());
}

TEST_F(LayerKeyDrawing, VisibleLayersUpToAMaximum) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* zero = nullptr;
    ASSERT_EQ(table->getAt(L"0", zero, AcDb::kForWrite), Acad::eOk);
    // Layer "0" is visible in a new drawing; with it turned off the drawing starts with no visible
    // layer, and the first count can be 0.
    zero->setIsOff(true);
    zero->close();
    // Has to be closed here, because addLayer opens the same table for write.
    table->close();
    addLayer(L"OFF", true);
    AcDbObjectIdArray ids;
    EXPECT_EQ(getVisibleLayerIds(ids, 1, nullptr), 0);
    EXPECT_EQ(ids.length(), 0);
    const AcDbObjectId on = addLayer(L"ON");
    EXPECT_EQ(getVisibleLayerIds(ids, 1, nullptr), 1);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], on);
    // A maximum of 0 is not taken as "none": the visible layer is added once more, behind the one
    // from the call before.
    EXPECT_EQ(getVisibleLayerIds(ids, 0, db.get()), 1);
    EXPECT_EQ(ids.length(), 2) << "appended, never cleared";
}

}  // namespace
