// The market tables script that the ODBC tests seed their databases from. The build copies it
// into a folder beside each test program that uses it (odbc_fixtures, see platform/odbc/tests).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace odbctest {

inline std::string marketTablesScript() {
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "odbc_fixtures";
    std::ifstream in(folder / "market_tables.sql");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace odbctest
