// The frame of Dorvan18 as the host loads it: registered classes, texts of the language library,
// the frame's flags and the choice of the WessicDBX file.
#include "frame_fixture.h"

#include "CResourceManager.h"
#include "ZubLibDBX.h"
#include "ZubReg.h"
#include "afxres_chain.h"
#include "detail/WessicDbxNames.h"
#include "rxclass.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;
using zubtest::text;

// Null is answered first, because GetModuleFileNameW would take it as the program itself and give
// a misleading name. A path without a separator is returned whole: npos + 1 wraps to 0.
std::wstring fileNameOf(HMODULE module) {
    wchar_t path[1024] = {};
    if (module == nullptr || GetModuleFileNameW(module, path, 1024) == 0) return {};
    std::wstring p(path);
    return p.substr(p.find_last_of(L"\\/") + 1);
}

struct ClassCase { const wchar_t* name; const wchar_t* parent; const wchar_t* dxfName; };
const ClassCase kClasses[] = {
    {L"ArchCBasisNOD", L"AcDbObject", L""},
    {L"ArchCPreferences", L"ArchCBasisNOD", L""},
    {L"ArchCDrawingPrefs", L"ArchCPreferences", L"ARCH_DWG_PREFS"},
    {L"ArchOpenBlocksPersReactor", L"AcDbObject", L"ARCH_OPENINGS_BLOCK"},
};

// Shared by the load test and the unload test. A failed ASSERT leaves only this helper, so the
// remaining classes are not checked but the calling test goes on.
void expectClassesRegistered() {
    for (const auto& c : kClasses) {
        SCOPED_TRACE(testing::Message() << win::toUtf8(c.name));
        const AcRxClass* cls = acrxFindClass(c.name);
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_EQ(std::wstring(cls->myParent()->name()), c.parent);
        EXPECT_EQ(std::wstring(cls->dxfName()), c.dxfName);
    }
}

TEST(ZubLibDBX_Load, RegistersTheFourClassesWithParentsAndDxfNames) {
    expectClassesRegistered();
    // Only the drawing preferences and the reactor are ever made from a file.
    EXPECT_EQ(acrxFindClass(L"ArchCBasisNOD")->create(), nullptr);
    // `create` hands a new object to the caller, so the unique_ptr deletes it.
    std::unique_ptr<AcRxObject> prefs(acrxFindClass(L"ArchCDrawingPrefs")->create());
    EXPECT_NE(prefs, nullptr);
}

// The messages go straight to the entry point and nothing is unmapped. The classes have to survive
// them because the module and the tests after this one go on using them.
TEST(ZubLibDBX_Load, UnloadAnswersOkAndLeavesTheClassesRegistered) {
    for (auto message : {AcRx::kUnloadAppMsg, AcRx::kLoadDwgMsg, AcRx::kQuitMsg, AcRx::kPreQuitMsg})
        EXPECT_EQ(acrxEntryPoint(message, nullptr), AcRx::kRetOK);
    expectClassesRegistered();
}

TEST(ZubLibDBX_Load, LoadsTheEnglishLibraryAndItsTexts) {
    EXPECT_EQ(fileNameOf(ZubResLoadedLibrary()), L"DorvanDbx17Enu.Dll");
    // Each result is copied into a wstring at once, since the pointer leads into one buffer that
    // the next call overwrites.
    EXPECT_EQ(std::wstring(ZubLoadResString(39200)), L"The geometry has too many points.");
    EXPECT_EQ(std::wstring(ZubLoadResString(39224)), L"The operation cannot be done with this geometry.");
    // An id the library does not hold gives an empty text, not the previous one.
    EXPECT_EQ(std::wstring(ZubLoadResString(39299)), L"");
}

