// The host's current profile: what a first start makes is found under the host's own key, and a
// product the user's registry names already is kept.
#include <gtest/gtest.h>

#include <string>

#include "aced/profile.h"
#include "arch_fixtures.h"
#include "rxregsvc.h"
#include "windows.h"
#include "winreg.h"

namespace {

class HostProfile : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = win::registryFolder();
        win::setRegistryFolder(folder_.path().string());
    }
    void TearDown() override { win::setRegistryFolder(saved_); }

    arch::testing::TempFolder folder_{"host-profile"};
    std::string saved_;
};

TEST_F(HostProfile, AFirstStartMakesTheProfileOfTheRunningProduct) {
    EXPECT_FALSE(aced::profile::currentProfileKey(false).has_value()) << "nothing made yet";
    EXPECT_EQ(aced::profile::currentProfileKey(true), std::wstring(acrxProductKey()) + L"\\Profiles\\<<Unnamed Profile>>");

    HKEY release = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Autodesk\\AutoCAD\\R18.0", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &release, nullptr),
              ERROR_SUCCESS);
    ASSERT_TRUE(aced::profile::writeText(release, L"CurVer", L"ACAD-4001:409"));
    RegCloseKey(release);
    EXPECT_EQ(aced::profile::currentProfileKey(true),
              L"Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-4001:409\\Profiles\\<<Unnamed Profile>>")
        << "the product the registry names stays";
}

}  // namespace
