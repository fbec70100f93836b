// Binding of DorvanUI and the maker's modules by name, and where modules may be loaded from.
#include "frame_fixture.h"

#include <unistd.h>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbObject.h"
#include "ZubBindUI.h"
#include "ZubModuleFolders.h"
#include "ZubReg.h"
#include "arch_fixtures.h"

namespace {

using zubtest::MappedDorvanUI;
using zubtest::text;
namespace fs = std::filesystem;

// Only looks the module up. GetModuleHandleW adds no reference, so asking here can neither map
// DorvanUI nor keep it mapped, and the reference counts compared further down stay true.
HMODULE mappedDorvanUI() { return GetModuleHandleW(kDorvanUIModule); }

// Runs in file order before DorvanUI is ever mapped.
TEST(ZubBindUI, WithoutDorvanUIEveryForwarderFallsBack) {
    // The test relies on this state: once DorvanUI has answered, GetPlavexLang keeps the value,
    // and the 0 expected below could no longer be seen.
    ASSERT_EQ(mappedDorvanUI(), nullptr);
    EXPECT_EQ(ArchIsAcadLoaded(), 0);
    EXPECT_EQ(GetPlavexLang(), 0);
    EXPECT_EQ(ArchGetAcadDocManager(), nullptr);
    EXPECT_EQ(ArchGetAcadResourceInstance(), nullptr);
    resbuf rb{};
    EXPECT_EQ(ZUB_GetvarDWGNAME(&rb), RTERROR);
    EXPECT_EQ(IsPlavex(), 0);
    EXPECT_EQ(IsPlavexProduct(), 0);
    ads_name ent = {0, 0};
    ads_point pt = {0, 0, 0};
    EXPECT_EQ(show_Element(ent, 1), RTERROR);
    EXPECT_EQ(show_Point(pt, 1), RTERROR);
    EXPECT_EQ(stop(1), RTERROR);
    EXPECT_TRUE(ArchacedGetCurViewportObjectId().isNull());
    EXPECT_EQ(ArchacedGetAcadWinApp(), nullptr);
    // Asked a second time on purpose: none of the forwarders called in between may have changed
    // the answer.
    EXPECT_EQ(ArchIsAcadLoaded(), 0);

    // Without DorvanUI the loaded-module question is answered here.
    CString dorvan = L"dorvan18.DBX", kavrax = L"Kavrax.arx";
    // The name is matched without regard to case: the fixture loaded "Dorvan18.dbx".
    EXPECT_EQ(getcStrLoadedModule(dorvan), 1);
    EXPECT_EQ(getcStrLoadedModule(kavrax), 0);

    // The reader is not in the module folders: nothing is loaded for it.
    AcDbDatabase side(false, true);
    EXPECT_EQ(readDwgDbxAfterNew(&side, L"C:\\plans\\x.dwg"), 0);
    // The failed read must not leave DorvanUI mapped, since later tests map and unmap it
    // themselves.
    EXPECT_EQ(mappedDorvanUI(), nullptr);
}

// With flag 0 the function only reports what is mapped now. The GetModuleHandleW check shows that
// asking for the missing test application did not map it as a side effect. The last line uses flag
// 1, where loading is allowed, and an empty name still gives 0.
TEST(ZubBindUI, IsModuleLoadedWithFlagZeroNeverLoads) {
    EXPECT_EQ(isModuleLoaded(L"DORVAN18.dbx", 0), 1);
    EXPECT_EQ(isModuleLoaded(L"DorvanDbx17Csy.Dll", 0), 0);
    EXPECT_EQ(isModuleLoaded(L"ArchHostTestApp.arx", 0), 0);
    EXPECT_EQ(GetModuleHandleW(L"ArchHostTestApp.arx"), nullptr);
    EXPECT_EQ(isModuleLoaded(L"", 1), 0);
}

TEST(ZubBindUI, WithDorvanUIForwardersAnswerItsValues) {
    MappedDorvanUI ui;
    ASSERT_NE(ui.get(), nullptr);
    // Taken before the first forwarder runs and compared before the unmap. A forwarder that kept a
    // reference would raise the count, and DorvanUI would then stay mapped after `ui.unmap()`.
    const int refsBefore = win::moduleReferenceCount(ui.get());

    EXPECT_EQ(GetPlavexLang(), 3);
    EXPECT_EQ(ArchIsAcadLoaded(), 1);
    EXPECT_EQ(ArchGetAcadDocManager(), acDocManager);
    // The handle is compared as a plain number; no resource is read through it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ArchGetAcadResourceInstance()), 0x5100u);
    resbuf rb{};
    EXPECT_EQ(ZUB_GetvarDWGNAME(&rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, 42);

    CString name = L"KAVRAX.ARX";
    EXPECT_EQ(getcStrLoadedModule(name), 1);
    EXPECT_EQ(text(name), L"Kavrax.arx");
    // DorvanUI's answer counts, even where this library would answer otherwise.
    CString dorvan = L"Dorvan18.dbx";
    EXPECT_EQ(getcStrLoadedModule(dorvan), 0);
    EXPECT_EQ(text(dorvan), L"Dorvan18.dbx");

    // Exports DorvanUI does not have: the fall-backs, with DorvanUI still found.
    EXPECT_EQ(IsPlavex(), 0);
    EXPECT_EQ(stop(0), RTERROR);
    EXPECT_EQ(ArchIsAcadLoaded(), 1);

    AcDbDatabase side(false, true);
    EXPECT_EQ(readDwgDbxAfterNew(&side, L"C:\\plans\\x.dwg"), 7);
    using LastRead = const wchar_t* (*)();
    auto lastRead = reinterpret_cast<LastRead>(GetProcAddress(ui.get(), "ZubTestLastReadFile"));
    ASSERT_NE(lastRead, nullptr);
    EXPECT_EQ(std::wstring(lastRead()), L"C:\\plans\\x.dwg");

    // No call keeps DorvanUI beyond itself.
    EXPECT_EQ(win::moduleReferenceCount(ui.get()), refsBefore);

    // Unmapped by hand to look at the state afterwards. `unmap` clears the handle, so the
    // destructor does not free the module a second time.
    ui.unmap();
    ASSERT_EQ(mappedDorvanUI(), nullptr);
    EXPECT_EQ(GetPlavexLang(), 3);  // the cached language outlives DorvanUI
    EXPECT_EQ(ArchIsAcadLoaded(), 0);
}

TEST(ZubBindUI, OwnerIsSetDirectlyOnlyWithoutDorvanUI) {
    // Built with the default drawing contents, because the test needs an existing block table and
    // named objects dictionary.
    AcDbDatabase db(true, false);
    // Any object of the database will do: the block table, moved under the named dictionary.
    const AcDbObjectId target = db.blockTableId();
    const AcDbObjectId newOwner = db.namedObjectsDictionaryId();
    AcDbObjectId before;
    {
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenObject(obj, target, AcDb::kForRead), Acad::eOk);
        before = obj->ownerId();
        obj->close();
    }
    // Without this the test could pass with no owner ever being changed.
    ASSERT_NE(before, newOwner);
    // Opens the object anew for each question and closes it at once, so that no open reader stands
    // in the way of the next ArchSetOwnerId.
    auto ownerOf = [&] {
        AcDbObject* obj = nullptr;
        if (acdbOpenObject(obj, target, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
        AcDbObjectId id = obj->ownerId();
        obj->close();
        return id;
    };
    {
        MappedDorvanUI ui;
        ArchSetOwnerId(target, newOwner);  // DorvanUI lacks the export: nothing happens
        EXPECT_EQ(ownerOf(), before);
    }
    ArchSetOwnerId(target, newOwner);
    EXPECT_EQ(ownerOf(), newOwner);
    ArchSetOwnerId(AcDbObjectId::kNull, newOwner);  // an invalid id is left alone
}

// The registered names outlive each call, so every step below works on what the step before it
// registered, and the order of the steps matters.
TEST(ZubBindUI, CallbackRegistriesCallOnlyCompletePairsFromTheModuleFolders) {
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 0, 0));
    CString textArg = L"roof";
    double value = 1.5;
    EXPECT_EQ(CreateWindowForRoof(points, textArg, value), 0);
    SetWindowCreateForRoof(L"DorvanUI.arx", L"");
    SetWindowCreateForRoof(nullptr, L"ZubTestRoofWindow");
    EXPECT_EQ(CreateWindowForRoof(points, textArg, value), 0);

    MappedDorvanUI ui;
    // The bare name works although DorvanUI.arx lies outside the module folders, because `ui`
    // keeps it mapped. Text and value go in by reference and return changed: "roof" becomes "roof
    // seen" and 1.5 becomes 2.5.
    SetWindowCreateForRoof(L"DorvanUI.arx", L"ZubTestRoofWindow");
    EXPECT_EQ(CreateWindowForRoof(points, textArg, value), 2);
    EXPECT_EQ(text(textArg), L"roof seen");
    EXPECT_DOUBLE_EQ(value, 2.5);
    // A new registration replaces the old one: the unknown function gives 0 instead of falling
    // back to the function registered before.
    SetWindowCreateForRoof(L"DorvanUI.arx", L"NoSuchFunction");
    EXPECT_EQ(CreateWindowForRoof(points, textArg, value), 0);

    // The same module named by its path outside the module folders is refused, mapped or not.
    const std::wstring outside = win::fromUtf8((zubtest::testModuleFolder() / "DorvanUI.arx").string());
    SetWindowCreateForRoof(outside.c_str(), L"ZubTestRoofWindow");
    EXPECT_EQ(CreateWindowForRoof(points, textArg, value), 0);

    resbuf rb{};
    EXPECT_EQ(OpeningsUpdateDim(&rb), RSERR);
    SetOpeningsUpdateDim(L"DorvanUI.arx", L"any");
    EXPECT_EQ(OpeningsUpdateDim(&rb), RTNORM);
    SetOpeningsUpdateDim(outside.c_str(), L"any");
    EXPECT_EQ(OpeningsUpdateDim(&rb), RSERR);

    ads_name ent = {0, 0};
    double a = 0, b = 0;
    EXPECT_EQ(OpeningsMoveDim(ent, &a, &b), RSERR);
    SetOpeningsMoveDim(L"DorvanUI.arx", L"any");
    EXPECT_EQ(OpeningsMoveDim(ent, &a, &b), RSERR);  // Tarsel.arx is not there
    EXPECT_EQ(ScaleDim(1.0, 2.0), RSERR);
}

// Plants a loadable module in the process's current folder. The current folder and PLAVEX belong
// to the whole process, so both are put back after each test.
class ModuleFolders : public ::testing::Test {
protected:
    void SetUp() override {
        planted_ = zubtest::tempFolder() / "cwd";
        fs::create_directories(planted_);
        // The copy gets a name of its own, so that a module found under it cannot be mistaken for
        // DorvanUI.arx.
        fs::copy_file(zubtest::testModuleFolder() / "DorvanUI.arx", planted_ / "ZubPlanted.arx",
                      fs::copy_options::overwrite_existing);
        ASSERT_EQ(::getcwd(previous_, sizeof previous_), previous_);
        ASSERT_EQ(::chdir(planted_.c_str()), 0);
    }
    // GoogleTest runs this even when an assertion in SetUp or in the test failed, so later tests
    // do not start in the planted folder or with this product directory.
    void TearDown() override {
        [[maybe_unused]] int rc = ::chdir(previous_);
        SetPlavex14VarToUser(L"PLAVEX", L"");
    }
    fs::path planted_;
    char previous_[4096] = {};
};

struct RefusedCase { const char* desc; const wchar_t* name; };
const RefusedCase kRefused[] = {
    {"a module in the current folder", L"ZubPlanted.arx"},
    {"the current folder named explicitly", L".\\ZubPlanted.arx"},
    {"a relative path", L"cwd\\..\\cwd\\ZubPlanted.arx"},
    {"a UNC path", L"\\\\server\\share\\ZubPlanted.arx"},
    {"a UNC path with slashes", L"//server/share/ZubPlanted.arx"},
    {"an empty name", L""},
};

TEST_F(ModuleFolders, RefusesModulesOutsideTheModuleFolders) {
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(zub::findInModuleFolders(c.name), std::nullopt);
        EXPECT_EQ(ZubLoadLibraryFromModuleFolders(c.name), nullptr);
        // Flag 1 allows loading, so 0 here means that the module was refused, not merely that it
        // was not mapped yet.
        EXPECT_EQ(isModuleLoaded(c.name, 1), 0);
    }
    // The file exists under this full path, so the null handle comes from the folder rule and not
    // from a missing file.
    const std::wstring absolute = win::fromUtf8((planted_ / "ZubPlanted.arx").string());
    EXPECT_EQ(ZubLoadLibraryFromModuleFolders(absolute.c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"ZubPlanted.arx"), nullptr);
}

