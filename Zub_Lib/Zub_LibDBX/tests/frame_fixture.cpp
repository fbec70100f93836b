#include "frame_fixture.h"

#include <cstdlib>

#include "rxdlinker.h"
#include "win/paths.h"
#include "winreg.h"

namespace zubtest {

const fs::path& tempFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "zub-frame-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return folder;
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
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(tempFolder(), ec);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);

}  // namespace
}  // namespace zubtest
