// The groups of a DXF text, for tests that look at what a drawing file holds.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace aectest {

using Groups = std::vector<std::pair<int, std::string>>;

// The DXF file as (group code, value) pairs.
inline Groups groupsOf(const std::string& text) {
    std::vector<std::pair<int, std::string>> groups;
    std::size_t at = 0;
    auto line = [&]() {
        const std::size_t end = text.find('\n', at);
        std::string s = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        return s;
    };
    while (at < text.size()) {
        const std::string code = line();
        const std::string value = line();
        groups.emplace_back(std::atoi(code.c_str()), value);
    }
    return groups;
}

// The groups of each object of the DXF type, from its "0" group to the next.
inline std::vector<Groups> objectsOf(const std::string& text, const std::string& type) {
    std::vector<Groups> objects;
    bool in = false;
    for (const auto& g : groupsOf(text)) {
        if (g.first == 0) {
            in = g.second == type;
            if (in) objects.emplace_back();
            continue;
        }
        if (in) objects.back().push_back(g);
    }
    return objects;
}

inline std::string valueOf(const Groups& object, int code) {
    for (const auto& g : object)
        if (g.first == code) return g.second;
    return {};
}

}  // namespace aectest
