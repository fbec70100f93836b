#include "frame_fixture.h"

#include "arch_fixtures.h"
#include "rxdlinker.h"
#include "win/paths.h"
#include "winreg.h"

namespace zubtest {

// Removed with what is in it when the process ends, after the registry has written its files.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"zub-frame-test"};
    return folder.path();
}

namespace {

class FrameEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        fs::create_directories(tempFolder() / "registry");
        fs::create_directories(tempFolder() / "c");
        win::setRegistryFolder((tempFolder() / "registry").string());
        win::paths::setDrive(L'C', (tempFolder() / "c").string());
        win::setModuleFolder(ARCH_BIN_DIR);
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);

}  // namespace
}  // namespace zubtest
