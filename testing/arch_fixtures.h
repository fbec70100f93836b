// Shared helpers of the tests: where the sample drawings are, and a temporary folder of a test's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace arch::testing {

// Where tests find the shared sample drawings made elsewhere: $ARCH_DXF_FIXTURES, else the
// folder "shared/fixtures/dxf" beside the project's checkout.
inline std::filesystem::path dxfFixtureFolder() {
    if (const char* dir = std::getenv("ARCH_DXF_FIXTURES"); dir && *dir) return dir;
    return std::filesystem::path(ARCH_SOURCE_DIR).parent_path() / "shared" / "fixtures" / "dxf";
}

// Empty when the sample drawing (or folder) `path` is there, else why a test that needs it cannot
// run. Where the environment has CI=true the sample drawings must be there: the missing one is
// then also a failure of the calling test.
inline std::string missingFixture(const std::filesystem::path& path) {
    if (std::filesystem::exists(path)) return {};
    std::string why = "no sample drawings at " + path.string() + " (set ARCH_DXF_FIXTURES)";
    if (const char* ci = std::getenv("CI"); ci && std::string_view(ci) == "true") ADD_FAILURE() << why;
    return why;
}

// Ends the test at once when the sample drawing `path` is missing: skipped, saying so, or failed
// where CI=true.
#define ARCH_REQUIRE_FIXTURE(path)                                                                 \
    if (const std::string arch_missing = ::arch::testing::missingFixture(path); !arch_missing.empty()) \
    GTEST_SKIP() << arch_missing

// A new folder of its own under the system's temporary folder, named "<prefix>-" and six unique
// characters, removed with everything in it when the object goes. A test keeps its files there so
// that it never touches the user's own folders nor another test's. Throws when the folder cannot
// be made, which fails the test that wanted it.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "arch-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;  // a test may have removed it already
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The native name of the file `name` in the folder.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace arch::testing
