/*
 * Translates area group names by a table in a text file that the host's search finds. The file's
 * 16-bit characters become ASCII lines with semicolon-separated fields, kept in the module once a
 * read succeeds. The first line names the columns; in the lines below, field 0 is the name to look
 * up and the current language's column holds its translation. The result starts as the
 * untranslated name, which a failed lookup leaves in place.
 */
#include "AreaGroupNames.h"

#include <cwchar>

#include "AreaCheck.h"
#include "CFile.h"
#include "ZubDrawingLanguage.h"
#include "acedfindfile.h"
#include "adscodes.h"

namespace {

// Characters of one read; a longer line continues as the next line.
constexpr int kReadLength = 510;
// The largest table file read.
constexpr ULONGLONG kMaxFileBytes = 16u * 1024u * 1024u;

struct ModuleNames {
    bool read = false;
    CStringArray lines;
};

ModuleNames& moduleNames() {
    static ModuleNames state;
    return state;
}

// The line as kept: escaped, trimmed, tabs as separators.
CString keptLine(const std::wstring& units) {
    CString line;
    for (wchar_t unit : units) {
        if (static_cast<unsigned>(unit) <= 127) {
            line += unit;
        } else {
            CString escape;
            // The letter ü becomes \U+00FC, so a name containing it is found only when the caller
            // passes it in the same escaped form.
            escape.Format(L"\\U+%04X", static_cast<unsigned>(unit) & 0xFFFFu);
            line += escape;
        }
    }
    line.Trim();
    line.Replace(L'\t', L';');
    return line;
}

}  // namespace

bool readAreaGroupNames(const wchar_t* path, CStringArray& lines) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return false;
    const ULONGLONG length = file.GetLength();
    std::string bytes(static_cast<std::size_t>(length < kMaxFileBytes ? length : kMaxFileBytes), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    file.Close();
    std::wstring units;
    // The low byte comes first: FC 00 gives 00FC. An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    // The first character is taken for the byte-order mark.
    std::size_t at = units.empty() ? 0 : 1;
    while (at < units.size()) {
        std::size_t end = at;
        while (end < units.size() && end - at < kReadLength && units[end] != L'\n') ++end;
        if (end < units.size() && end - at < kReadLength) ++end;  // the line break belongs to the read
        const CString line = keptLine(units.substr(at, end - at));
        // A blank line ends the table; what follows it is not read.
        if (line.IsEmpty()) break;
        lines.Add(line);
        at = end;
    }
    return true;
}

bool translateByTable(const CStringArray& lines, int currentIndex, int baseIndex, const CString& name,
                      CString& translated) {
    translated = name;
    if (currentIndex == baseIndex) return true;
    if (currentIndex > 10 || lines.GetSize() < 2) return false;
    CString postfix;
    getLangPostfix(currentIndex, postfix);
    const CString key = L"RAUMART_" + postfix;
    int column = -1;
    // Starts at 1 because field 0 is the name column. With the header name;RAUMART_A;RAUMART_B and
    // the postfix B, the match is at k = 2. The first empty field ends the search.
    for (int k = 1; column < 0; ++k) {
        const CString field = getCsvField(lines[0], k);
        if (field.IsEmpty()) return false;
        if (field.CompareNoCase(key) == 0) column = k;
    }
    for (INT_PTR row = 1; row < lines.GetSize(); ++row) {
        // Case matters here, unlike in the header. Without a matching row the name stays as it is
        // and the result is still true.
        if (getCsvField(lines[row], 0) != name) continue;
        translated = getCsvField(lines[row], column);
        break;
    }
    return true;
}

bool translateAreaGroupName(const CString& name, CString& translated) {
    translated = name;
    ModuleNames& state = moduleNames();
    if (!state.read) {
        state.lines.RemoveAll();
        wchar_t path[257] = {};
        if (acedFindFile(L"area_group_names.txt", path, 257) != RTNORM) return false;
        // A file that could not be opened leaves read false, so the next call tries again.
        state.read = readAreaGroupNames(path, state.lines);
    }
    int baseIndex = 0;
    const int currentIndex = getCurLangIndex(baseIndex);
    return translateByTable(state.lines, currentIndex, baseIndex, name, translated);
}
