#include "kavrin_fixture.h"

#include <cstdlib>

#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "libloaderapi.h"
#include "rxdlinker.h"

namespace kavrintest {
namespace {

namespace fs = std::filesystem;

// Removed with what is in it when the process ends, after the registry has written its files.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"kavrin-test"};
    return folder.path();
}

class KavrinEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        // Spaces modules are found only where a test puts them.
        ::unsetenv("ARCH_SUPPORT_DIR");
        ::unsetenv("CommonProgramFiles");
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"KavrinCommon18.dbx", false));
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KavrinEnvironment);

}  // namespace

std::filesystem::path errorLogFolder() { return tempFolder() / "c"; }

}  // namespace kavrintest
