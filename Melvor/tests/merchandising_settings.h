// The merchandising settings typed into their dialog in archhost runs: the project folder C:\Proj,
// drawing elements on "M_Drawings" (colour 10), department borders on "M_Borders" (colour 3).
#pragma once

#include <string>
#include <utility>

namespace melvortest {

// ARCH_XREF_CFG with the fifteen values, by edit control, and OK.
inline std::string merchandisingSettingsScript() {
    const std::pair<int, const char*> settings[] = {
        {1018, "C:\\Proj"},  {3013, "M_Hatch"}, {3032, "ANSI31"},   {3033, "1"},        {3036, "M_Drawings"},
        {3018, "M_Borders"}, {3019, "100"},     {3020, "Standard"}, {3021, "M_Anno"},   {1055, "1"},
        {1056, "10"},        {1057, "3"},       {1058, "3"},        {3014, "M_Hatch2"}, {1060, "4"},
    };
    std::string script = "ARCH_XREF_CFG\n";
    for (const auto& [edit, value] : settings)
        script += "@dialog 535 type " + std::to_string(edit) + " \"" + value + "\"\n";
    return script + "@dialog 535 ok\n";
}

}  // namespace melvortest
