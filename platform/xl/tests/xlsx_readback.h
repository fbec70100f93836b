// Reads an .xlsx file back the way a spreadsheet program does (openpyxl), as lines of facts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "arch_fixtures.h"

namespace xl::testing {

// The Python that has openpyxl: the one on the path, else the system's.
inline std::string pythonWithOpenpyxl() {
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(python) + " -c 'import openpyxl' >/dev/null 2>&1").c_str()) == 0) return python;
    return "python3";
}

// The facts xlsx_dump.py, which the build copies beside the test program, prints for `file`.
inline std::vector<std::string> readBack(const std::filesystem::path& file) {
    static const std::string python = pythonWithOpenpyxl();
    // Only stdout is data: warnings are off and stderr goes nowhere.
    std::string command = python + " -W ignore " +
                          (arch::testing::programFolder() / "xlsx_dump.py").string() + " '" +
                          file.string() + "' 2>/dev/null";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return lines;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(char(c));
        }
    }
    ::pclose(pipe);
    return lines;
}

// The first line that starts with `prefix`, or "" when none does.
inline std::string lineOf(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    return {};
}

inline int countOf(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace xl::testing
