// The module frame of MelvorDBX: what it asks of the host when it loads and what it takes back
// when it is unloaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "AecApp.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxclass.h"
#include "rxdlinker.h"

namespace {

// Counts the loaded modules of that name without regard to case. The caller owns the returned
// list: each string is freed, matching or not, and then the array itself. A null list counts as 0.
int loadedNamed(const wchar_t* fileName) {
    AcArray<ACHAR*>* apps = acrxLoadedApps();
    int count = 0;
    for (int i = 0; apps != nullptr && i < apps->length(); ++i) {
        if ((*apps)[i] != nullptr && ::wcscasecmp((*apps)[i], fileName) == 0) ++count;
        delete[] (*apps)[i];
    }
    delete apps;
    return count;
}

// Unlike loadedNamed(), this compares with exact case.
bool viewRegistered(const wchar_t* className) {
    const std::vector<AcRxClass*> views = aecRegisteredViews();
    return std::any_of(views.begin(), views.end(),
                       [&](AcRxClass* cls) { return std::wcscmp(cls->name(), className) == 0; });
}

TEST(MelvorDBXFrame, RegistersItsClassesAndViewAndTakesThemBackAtUnload) {
    static const arch::testing::TempFolder folder{"melvor-frame-test"};
    arch::testing::pointPlatformAtTestFolder(folder.path());
    // Loaded under another case of its name, the core library is not loaded again.
    ASSERT_TRUE(acrxDynamicLinker->loadModule(L"DORVAN18.DBX", false));
    ASSERT_TRUE(acrxDynamicLinker->loadModule(L"MelvorDBX.dbx", false));
    // Exactly 1, although the module was asked for in capitals: names differing only in case stand
    // for one module.
    EXPECT_EQ(loadedNamed(L"dorvan18.dbx"), 1);

    AecAppDbx* app = AecAppDbx::find(L"MelvorDBX");
    ASSERT_NE(app, nullptr);
    // The list starts with an entry, to show that getRequiredModules() appends and keeps what is
    // there.
    std::vector<CString> modules{L"Earlier"};
    app->getRequiredModules(modules);
    EXPECT_EQ(modules, (std::vector<CString>{L"Earlier", L"AecBase60", L"AecArchBase60", L"AecArchDACHBase60",
                                             L"WessicDBX"}));
    ASSERT_NE(app->profile(), nullptr);
    // The profile names the current language; the key under that language then gives the resource
    // library, here MelvorDBXDeu.dll.
    EXPECT_EQ(app->profile()->getString(L"Language", L"CurrentLanguage"), CString(L"German"));
    EXPECT_EQ(app->profile()->getString(L"Language\\German", L"MelvorDBX"), CString(L"MelvorDBXDeu.dll"));
    EXPECT_EQ(app->profile()->getString(L"Language\\English", L"MelvorDBX"), CString(L"MelvorDBXEnu.dll"));
    for (const wchar_t* name : {L"archPartialSpace", L"ArchAreaGroupTData", L"ArchAreaGroupDispRep"})
        EXPECT_NE(acrxFindClass(name), nullptr) << name;
    EXPECT_TRUE(viewRegistered(L"ArchAreaGroupDispRep"));

    // From here on app is not used again, as it belonged to the module. The same names that were
    // found above must now be gone, view included.
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(L"MelvorDBX.dbx"));
    for (const wchar_t* name : {L"archPartialSpace", L"ArchAreaGroupTData", L"ArchAreaGroupDispRep"})
        EXPECT_EQ(acrxFindClass(name), nullptr) << name;
    EXPECT_FALSE(viewRegistered(L"ArchAreaGroupDispRep"));
}

}  // namespace
