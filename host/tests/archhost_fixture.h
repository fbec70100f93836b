// The set-up of the end-to-end tests of archhost: each test runs the program in a temporary
// folder of its own (also its HOME) and looks at the exit code, the command line (stdout) and
// the errors (stderr) it left.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "arch_fixtures.h"

namespace arch::testing {

class ArchHostFixture : public ::testing::Test {
protected:
    // What one run left: the exit code (-1 when archhost did not end by itself) and its output.
    struct HostRun {
        int exitCode = -1;
        std::string out, err;
    };

    // `prefix` names the folder, so that a folder left behind tells which tests made it.
    explicit ArchHostFixture(std::string_view prefix) : dir_(prefix) {}

    // Writes `text` byte for byte as the file `name` of the folder.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_.path() / name, std::ios::binary) << text;
    }

    // The whole file, byte for byte; empty when there is none.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The English user of make run: the example user settings, which the build copies beside the
    // modules, as the run's registry (in its folder); the environment names that registry.
    void useExampleUserSettings() {
        std::filesystem::create_directories(dir_.path() / "registry");
        std::filesystem::copy_file(arch::testing::moduleFolder() / "user-settings.reg",
                                   dir_.path() / "registry/HKEY_CURRENT_USER.reg",
                                   std::filesystem::copy_options::overwrite_existing);
        environment_ = "ARCH_REGISTRY_DIR='" + (dir_.path() / "registry").string() + "'";
    }

    // Runs archhost with `args` (a shell command line) in the folder, which is also its temporary
    // folder (and so holds its drive C: unless the test maps one).
    HostRun run(const std::string& args) const {
        const std::string dir = dir_.path().string();
        const std::string command = "cd '" + dir + "' && HOME='" + dir + "' TMPDIR='" + dir + "' " + environment_ + " '" +
                                    arch::testing::moduleFolder().string() + "/archhost' " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        HostRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = read(dir_.path() / "out.txt");
        r.err = read(dir_.path() / "err.txt");
        return r;
    }

    const TempFolder dir_;
    // Variables of every run, as the shell takes them ("NAME='value' ..."); none by default.
    std::string environment_;
};

}  // namespace arch::testing