TEST_F(ModuleFolders, FindsModulesInTheHostAndProductFolders) {
    // The file is spelled DorvanDbx17Enu.Dll on disk. The load adds a reference that belongs to
    // the caller, hence the FreeLibrary.
    HMODULE own = ZubLoadLibraryFromModuleFolders(L"dorvandbx17enu.dll");  // any case
    ASSERT_NE(own, nullptr);
    FreeLibrary(own);
    const std::wstring inHostFolder = win::fromUtf8(arch::testing::moduleFolder().string() + "/DorvanDbx17Deu.Dll");
    EXPECT_NE(zub::findInModuleFolders(inHostFolder.c_str()), std::nullopt);

    // The product directory and its Support folder join once PLAVEX names them.
    const fs::path support = zubtest::tempFolder() / "c" / "Product" / "Support";
    fs::create_directories(support);
    fs::copy_file(zubtest::testModuleFolder() / "DorvanUI.arx", support / "ZubProductModule.arx",
                  fs::copy_options::overwrite_existing);
    // The file is already there but PLAVEX is not set. The same question succeeds two lines on, so
    // the list of folders follows PLAVEX even after an earlier search.
    EXPECT_EQ(zub::findInModuleFolders(L"ZubProductModule.arx"), std::nullopt);
    ASSERT_EQ(SetPlavex14VarToUser(L"PLAVEX", L"C:\\Product"), 1);
    EXPECT_NE(zub::findInModuleFolders(L"ZubProductModule.arx"), std::nullopt);
    EXPECT_NE(zub::findInModuleFolders(L"C:\\Product\\Support\\ZubProductModule.arx"), std::nullopt);
}

}  // namespace
