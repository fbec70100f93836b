// Where tests find the shared sample drawings made elsewhere: $ARCH_DXF_FIXTURES, else the
// folder "shared/fixtures/dxf" beside the project's checkout, else the workplace's shared folder
// (a fresh clone elsewhere). Tests that need them skip, saying so, when the folder is absent.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace arch::testing {

inline std::filesystem::path dxfFixtureFolder() {
    if (const char* dir = std::getenv("ARCH_DXF_FIXTURES"); dir && *dir) return dir;
    const auto beside = std::filesystem::path(ARCH_SOURCE_DIR).parent_path() / "shared" / "fixtures" / "dxf";
    if (std::filesystem::exists(beside)) return beside;
    return "/work/shared/fixtures/dxf";
}

}  // namespace arch::testing
