// Runs one of the project's programs (from the module folder) the way a user starts it, for
// end-to-end tests: in a folder of the test's own, which is also its HOME and temporary folder,
// with the environment variables the test gives.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "arch_fixtures.h"

namespace arch::testing {

// `text` as one word of a shell command line.
inline std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not end by itself
    std::string out, err;
};

// Runs `program` with `args` (already a shell command line) in `folder`; `environment` holds
// "NAME=value" words, quoted as shellWord does.
inline ProgramRun runProgram(const std::filesystem::path& folder, const std::string& program, const std::string& args,
                             const std::string& environment = {}) {
    const std::string dir = shellWord(folder.string());
    const std::string command = "cd " + dir + " && HOME=" + dir + " TMPDIR=" + dir + " " + environment + " " +
                                shellWord(arch::testing::moduleFolder().string() + "/" + program) + " " + args +
                                " >program-out.txt 2>program-err.txt";
    const int status = std::system(command.c_str());
    auto read = [&](const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read("program-out.txt");
    run.err = read("program-err.txt");
    return run;
}

}  // namespace arch::testing
