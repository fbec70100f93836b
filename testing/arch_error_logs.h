// The modules' internal-error logs as a test reads them back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace arch::testing {

// The report lines written so far to one error log ("File <source>, Line (<n>): <what>", with the
// words "internal error" or the report's own text); 0 when it is missing.
inline std::size_t internalErrorLinesOf(const std::filesystem::path& log) {
    std::ifstream in(log, std::ios::binary);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("File ", 0) == 0 && line.find(", Line (") != std::string::npos) ++count;
    return count;
}

// The internal-error lines written so far to the error logs (the ".err" files) in `folder`,
// each module's own and the core library's; 0 when the folder has none.
inline std::size_t internalErrorLines(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".err") count += internalErrorLinesOf(entry.path());
    return count;
}

}  // namespace arch::testing
