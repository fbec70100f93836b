/*
 * Prepares the process once and the editor before each test. A global environment points the
 * platform at a temporary folder and loads both modules, which the tests later reach by module
 * handle. Each test then starts with an empty input queue, a cleared transcript and one new
 * drawing, and closes it again at its end.
 */
#include "dorvanui_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AcDbDxfFile.h"
#include "aced/documents.h"
#include "aced/profile.h"
#include "aced/output.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace dorvanuitest {
namespace {

class DorvanUIEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ::unsetenv("PLVXTEMP");
        aced::profile::provideSupportPath();
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"DorvanUI.arx", false));
    }
};

// Registered during static initialisation, so it is in place before the tests start; GoogleTest
// takes ownership and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DorvanUIEnvironment);

}  // namespace

const fs::path& tempFolder() {
    // A static local, so all callers share the one folder made on the first call.
    static const arch::testing::TempFolder folder{"dorvanui-test"};
    return folder.path();
}

fs::path onDriveC(const std::string& relative) { return tempFolder() / "c" / relative; }

HMODULE dorvanUI() { return acrxDynamicLinker->getModuleHandle(L"DorvanUI.arx"); }

std::string errorLog() {
    std::ifstream in(onDriveC("Dorvan16.err"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeDrawing(const fs::path& file, int marker) {
    fs::create_directories(file.parent_path());
    AcDbDatabase drawing(true, true);
    drawing.setUseri1(marker);
    // A failed assertion leaves this helper only; the calling test runs on.
    ASSERT_EQ(acdbSaveDrawingFile(&drawing, win::fromUtf8(file.string()).c_str(), false), Acad::eOk);
}

void DorvanUITest::SetUp() {
    win::ui::inputQueue().clear();
    win::ui::clearTranscript();
    win::ui::setStrict(false);
    aced::output::setEcho(false);
    aced::documents::closeAll(false);
    ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
}

void DorvanUITest::TearDown() {
    aced::documents::closeAll(false);
    win::ui::inputQueue().clear();
    aced::output::setEcho(true);
}

}  // namespace dorvanuitest
