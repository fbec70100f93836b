// The modules' internal-error logs as a test reads them back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace arch::testing {

// The internal-error lines written so far to the error logs (the ".err" files) in `folder`,
// each module's own and the core library's; 0 when the folder has none.
inline std::size_t internalErrorLines(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".err") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        for (std::size_t at = log.find("internal error"); at != std::string::npos; at = log.find("internal error", at + 1))
            ++count;
    }
    return count;
}

}  // namespace arch::testing