TEST(ZubLibDBX_Load, LoadingTextsLeavesTheResourceHandleAsItWas) {
    // ZubLoadResString makes the language library current while it reads. Were the old handle not
    // put back, the caller's later resource lookups would go to the wrong module.
    const HINSTANCE before = AfxGetResourceHandle();
    ZubLoadResString(39200);
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST(ZubLibDBX_Flags, ToolSetFlagStaysSetAndKavrinUnloadIsOff) {
    EXPECT_EQ(ArchIsDeactivateUnloadForKavrin(), 0);
    // Called twice to show that it sets the flag and does not toggle it.
    SetIsBDPinDBX();
    SetIsBDPinDBX();
    EXPECT_EQ(GetIsBDPinDBX(), 1);
}

struct WessicCase { const char* desc; const wchar_t* version; const wchar_t* file; };
// Two rows traced: "18.0s" is cut to "18.0", matches no exact row, and its "18" reads as 18, so it
// takes the current file. "17.2" has no row either, and 17 is below 18, so the result is null.
// "ab" and the empty text read as 0.
const WessicCase kWessicCases[] = {
    {"release 16.0", L"16.0", L"WessicDBX40.dbx"},
    {"release 16.1", L"16.1", L"WessicDBX45.dbx"},
    {"release 16.2", L"16.2", L"WessicDBX47.dbx"},
    {"release 17.0", L"17.0", L"WessicDBX50.dbx"},
    {"release 17.1", L"17.1", L"WessicDBX.dbx"},
    {"release 17.2 has none", L"17.2", nullptr},
    {"release 15.0 has none", L"15.0", nullptr},
    {"ACADVER of the release-18 host", L"18.0s", L"WessicDBX.dbx"},
    {"later releases take the current file", L"19.1", L"WessicDBX.dbx"},
    {"two-digit release far ahead", L"24.3", L"WessicDBX.dbx"},
    {"no number", L"ab.c", nullptr},
    {"empty", L"", nullptr},
};

TEST(ZubLibDBX_Wessic, FileForEveryHostVersion) {
    for (const auto& c : kWessicCases) {
        SCOPED_TRACE(c.desc);
        const wchar_t* file = zub::detail::wessicDbxFileForVersion(c.version);
        // Null is checked apart, because a wstring must not be built from a null pointer. The
        // other rows compare as wstring, since comparing the pointers would compare addresses and
        // not texts.
        if (c.file == nullptr)
            EXPECT_EQ(file, nullptr);
        else
            EXPECT_EQ(std::wstring(file ? file : L"<none>"), c.file);
    }
}

TEST(ZubLibDBX_Wessic, RunningHostGetsTheCurrentFileAndKeepsIt) {
    // The second string starts with other text to show that a repeated call writes its result too.
    CString first, second = L"untouched";
    ASSERT_EQ(GetWessicDBXFileName(first), 1);
    EXPECT_EQ(text(first), L"WessicDBX.dbx");
    ASSERT_EQ(GetWessicDBXFileName(second), 1);
    EXPECT_EQ(text(second), L"WessicDBX.dbx");
}

TEST(ZubLibDBX_Language, LangIdOfProductLanguage) {
    // The last two indexes, 7 and -1, lie outside 0 to 4 and get 7, the same id as index 0.
    const std::pair<int, unsigned> cases[] = {{0, 7}, {1, 9}, {2, 25}, {3, 5}, {4, 12}, {7, 7}, {-1, 7}};
    for (auto [index, id] : cases) EXPECT_EQ(GetLangLCID(index), id) << index;
}

TEST(ZubLibDBX_Language, LanguageTableOwnsItsRecords) {
    CResLangArray table;
    table.AddRecord(9, L"A.Dll");
    table.AddRecord(7, L"B.Dll");
    ASSERT_EQ(table.GetSize(), 2);
    // Records are counted from 0 in the order they were added, so index 1 is the second one. Index
    // 2 is just past the end and gives null.
    EXPECT_EQ(table.GetRecord(1)->m_wLangId, 7);
    EXPECT_EQ(table.GetRecord(2), nullptr);
}

// The registry override names the German library; the first scope applies it, later scopes with
// the same registry content choose by PLVXLANG again.
TEST(ZubLibDBX_Language, ScopeSwitchesToGermanAndBack) {
    ASSERT_EQ(SetPlavex14VarToLocal(L"Dorvan16\\Language\\CurrentLanguage", L"Deu"), 1);
    // The name has no extension, so the resource switch adds ".Dll" and looks for
    // DorvanDbx17Deu.Dll.
    ASSERT_EQ(SetPlavex14VarToLocal(L"Dorvan16\\Language\\Deu\\Dorvan16", L"DorvanDbx17Deu"), 1);
    const HINSTANCE before = AfxGetResourceHandle();
    {
        CResourceManager german(1);
        EXPECT_EQ(fileNameOf(AfxGetResourceHandle()), L"DorvanDbx17Deu.Dll");
        wchar_t buffer[100] = {};
        LoadStringW(AfxGetResourceHandle(), 39202, buffer, 100);
        EXPECT_EQ(std::wstring(buffer), L"Die Polylinie ist nicht geschlossen.");
        {
            // With flag 0 the scope chooses the module's own instance even though a language
            // library is loaded. Its end must bring back the German library, not the handle from
            // before the outer scope.
            CResourceManager module(0);  // nested: to the module itself and back
            EXPECT_NE(AfxGetResourceHandle(), ZubResLoadedLibrary());
        }
        EXPECT_EQ(fileNameOf(AfxGetResourceHandle()), L"DorvanDbx17Deu.Dll");
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);

    // Same registry content: PLVXLANG decides. English, then French (no library: English stays),
    // then German by the product language.
    ASSERT_EQ(SetPlavex14VarToUser(L"PLVXLANG", L"1"), 1);
    // "Deu" equals the folder applied last, so the override stays empty and the language table
    // decides: PLVXLANG "1" gives id 9, English.
    EXPECT_EQ(std::wstring(ZubLoadResString(39202)), L"The polyline is not closed.");
    ASSERT_EQ(SetPlavex14VarToUser(L"PLVXLANG", L"4"), 1);
    // "4" gives id 12. The load fails before the old library is freed, so the English texts stay
    // available.
    EXPECT_EQ(std::wstring(ZubLoadResString(39202)), L"The polyline is not closed.");
    ASSERT_EQ(SetPlavex14VarToUser(L"PLVXLANG", L"0"), 1);
    EXPECT_EQ(std::wstring(ZubLoadResString(39202)), L"Die Polylinie ist nicht geschlossen.");

    ASSERT_EQ(SetPlavex14VarToUser(L"PLVXLANG", L"1"), 1);
    EXPECT_EQ(std::wstring(ZubLoadResString(39202)), L"The polyline is not closed.");
    // Clears the setting for the tests that follow, which share this process and its registry.
    SetPlavex14VarToUser(L"PLVXLANG", L"");
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

// An override that names a library outside the module folders is not loaded.
TEST(ZubLibDBX_Language, OverrideOutsideTheModuleFoldersIsNotLoaded) {
    const auto planted = zubtest::tempFolder() / "planted";
    fs::create_directories(planted);
    // A copy of a working language library, so its content gives no reason for the load to fail.
    fs::copy_file(arch::testing::moduleFolder() / "DorvanDbx17Deu.Dll", planted / "Evil.Dll",
                  fs::copy_options::overwrite_existing);
    const std::wstring path = win::fromUtf8((planted / "Evil.Dll").string());
    // The folder name has to differ from the one applied last. With "Deu" again the override would
    // be skipped and the test would prove nothing.
    ASSERT_EQ(SetPlavex14VarToLocal(L"Dorvan16\\Language\\CurrentLanguage", L"Planted"), 1);
    ASSERT_EQ(SetPlavex14VarToLocal(L"Dorvan16\\Language\\Planted\\Dorvan16", path.c_str()), 1);
    const HINSTANCE loadedBefore = ZubResLoadedLibrary();
    {
        CResourceManager scope(1);
        // A failed load returns before the loaded library is replaced, so the handle must be the
        // very same one.
        EXPECT_EQ(ZubResLoadedLibrary(), loadedBefore);
    }
    // Another new folder name, so that this change is not skipped as already applied.
    ASSERT_EQ(SetPlavex14VarToLocal(L"Dorvan16\\Language\\CurrentLanguage", L"\\\\server\\share"), 1);
    ASSERT_EQ(SetPlavex14VarToLocal(L"Dorvan16\\Language\\\\server\\share\\Dorvan16",
                                    L"\\\\server\\share\\DorvanDbx17Deu.Dll"), 1);
    {
        CResourceManager scope(1);
        EXPECT_EQ(ZubResLoadedLibrary(), loadedBefore);
    }
}

}  // namespace
