// The tests link the 3D class library without the error log and the frame: these stand-ins
// record what the library reports and shows, and serve the message texts.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace c3dtest {

struct Report {
    std::wstring source;
    int line;
};

// Internal errors since the last clear.
std::vector<Report>& reports();
// Texts shown in error boxes since the last clear.
std::vector<std::wstring>& boxes();
// Message texts by number; a number not in the map loads as no text at all (null).
std::map<unsigned, std::wstring>& messages();

// Clears the records and serves the given texts; the fixture of every test that checks reports.
inline void reset(std::map<unsigned, std::wstring> texts = {}) {
    reports().clear();
    boxes().clear();
    messages() = std::move(texts);
}

}  // namespace c3dtest
