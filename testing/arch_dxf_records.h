// The records of a DXF file's text by section, for tests that check what a run saved.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace arch::testing {

// One record of a section (an object of OBJECTS, a CLASS of CLASSES, ...): its type and groups.
struct DxfRecord {
    std::string type;
    std::vector<std::pair<int, std::string>> groups;

    // The value of the first group `code` after the subclass marker `marker`; "" when none.
    std::string after(const std::string& marker, int code) const {
        bool seen = false;
        for (const auto& [c, v] : groups) {
            if (c == 100 && v == marker) seen = true;
            else if (seen && c == code) return v;
        }
        return {};
    }
    // The value of the first group `code`; "" when none.
    std::string first(int code) const {
        for (const auto& [c, v] : groups)
            if (c == code) return v;
        return {};
    }
};

// The records of the sections of a DXF file's text, keyed by section name.
inline std::map<std::string, std::vector<DxfRecord>> readDxfRecords(const std::string& text) {
    std::istringstream in(text);
    std::map<std::string, std::vector<DxfRecord>> sections;
    std::string codeLine, value, section;
    bool sectionNameNext = false;
    while (std::getline(in, codeLine) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        const int code = std::stoi(codeLine);
        if (code == 0 && value == "SECTION") {
            sectionNameNext = true;
        } else if (sectionNameNext && code == 2) {
            section = value;
            sectionNameNext = false;
        } else if (code == 0) {
            if (value == "ENDSEC") section.clear();
            else if (!section.empty()) sections[section].push_back(DxfRecord{value, {}});
        } else if (!section.empty() && !sections[section].empty()) {
            sections[section].back().groups.emplace_back(code, value);
        }
    }
    return sections;
}

}  // namespace arch::testing
