// Shared helpers of the tests: the program's own folder, where the sample drawings are, and a
// temporary folder of a test's own.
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

// The folder of the running program. The build copies the files of the project that a test or
// benchmark reads beside its program (arch_copy_beside in cmake/ArchTargets.cmake), and the
// program finds them here.
inline std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The folder of the built modules and programs (archhost, the .arx/.dbx modules, their resource
// files): "bin" beside the folder of the tests in the build folder; a benchmark lies in it.
inline std::filesystem::path moduleFolder() { return programFolder().parent_path() / "bin"; }

// Where tests find the shared sample drawings made elsewhere: $ARCH_DXF_FIXTURES, else the folder
// "shared/fixtures/dxf" of the nearest folder above the program that has one (the folder that
// holds the project's checkout, in whose build folder the program lies). When none has it, where
// it would be for the usual layout (<checkout>/build/tests/<program>).
inline std::filesystem::path dxfFixtureFolder() {
    if (const char* dir = std::getenv("ARCH_DXF_FIXTURES"); dir && *dir) return dir;
    const std::filesystem::path program = programFolder();
    for (std::filesystem::path above = program.parent_path(); above != above.parent_path(); above = above.parent_path())
        if (const auto shared = above / "shared" / "fixtures" / "dxf"; std::filesystem::is_directory(shared)) return shared;
    return program.parent_path().parent_path().parent_path() / "shared" / "fixtures" / "dxf";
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
