// The WessicDBX file that serves a host release, by the first four characters of ACADVER.
#pragma once

#include <cwchar>
#include <cstdlib>
#include <string>

namespace zub::detail {

// Exact rows first (case matters); then any release whose first two characters read 18 or more
// takes the current file. Null when nothing fits (17.2, 15.0, a text that is no number).
inline const wchar_t* wessicDbxFileForVersion(const wchar_t* version4) {
    struct Row { const wchar_t* version; const wchar_t* file; };
    static constexpr Row kRows[] = {
        {L"16.0", L"WessicDBX40.dbx"}, {L"16.1", L"WessicDBX45.dbx"}, {L"16.2", L"WessicDBX47.dbx"},
        {L"17.0", L"WessicDBX50.dbx"}, {L"17.1", L"WessicDBX.dbx"},
    };
    if (version4 == nullptr) return nullptr;
    const std::wstring four = std::wstring(version4).substr(0, 4);
    for (const Row& row : kRows)
        if (four == row.version) return row.file;
    const std::wstring firstTwo = four.substr(0, 2);
    const int release = static_cast<int>(std::wcstod(firstTwo.c_str(), nullptr));
    return release >= 18 ? L"WessicDBX.dbx" : nullptr;
}

}  // namespace zub::detail
