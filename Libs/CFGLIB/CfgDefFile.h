// What the definition files of this library share: where they live, how their lines are read and
// how they are written back (not exported).
#pragma once

#include <cstddef>
#include <cwchar>
#include <string>
#include <vector>

#include "PDB_Error.h"
#include "wincrt.h"
#include "wintypes.h"

namespace cfglib {

// Longest piece of a line handed out by readDefLines: a longer line comes as several pieces.
inline constexpr std::size_t kMaxLinePiece = 511;

// "<PLVXPRJ>\<fileName>" (projectFlag not 0) or "<PLAVEX>\COMMON\<fileName>" when the folder value
// is set and names an existing folder; "" otherwise. `folderSet` tells whether the value was set.
std::wstring defFilePath(int projectFlag, LPCWSTR fileName, bool& folderSet);

// Whether a file (not a folder) of that Windows path exists.
bool defFileExists(const std::wstring& path);

// Upper-cases the name and forces the extension ".DEF".
std::wstring withDefExtension(LPCWSTR fileName);

// The files hold one byte per character, the byte being the character's code (0-255), as the C
// runtime's wide text mode reads and writes them in its default locale: every file reads
// unchanged, and the DOS umlaut codes of old files (142 for Ä, ...) arrive as those codes for
// ZUB_ChangePlatformSymbols to convert.
//
// Reads the file as the C runtime's text mode does: CR LF as a line feed, Ctrl-Z ends the file.
// The pieces are what a wide line reader with a buffer of 512 characters returns: up to and
// including a line feed, at most kMaxLinePiece characters each.
// false when the file cannot be opened or read (not reported here).
[[nodiscard]] bool readDefLines(const std::wstring& path, std::vector<std::wstring>& pieces);

// Writes the lines, each followed by CR LF; a character above 255 fails the write. The text goes
// to a new temporary file beside the target, which then replaces the target in one rename; on any
// failure the temporary file is removed and the target is left as it was. A read-only target is
// not replaced; a link is followed. Reports a failure itself; false then.
[[nodiscard]] bool writeDefLines(const std::wstring& path, const std::vector<std::wstring>& lines);

// Copies a name into a fixed name field of a record (the field's last place is the terminator).
// Null, or too long for the field: reported, 0. Else 1.
template <std::size_t N>
[[nodiscard]] int setNameField(wchar_t (&field)[N], LPCWSTR name) {
    if (!name || std::wcslen(name) >= N) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    wcscpy_s(field, name);
    return 1;
}

}  // namespace cfglib
