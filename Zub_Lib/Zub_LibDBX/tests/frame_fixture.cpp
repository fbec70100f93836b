#include "frame_fixture.h"

#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"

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
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);

}  // namespace
}  // namespace zubtest
