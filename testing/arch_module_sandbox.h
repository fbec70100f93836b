// Shared set-up of tests that load the system's modules in process: the registry, drive C: and the
// module folder all point into the test's own temporary folder, never at the user's.
#pragma once

#include <filesystem>

#include "libloaderapi.h"
#include "win/paths.h"
#include "winreg.h"
#include "arch_fixtures.h"

namespace arch::testing {

inline void pointPlatformAtTestFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "registry");
    std::filesystem::create_directories(folder / "c");
    win::setRegistryFolder((folder / "registry").string());
    win::paths::setDrive(L'C', (folder / "c").string());
    win::setModuleFolder(arch::testing::moduleFolder().string());
}

}  // namespace arch::testing
