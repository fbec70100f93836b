/*
 * Prepares the surroundings shared by all tests of the program and offers helpers to change the
 * stored template and read the message boxes. A global environment does the work once before the
 * first test: folders and template file, then settings and the spreadsheet server, then the
 * modules, and last the template entry, which needs Kavrax loaded.
 */
#include "roombook_fixture.h"

#include <gtest/gtest.h>

#include "AecApp.h"
#include "ZubReg.h"
#include "aced/output.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"
#include "xl/Application.h"

namespace roombook {

namespace fs = std::filesystem;

const fs::path& tempFolder() {
    // Made on the first call and kept until the program ends, so every caller gets the same
    // folder.
    static const arch::testing::TempFolder folder{"roombook-test"};
    return folder.path();
}

const wchar_t* templatePath() { return L"C:\\Templates\\Comprehensible Areas List.xlt"; }

void setTemplate(int kind, const std::wstring& path) {
    AecAppDbx* app = AecAppDbx::find(L"Kavrax");
    // A failed assertion leaves only this function; the caller runs on with the test marked as
    // failed.
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->profile()->setString(L"ExcelTemplate", kind == 1 ? L"Template_1" : L"Template_2", path.c_str()));
}

std::vector<std::wstring> messageBoxes() {
    std::vector<std::wstring> texts;
    for (const auto& r : win::ui::transcript())
        if (r.kind == "msgbox") texts.push_back(r.text);
    return texts;
}

namespace {

class RoomBookEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        fs::create_directories(tempFolder() / "c" / "Temp");
        fs::create_directories(tempFolder() / "c" / "Templates");
        ASSERT_TRUE(writeTemplate(tempFolder() / "c" / "Templates" / "Comprehensible Areas List.xlt"));
        ASSERT_EQ(SetPlavex14VarToUser(L"PLVXTEMP", L"C:\\Temp"), 1);
        win::ui::setStrict(true);
        xl::registerServer();
        xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Kavrax.arx", false));
        setTemplate(1, templatePath());
        aced::output::clearCaptured();
    }
    void TearDown() override { xl::revokeServer(); }
};

// Registered during static initialisation, before the tests run; the test framework takes
// ownership of the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RoomBookEnvironment);

}  // namespace

}  // namespace roombook
