// KavraxDBX on the plain host without the architecture edition (a host product key of the "-1"
// kind), in a process of its own: the module then writes its registry values and registers its
// services itself, once, and at unload takes its stamp views and services back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AecApp.h"
#include "KavrinDbxApp.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxclass.h"
#include "rxdlinker.h"
#include "winerror.h"
#include "winreg.h"

namespace {

const arch::testing::TempFolder& folder() {
    static const arch::testing::TempFolder temp{"kavrax-standalone"};
    return temp;
}

bool writeUserValue(const wchar_t* key, const wchar_t* name, const wchar_t* text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data = text;
    const bool ok = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

bool viewRegistered(const wchar_t* name) {
    const std::vector<AcRxClass*> views = aecRegisteredViews();
    AcRxClass* cls = acrxFindClass(name);
    return cls != nullptr && std::find(views.begin(), views.end(), cls) != views.end();
}

TEST(KavraxOnThePlainHost, RegistersItselfOnceAndTakesItBackAtUnload) {
    arch::testing::pointPlatformAtTestFolder(folder().path());
    ASSERT_TRUE(writeUserValue(L"Software\\Autodesk\\AutoCAD\\R18.0", L"CurVer", L"ACAD-1001:409"));
    ASSERT_TRUE(writeUserValue(L"Software\\Holdrak\\KavraxDBX\\Language", L"CurrentLanguage", L""));
    ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
    ASSERT_TRUE(acrxDynamicLinker->loadModule(L"KavraxDBX.dbx", false));
    // WessicDBX, which KavraxDBX requires, starts the AEC modules once for itself on the plain
    // host and keeps them when KavraxDBX goes.
    const int base = 1, archBase = 1;

    KavrinDbxApp* app = KavrinDbxApp::getApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->isStandaloneAutoCAD(), 1);
    EXPECT_STREQ(app->profile()->getString(L"Language", L"CurrentLanguage").GetString(), L"English");
    EXPECT_STREQ(app->profile()->getString(L"Language\\English", L"KavraxDBX").GetString(), L"KavraxEnu.dll");
    EXPECT_EQ(aecModuleServiceStarts(L"AecBase60"), base + 1) << "started once though asked twice";
    EXPECT_EQ(aecModuleServiceStarts(L"AecArchBase60"), archBase + 1);
    EXPECT_TRUE(viewRegistered(L"ArchDbDispRepMvRef100"));

    ASSERT_TRUE(acrxDynamicLinker->unloadModule(L"KavraxDBX.dbx"));
    EXPECT_EQ(aecModuleServiceStarts(L"AecBase60"), base);
    EXPECT_EQ(aecModuleServiceStarts(L"AecArchBase60"), archBase);
    EXPECT_FALSE(viewRegistered(L"ArchDbDispRepMvRef100"));
    EXPECT_EQ(acrxFindClass(L"QuorvelSpacePrefs"), nullptr);
}

}  // namespace
