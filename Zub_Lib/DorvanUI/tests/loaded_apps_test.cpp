// Loaded applications, the presence flags and the exports that Dorvan18 and Kavrax look for.
#include <filesystem>
#include <fstream>
#include <string>

#include "CString.h"
#include "DorvanUI.h"
#include "DorvanUISiblings.h"
#include "ZubBindUI.h"
#include "ZubEditionFlags.h"
#include "ZubReg.h"
#include "dorvanui_fixture.h"
#include "libloaderapi.h"
#include "win/text.h"
#include "arch_fixtures.h"

namespace dorvanuitest {
namespace {

// The cast is unchecked, so Proc must match the signature the module really exports. A missing
// name gives null, which callers have to test before calling.
template <class Proc>
Proc exported(HMODULE module, const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

// Turns the string into a type that the test macros compare by content.
std::wstring text(const CString& s) { return static_cast<LPCWSTR>(s); }

using LoadedApps = DorvanUITest;

// Dorvan18 asks DorvanUI by name; DorvanUI answers from the host's list of applications.
TEST_F(LoadedApps, Dorvan18AsksDorvanUIAndGetsTheHostsSpelling) {
    struct Case {
        const char* desc;
        const wchar_t* asked;
        int found;
        const wchar_t* after;
    };
    // A hit ignores letter case and replaces the asked name with the host's spelling; a miss
    // returns 0 and leaves the name alone. Only the bare file name counts, so a full path is a
    // miss even for a loaded module.
    const Case cases[] = {
        {"upper case finds the host's mixed case", L"DORVANUI.ARX", 1, L"DorvanUI.arx"},
        {"lower case", L"dorvan18.dbx", 1, L"Dorvan18.dbx"},
        {"not loaded: unchanged", L"KAVRAX.ARX", 0, L"KAVRAX.ARX"},
        {"a folder is no part of the host's names", L"C:\\bin\\DorvanUI.arx", 0, L"C:\\bin\\DorvanUI.arx"},
        {"empty", L"", 0, L""},
    };
    auto isLoaded = exported<int (*)(const CString&)>(dorvanUI(), "IsApplicationLoaded");
    ASSERT_NE(isLoaded, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CString name = c.asked;
        EXPECT_EQ(getcStrLoadedModule(name), c.found);
        EXPECT_EQ(text(name), c.after);
        // The direct export takes a constant string: it must give the same answer as the way
        // through Dorvan18 but cannot hand back the host's spelling.
        const CString kept = c.asked;
        EXPECT_EQ(isLoaded(kept), c.found);
        EXPECT_EQ(text(kept), c.asked);
    }
}

TEST_F(LoadedApps, ExportsUnderPlainNamesAndNoFullProductQuery) {
    // These names are looked up at run time as text, so a decorated or renamed export would not be
    // found.
    for (const char* name : {"ArchExport_getcStrLoadedModule", "IsApplicationLoaded", "IsFullProductInstalled",
                             "IsStrassenbau", "SetStrassenbau", "SetZubSpaces", "IsBDP", "SetBDP",
                             "IsHoldrakADTTools", "GetArchVersion", "acrxEntryPoint"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(dorvanUI(), name), nullptr);
    }
    EXPECT_EQ(GetProcAddress(dorvanUI(), "ArchExport_IsPlavex"), nullptr);
    EXPECT_EQ(IsPlavex(), 0);  // Dorvan18's product test finds DorvanUI but no answer in it
    EXPECT_EQ(ArchIsAcadLoaded(), 1);

    EXPECT_EQ(exported<int (*)()>(dorvanUI(), "IsHoldrakADTTools")(), 1);
    auto setStrassenbau = exported<int (*)(int)>(dorvanUI(), "SetStrassenbau");
    auto isStrassenbau = exported<int (*)()>(dorvanUI(), "IsStrassenbau");
    // The setter returns what it stored, and the flag keeps the number itself: 5 stays 5 and does
    // not become 1.
    EXPECT_EQ(setStrassenbau(5), 5);
    EXPECT_EQ(isStrassenbau(), 5);
    // The flag lives in the loaded module and outlasts this test, so it is put back to 0.
    EXPECT_EQ(setStrassenbau(0), 0);
    EXPECT_EQ(exported<int (*)(int)>(dorvanUI(), "SetZubSpaces")(1), 1);
    EXPECT_EQ(exported<int (*)(int)>(dorvanUI(), "SetZubSpaces")(0), 0);
}

// Switching the mode on also reaches the core library, which then reports the product \BDP Holdrak
// BD and its own flag. Switching it off resets DorvanUI's flag but leaves that product in place.
TEST_F(LoadedApps, ToolSetModeMakesItsProductRunAndOffOnlyClearsTheFlag) {
    auto setBDP = exported<void (*)(int)>(dorvanUI(), "SetBDP");
    auto isBDP = exported<int (*)()>(dorvanUI(), "IsBDP");
    EXPECT_EQ(isBDP(), 0);
    setBDP(1);
    EXPECT_EQ(isBDP(), 1);
    EXPECT_EQ(std::wstring(GetPlavexOtherProduct()), L"\\BDP Holdrak BD");
    EXPECT_EQ(GetIsBDPinDBX(), 1);
    setBDP(0);
    EXPECT_EQ(isBDP(), 0);
    EXPECT_EQ(std::wstring(GetPlavexOtherProduct()), L"\\BDP Holdrak BD");
    // The product would otherwise stay set in the core library for the tests that follow, since
    // SetBDP(0) does not remove it.
    SetPlavexOtherProduct(nullptr);
}

TEST_F(LoadedApps, VersionIsTheProductVersionKey) {
    // The old text shows that the call really overwrites its argument. The check for an empty
    // string is needed because two empty versions would also compare equal.
    CString version = L"old";
    EXPECT_EQ(exported<int (*)(CString&)>(dorvanUI(), "GetArchVersion")(version), 1);
    EXPECT_EQ(text(version), std::wstring(GetPlavexCurrentVersion()));
    EXPECT_FALSE(version.IsEmpty());
}

// The full product lies beside DorvanUI only when both its main and its tools module are there.
TEST_F(LoadedApps, FullProductNeedsBothModulesBesideDorvanUI) {
    // The answer depends on the folder DorvanUI was loaded from. A copy in a folder of its own
    // lets the test add and remove the neighbouring modules without touching the host's module
    // folder.
    const fs::path folder = tempFolder() / "product";
    fs::create_directories(folder);
    fs::copy_file(arch::testing::moduleFolder() / "DorvanUI.arx", folder / "DorvanUI.arx",
                  fs::copy_options::overwrite_existing);
    HMODULE copy = LoadLibraryW(win::fromUtf8((folder / "DorvanUI.arx").string()).c_str());
    ASSERT_NE(copy, nullptr);
    // If the loader gave back the module already loaded, the cases below would ask about the
    // host's folder and not about this one.
    ASSERT_NE(copy, dorvanUI());
    auto installed = exported<int (*)()>(copy, "IsFullProductInstalled");
    ASSERT_NE(installed, nullptr);

    const fs::path mainModule = folder / win::toUtf8(kMainModule.fileName);
    const fs::path toolsModule = folder / win::toUtf8(kToolsModule.fileName);
    struct Case {
        const char* desc;
        bool main, tools;
        int installed;
    };
    const Case cases[] = {
        {"neither", false, false, 0},
        {"main module only", true, false, 0},
        {"tools module only", false, true, 0},
        {"both", true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Both files go first, so that no case inherits a file from the one before. Removing a
        // file that is not there is no error.
        fs::remove(mainModule);
        fs::remove(toolsModule);
        // One byte is enough because the modules are only looked for and not loaded. The temporary
        // stream closes at the end of the statement, so the file is there before the question is
        // asked.
        if (c.main) std::ofstream(mainModule) << "x";
        if (c.tools) std::ofstream(toolsModule) << "x";
        EXPECT_EQ(installed(), c.installed);
    }
    // The function pointer taken from the copy is invalid from here on; the last check therefore
    // asks the host's own DorvanUI.
    FreeLibrary(copy);
    // The host's module folder holds neither.
    EXPECT_EQ(exported<int (*)()>(dorvanUI(), "IsFullProductInstalled")(), 0);
}

}  // namespace
}  // namespace dorvanuitest
