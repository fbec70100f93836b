// WessicDBX's layer-key and scale functions, bound by their plain export names from the module
// as the host loads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "CString.h"
#include "ZubRegTestFolder.h"
#include "arch_fixtures.h"
#include "collList.h"
#include "libloaderapi.h"
#include "win/text.h"

namespace {

using AddNewLayerProc = int (*)(const CString&, AcDbDatabase*);
using GetLayersListProc = int (*)(const CString&, CStringList*, const wchar_t*);
using CurrentScaleProc = double (*)();
using UpdateListProc = int (*)(AcDbDatabase*, const CString*);

// Each test loads WessicDBX.dbx afresh, binds four exported functions by name and makes a new
// database the working drawing. The helpers write layer-key styles, the drawing setup and a
// template file through the Aec functions. The tests then call the exports and compare their
// answers, and what the drawing holds afterwards, with what was put in. Styles and setup have to
// be in place before a call, because two of the exports take no database and find their drawing
// through the host's working one.
class WessicDBX : public ::testing::Test {
protected:
    void SetUp() override {
        // LoadLibraryW gets a bare file name, so the module folder has to be set before the call.
        win::setModuleFolder(arch::testing::moduleFolder().string());
        module = LoadLibraryW(L"WessicDBX.dbx");
        ASSERT_NE(module, nullptr);
        addNewLayer = reinterpret_cast<AddNewLayerProc>(GetProcAddress(module, "ArchAddNewLayer"));
        getLayersList = reinterpret_cast<GetLayersListProc>(GetProcAddress(module, "ArchGetLayersListFromKey"));
        currentScale = reinterpret_cast<CurrentScaleProc>(GetProcAddress(module, "ArchGetCurrentScaleADT"));
        updateList = reinterpret_cast<UpdateListProc>(GetProcAddress(module, "ArchUpdateListFromLayerDwg"));
        // GetProcAddress gives null for a name that is not exported, and the casts hide that. A
        // failed assertion here skips the test body, so no test calls through a null pointer, but
        // TearDown still runs.
        ASSERT_TRUE(addNewLayer && getLayersList && currentScale && updateList);
        db = std::make_unique<AcDbDatabase>(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        // The host's pointer does not own the database, so it is cleared before reset() destroys
        // the object. The module is unloaded last.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        if (module != nullptr) FreeLibrary(module);
        win::setModuleFolder("");
    }

    // Keys are added in the order given, and the tests compare lists in that same order. With
    // `into` null the style goes into the fixture's drawing. A failed ASSERT leaves only this
    // helper, not the calling test.
    void addStyle(const wchar_t* name, std::vector<std::pair<const wchar_t*, const wchar_t*>> keys,
                  AcDbDatabase* into = nullptr) {
        auto* style = new AecDbLayerKeyStyle;
        AcDbObjectId id;
        ASSERT_EQ(aecAddLayerKeyStyle(into != nullptr ? into : db.get(), name, style, id), Acad::eOk);
        for (const auto& [key, layer] : keys) {
            AecDbLayerKey k;
            k.name = key;
            k.layer = layer;
            k.color = 4;
            style->addKey(k);
        }
        style->close();
    }
    // Opening for write also succeeds in a drawing that had no setup yet. Both names are
    // overwritten on each call, so an empty string clears the one that was there.
    void setSetup(const wchar_t* style, const wchar_t* configuration) {
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLayerKeyStyleName(style);
        setup->setDisplayConfigurationName(configuration);
        setup->close();
    }
    std::wstring currentStyle() {
        AecDbDrawingSetup* setup = nullptr;
        if (aecOpenDrawingSetup(db.get(), setup, AcDb::kForRead) != Acad::eOk) return L"<none>";
        std::wstring name = setup->layerKeyStyleName();
        setup->close();
        return name;
    }
    std::vector<std::wstring> entries(const wchar_t* key, const wchar_t* style, int& result) {
        CStringList list;
        result = getLayersList(key, &list, style);
        std::vector<std::wstring> out;
        // GetNext moves `pos` on and gives the entry it left, so the loop has no step of its own.
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.emplace_back(list.GetNext(pos).GetString());
        return out;
    }
    // The keys of the drawing's style as key-and-layer entries; {"<none>"} without that style.
    std::vector<std::wstring> keysOf(const wchar_t* name) {
        AecDbLayerKeyStyle* style = nullptr;
        if (aecOpenLayerKeyStyle(db.get(), name, style, AcDb::kForRead) != Acad::eOk) return {L"<none>"};
        std::vector<std::wstring> out;
        // Joined as the exported listing writes its entries, for example "ArchWall#A-Wall", so one
        // expected vector serves for both.
        for (int i = 0; i < style->keyCount(); ++i) out.push_back(style->keyAt(i)->name + L"#" + style->keyAt(i)->layer);
        style->close();
        return out;
    }
    // Saves a template "arch.dwt" holding the style `name` with three keys into the test's
    // folder, and the drawing beside it, so that the host's file search finds the template.
    void templateBeside(const wchar_t* name) {
        // A database of its own, so the template's style never enters the drawing under test. A
        // second call in the same test replaces "arch.dwt".
        AcDbDatabase side(true, true);
        addStyle(name, {{L"ArchWall", L"A-Wall"}, {L"ArchDoor", L"A-Door"}, {L"Space", L"A-Area"}}, &side);
        ASSERT_EQ(side.saveAs(win::fromUtf8((folder.path() / "arch.dwt").string()).c_str()), Acad::eOk);
        ASSERT_EQ(db->saveAs(win::fromUtf8((folder.path() / "plan.dxf").string()).c_str()), Acad::eOk);
    }
    bool hasLayer(const wchar_t* name) {
        AcDbLayerTable* table = nullptr;
        if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
        const bool has = table->has(name);
        table->close();
        return has;
    }

    ZubRegTestFolder registry;   // an empty host profile
    arch::testing::TempFolder folder{"wessic-keys"};
    // Null until SetUp has loaded the module; TearDown frees it only when it is set.
    HMODULE module = nullptr;
    AddNewLayerProc addNewLayer = nullptr;
    GetLayersListProc getLayersList = nullptr;
    CurrentScaleProc currentScale = nullptr;
    UpdateListProc updateList = nullptr;
    std::unique_ptr<AcDbDatabase> db;
};

TEST_F(WessicDBX, ExportsOnlyTheFourFunctionsByPlainName) {
    // The four names that must be there are already checked by SetUp, so one that must not be is
    // enough here.
    EXPECT_EQ(GetProcAddress(module, "ArchSetLayerToEntityFromKey"), nullptr);
}

TEST_F(WessicDBX, KeysAreMatchedFromTheStartWithoutRegardToCase) {
    // "XArchDim" contains "Arch" but does not begin with it, so a search anywhere in the name
    // would show up in the first case.
    addStyle(L"Standard", {{L"ArchWALL50", L"A"}, {L"ArchWALL100", L"B"}, {L"OtherKey", L"C"}, {L"XArchDim", L"D"}});
    setSetup(L"Standard", L"");
    struct Case {
        const char* desc;
        const wchar_t* key;
        int result;
        std::vector<std::wstring> entries;
    };
    // "ARCHWALL1" agrees with "ArchWALL100" in all nine characters but differs from "ArchWALL50"
    // at the ninth, so only B is listed. A key without a match answers 0 with an empty list.
    const Case cases[] = {
        {"product prefix in lower case", L"arch", 1, {L"ArchWALL50#A", L"ArchWALL100#B"}},
        {"longer prefix", L"ARCHWALL1", 1, {L"ArchWALL100#B"}},
        {"empty key takes every key", L"", 1, {L"ArchWALL50#A", L"ArchWALL100#B", L"OtherKey#C", L"XArchDim#D"}},
        {"key held only further on", L"Dim", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        int result = -1;
        EXPECT_EQ(entries(c.key, nullptr, result), c.entries);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(WessicDBX, AGivenStyleWhoseKeysAreFoundBecomesCurrent) {
    addStyle(L"Standard", {{L"ArchWALL50", L"A"}});
    addStyle(L"Velmora", {{L"ArchWALL100", L"V"}});
    setSetup(L"Standard", L"");
    int result = -1;
    // The style passed in goes before the "Standard" of the setup: the entry carries layer V, not
    // A.
    EXPECT_EQ(entries(L"Arch", L"Velmora", result), std::vector<std::wstring>{L"ArchWALL100#V"});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(currentStyle(), L"Velmora");
    // An unknown style answers 0 and must not be written to the setup, so the name from the call
    // before stays.
    EXPECT_TRUE(entries(L"Arch", L"NoSuchStyle", result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(currentStyle(), L"Velmora");
}

// No style is passed and the drawing names none, which counts as success with nothing to list. An
// unknown style name, by contrast, answers 0.
TEST_F(WessicDBX, WithoutAnyStyleNameNothingIsListedAndTheAnswerIs1) {
    int result = -1;
    EXPECT_TRUE(entries(L"Arch", nullptr, result).empty());
    EXPECT_EQ(result, 1);
}

TEST_F(WessicDBX, AddNewLayerProvidesTheLayerOfAKey) {
    EXPECT_EQ(addNewLayer(L"", db.get()), 0);
    EXPECT_EQ(addNewLayer(L"ArchWALL50", db.get()), 1);   // no layer-key styles: nothing to ask
    EXPECT_FALSE(hasLayer(L"A_WALL"));
    addStyle(L"Standard", {{L"ArchWALL50", L"A_WALL"}});
    // With a null database the layer is made in the working drawing, which is where hasLayer
    // looks.
    EXPECT_EQ(addNewLayer(L"ArchWALL50", nullptr), 1);
    EXPECT_TRUE(hasLayer(L"A_WALL"));
    // Once the drawing has a style, an unknown key is a failure, unlike the call above made
    // without styles.
    EXPECT_EQ(addNewLayer(L"NoSuchKey", db.get()), 0);
}

TEST_F(WessicDBX, CurrentScaleFollowsTheCurrentDisplayConfiguration) {
    EXPECT_EQ(currentScale(), 1.0);   // no display configurations
    ASSERT_EQ(aecEnsureStandardContent(db.get()), Acad::eOk);
    struct Case {
        const wchar_t* configuration;
        double scale;
    };
    // The scale is the number after "1-", so "Plan 1-250" gives 250. "Plan" has no such number and
    // gives 1.
    const Case cases[] = {{L"Plan 1-100", 100}, {L"Plan 1-250", 250}, {L"Plan 1-2000", 2000}, {L"Plan", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configuration, c.configuration + wcslen(c.configuration)));
        AcDbObjectId id;
        ASSERT_EQ(aecAddDisplayConfig(db.get(), c.configuration, id), Acad::eOk);
        // Each configuration is made current in the same drawing, so a scale kept from the round
        // before would fail the next one.
        ASSERT_EQ(aecSetCurrentDisplayConfig(db.get(), c.configuration), Acad::eOk);
        EXPECT_EQ(currentScale(), c.scale);
    }
    // A name the drawing setup holds without such a configuration gives no scale.
    setSetup(L"", L"Plan 1-50");
    EXPECT_EQ(currentScale(), 1.0);
}

// The steps build on one drawing, each supplying what the call before lacked: setup, style name,
// then template. Their order cannot be changed.
TEST_F(WessicDBX, MissingKeysComeFromTheTemplate) {
    const CString key(L"Arch");
    EXPECT_EQ(updateList(nullptr, &key), 0);
    EXPECT_EQ(updateList(db.get(), &key), 0);   // no drawing setup
    setSetup(L"", L"");
    EXPECT_EQ(updateList(db.get(), &key), 1);   // no style named: nothing to do
    setSetup(L"Standard", L"");
    EXPECT_EQ(updateList(db.get(), &key), 0);   // no template anywhere
    // The failed update must not leave an empty "Standard" behind.
    EXPECT_EQ(keysOf(L"Standard"), std::vector<std::wstring>{L"<none>"});

    // The template's style is "Velmora" while the drawing asks for "Standard": the keys are taken
    // from the one and stored under the other, which is created.
    templateBeside(L"Velmora");
    const std::vector<std::wstring> all{L"ArchWall#A-Wall", L"ArchDoor#A-Door", L"Space#A-Area"};
    EXPECT_EQ(updateList(db.get(), &key), 1);
    // "Space" arrives too, although the key passed is "Arch", so the key does not limit what is
    // copied.
    EXPECT_EQ(keysOf(L"Standard"), all);
    EXPECT_EQ(updateList(db.get(), &key), 1);   // nothing more to add
    EXPECT_EQ(keysOf(L"Standard"), all);

    int result = -1;
    const std::vector<std::wstring> arch{L"ArchWall#A-Wall", L"ArchDoor#A-Door"};
    // Listing does filter by the key, so "Space#A-Area" is left out until the empty key asks for
    // everything.
    EXPECT_EQ(entries(L"Arch", nullptr, result), arch);
    EXPECT_EQ(entries(L"arch", nullptr, result), arch);
    EXPECT_EQ(entries(L"", nullptr, result), all);
    EXPECT_EQ(result, 1);
}

TEST_F(WessicDBX, KeysTheDrawingHasStayAndATemplateWithoutItsStyleChangesNothing) {
    const CString key(L"Arch");
    addStyle(L"Standard", {{L"ArchWall", L"MY-WALL"}});
    setSetup(L"Standard", L"");
    templateBeside(L"Velmora");
    EXPECT_EQ(updateList(db.get(), &key), 1);
    // ArchWall keeps the drawing's own layer MY-WALL instead of A-Wall, and the two missing keys
    // follow it.
    EXPECT_EQ(keysOf(L"Standard"), (std::vector<std::wstring>{L"ArchWall#MY-WALL", L"ArchDoor#A-Door", L"Space#A-Area"}));

    setSetup(L"Other", L"");
    // This replaces the first template, so the file is found but holds no "Velmora". The update
    // answers 0 and creates no "Other".
    templateBeside(L"NotVelmora");
    EXPECT_EQ(updateList(db.get(), &key), 0);
    EXPECT_EQ(keysOf(L"Other"), std::vector<std::wstring>{L"<none>"});
}

}  // namespace
