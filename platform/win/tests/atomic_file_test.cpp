/*
 * Checks on real files that win::writeFileAtomically either replaces the whole content or leaves
 * the target as it was. An empty optional means success, otherwise it holds a message. Each test
 * works in a temporary folder of its own and uses the helpers to compare content, permission bits
 * and the number of folder entries, the last of which reveals leftover temporary files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "arch_fixtures.h"
#include "win/atomic_file.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened reads as empty text here.
    s << in.rdbuf();
    return s.str();
}

mode_t modeOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    // Masks out the file type, leaving the permission, set-id and sticky bits.
    return st.st_mode & 07777;
}

std::size_t entries(const fs::path& folder) {
    // Counts direct entries only, hidden ones included.
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheFileKeepingItsModeAndTheLinksToIt) {
    arch::testing::TempFolder dir("atomic-file");
    const fs::path plan = dir.path() / "plan.dxf";
    ASSERT_EQ(win::writeFileAtomically(plan.string(), "first"), std::nullopt);
    EXPECT_EQ(contentOf(plan), "first");

    ::chmod(plan.c_str(), 0600);
    ASSERT_EQ(win::writeFileAtomically(plan.string(), "second"), std::nullopt);
    EXPECT_EQ(contentOf(plan), "second");
    // A new file usually starts with wider rights than 0600, so a replacement that did not carry
    // the mode over would show here.
    EXPECT_EQ(modeOf(plan), mode_t(0600));

    // Written through a link (also a relative one): the link stays, the file it names changes.
    fs::create_directory(dir.path() / "shared");
    fs::rename(plan, dir.path() / "shared" / "real.dxf");
    // The relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("shared/real.dxf", plan);
    ASSERT_EQ(win::writeFileAtomically(plan.string(), "third"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(plan));
    EXPECT_EQ(contentOf(dir.path() / "shared" / "real.dxf"), "third");
    EXPECT_EQ(modeOf(dir.path() / "shared" / "real.dxf"), mode_t(0600));
    // The two entries are the link and the folder "shared".
    EXPECT_EQ(entries(dir.path()), 2u);  // no temporary file left
    EXPECT_EQ(entries(dir.path() / "shared"), 1u);
}

TEST(AtomicFile, AFailureLeavesTheTargetAndNoTemporaryFile) {
    arch::testing::TempFolder dir("atomic-file");
    // No folder to write in.
    auto failed = win::writeFileAtomically((dir.path() / "none" / "list.csv").string(), "x");
    ASSERT_TRUE(failed.has_value());
    // The message has to name the file that could not be written.
    EXPECT_NE(failed->find("list.csv"), std::string::npos) << *failed;
    // A folder in the target's place.
    fs::create_directory(dir.path() / "folder");
    EXPECT_TRUE(win::writeFileAtomically((dir.path() / "folder").string(), "x").has_value());
    // A folder that may not be written: the old file stays whole.
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    std::ofstream(locked / "list.csv") << "old";
    ::chmod(locked.c_str(), 0555);
    // Root passes the check whatever the mode bits say, and the write would then succeed.
    if (::access(locked.c_str(), W_OK) != 0) {  // not so for root
        // The old file itself is still writable; what is denied is creating or renaming entries in
        // its folder.
        EXPECT_TRUE(win::writeFileAtomically((locked / "list.csv").string(), "new").has_value());
        EXPECT_EQ(contentOf(locked / "list.csv"), "old");
        EXPECT_EQ(entries(locked), 1u);
    }
    ::chmod(locked.c_str(), 0755);
}

}  // namespace
