#include "winbase.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"

namespace {

// Where Windows keeps INI files named without a folder.
constexpr std::wstring_view kWindowsFolder = L"C:\\Windows\\";

std::optional<std::string> iniPath(LPCWSTR fileName) {
    std::wstring name = fileName ? fileName : L"win.ini";
    bool hasFolder = name.find_first_of(L"\\/") != std::wstring::npos || (name.size() >= 2 && name[1] == L':');
    if (!hasFolder) name = std::wstring(kWindowsFolder) + name;
    return win::paths::toNative(name);
}

// The file as lines without their line ends.
struct IniText {
    std::vector<std::wstring> lines;
    bool exists = false;
};

// A missing file reads as empty; false for a file that exists but cannot be read.
bool readIni(const std::string& path, IniText& ini) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno == ENOENT || errno == ENOTDIR;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ini.exists = true;
    std::wstring text = win::fromCp1252(bytes.str());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find(L'\n', pos);
        std::wstring line = text.substr(pos, nl == std::wstring::npos ? std::wstring::npos : nl - pos);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        ini.lines.push_back(std::move(line));
        pos = nl == std::wstring::npos ? text.size() : nl + 1;
    }
    return true;
}

IniText readIniOrEmpty(LPCWSTR fileName) {
    IniText ini;
    if (auto path = iniPath(fileName); !path || !readIni(*path, ini)) ini = IniText{};
    return ini;
}

std::wstring_view trim(std::wstring_view s) {
    while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) s.remove_suffix(1);
    return s;
}

std::optional<std::wstring> sectionNameOf(std::wstring_view line) {
    line = trim(line);
    if (line.empty() || line.front() != L'[') return std::nullopt;
    line.remove_prefix(1);
    return std::wstring(trim(line.substr(0, line.find(L']'))));
}

struct Entry {
    std::wstring key;
    std::wstring value;
};

std::optional<Entry> entryOf(std::wstring_view line) {
    line = trim(line);
    if (line.empty() || line.front() == L';' || line.front() == L'[') return std::nullopt;
    std::size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos) return std::nullopt;
    Entry e{std::wstring(trim(line.substr(0, eq))), std::wstring(trim(line.substr(eq + 1)))};
    if (e.key.empty()) return std::nullopt;
    return e;
}

// Lines [header + 1, end) are the section's body.
struct Section {
    std::size_t header = 0;
    std::size_t end = 0;
};

std::optional<Section> findSection(const IniText& ini, std::wstring_view name) {
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        auto n = sectionNameOf(ini.lines[i]);
        if (!n || !win::equalNoCase(*n, name)) continue;
        Section s{i, i + 1};
        while (s.end < ini.lines.size() && !sectionNameOf(ini.lines[s.end])) ++s.end;
        return s;
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const IniText& ini, const Section& s, std::wstring_view key) {
    for (std::size_t i = s.header + 1; i < s.end; ++i)
        if (auto e = entryOf(ini.lines[i]); e && win::equalNoCase(e->key, key)) return i;
    return std::nullopt;
}

void addUnique(std::vector<std::wstring>& names, std::wstring name) {
    for (const auto& n : names)
        if (win::equalNoCase(n, name)) return;
    names.push_back(std::move(name));
}

std::wstring unquoted(std::wstring value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<std::wstring> lookUp(const IniText& ini, std::wstring_view section, std::wstring_view key) {
    auto s = findSection(ini, section);
    if (!s) return std::nullopt;
    auto line = findKey(ini, *s, key);
    if (!line) return std::nullopt;
    return unquoted(entryOf(ini.lines[*line])->value);
}

DWORD copyText(const std::wstring& text, LPWSTR buffer, DWORD size) {
    if (text.size() < size) {
        std::wmemcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<DWORD>(text.size());
    }
    std::wmemcpy(buffer, text.c_str(), size - 1);
    buffer[size - 1] = L'\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 1;
}

DWORD copyList(const std::vector<std::wstring>& items, LPWSTR buffer, DWORD size) {
    std::wstring all;
    for (const auto& item : items) {
        all += item;
        all += L'\0';
    }
    if (all.size() + 1 <= size) {
        std::wmemcpy(buffer, all.data(), all.size());
        buffer[all.size()] = L'\0';
        if (all.empty() && size >= 2) buffer[1] = L'\0';
        return static_cast<DWORD>(all.size());
    }
    if (size < 2) {
        buffer[0] = L'\0';
        SetLastError(ERROR_MORE_DATA);
        return 0;
    }
    std::wmemcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = L'\0';
    buffer[size - 1] = L'\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
}

// Runs `change` on the file's lines and writes them back when it says so.
template <class Change>
BOOL modifyIni(LPCWSTR fileName, Change change) {
    auto path = iniPath(fileName);
    if (!path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    IniText ini;
    if (!readIni(*path, ini)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!change(ini)) return TRUE;  // nothing to do
    struct stat st {};
    if (::stat(path->c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
        SetLastError(ERROR_ACCESS_DENIED);  // a read-only file
        return FALSE;
    }
    std::string bytes;
    for (const auto& line : ini.lines) bytes += win::toCp1252(line) + "\r\n";
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    if (!out) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

// Appends the section's header at the end of the file and returns it.
Section appendSection(IniText& ini, std::wstring_view name) {
    ini.lines.push_back(L"[" + std::wstring(name) + L"]");
    return Section{ini.lines.size() - 1, ini.lines.size()};
}

// The place for a new line of the section: after its last line that is not blank.
std::size_t insertionPoint(const IniText& ini, const Section& s) {
    std::size_t at = s.end;
    while (at > s.header + 1 && trim(ini.lines[at - 1]).empty()) --at;
    return at;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returnedString,
                               DWORD size, LPCWSTR fileName) {
    if (!returnedString || size == 0) return 0;
    IniText ini = readIniOrEmpty(fileName);
    SetLastError(ERROR_SUCCESS);
    if (!appName) {
        std::vector<std::wstring> names;
        for (const auto& line : ini.lines)
            if (auto n = sectionNameOf(line)) addUnique(names, *n);
        return copyList(names, returnedString, size);
    }
    if (!keyName) {
        std::vector<std::wstring> keys;
        if (auto s = findSection(ini, appName))
            for (std::size_t i = s->header + 1; i < s->end; ++i)
                if (auto e = entryOf(ini.lines[i])) addUnique(keys, e->key);
        return copyList(keys, returnedString, size);
    }
    if (auto value = lookUp(ini, appName, keyName)) return copyText(*value, returnedString, size);
    std::wstring fallback = defaultValue ? defaultValue : L"";
    while (!fallback.empty() && fallback.back() == L' ') fallback.pop_back();
    if (!ini.exists) SetLastError(ERROR_FILE_NOT_FOUND);
    return copyText(fallback, returnedString, size);
}

DWORD GetPrivateProfileSectionW(LPCWSTR appName, LPWSTR returnedString, DWORD size, LPCWSTR fileName) {
    if (!appName || !returnedString || size == 0) return 0;
    IniText ini = readIniOrEmpty(fileName);
    std::vector<std::wstring> lines;
    if (auto s = findSection(ini, appName))
        for (std::size_t i = s->header + 1; i < s->end; ++i) {
            std::wstring_view line = trim(ini.lines[i]);
            if (!line.empty() && line.front() != L';') lines.emplace_back(line);
        }
    return copyList(lines, returnedString, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR returnedBuffer, DWORD size, LPCWSTR fileName) {
    return GetPrivateProfileStringW(nullptr, nullptr, nullptr, returnedBuffer, size, fileName);
}

UINT GetPrivateProfileIntW(LPCWSTR appName, LPCWSTR keyName, INT defaultValue, LPCWSTR fileName) {
    if (!appName || !keyName) return static_cast<UINT>(defaultValue);
    auto value = lookUp(readIniOrEmpty(fileName), appName, keyName);
    if (!value) return static_cast<UINT>(defaultValue);
    std::wstring_view v = trim(*value);
    bool negative = !v.empty() && v.front() == L'-';
    if (!v.empty() && (v.front() == L'-' || v.front() == L'+')) v.remove_prefix(1);
    unsigned base = 10;
    if (v.size() > 2 && v[0] == L'0' && (v[1] == L'x' || v[1] == L'X')) {
        base = 16;
        v.remove_prefix(2);
    }
    UINT n = 0;
    for (wchar_t c : v) {
        unsigned d = (c >= L'0' && c <= L'9') ? c - L'0'
                     : (base == 16 && c >= L'a' && c <= L'f') ? c - L'a' + 10
                     : (base == 16 && c >= L'A' && c <= L'F') ? c - L'A' + 10
                                                              : base;
        if (d >= base) break;
        n = n * base + d;
    }
    return negative ? 0u - n : n;
}

BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR string, LPCWSTR fileName) {
    if (!appName) {
        // With all three null Windows only flushes its cache; nothing is cached here.
        SetLastError(keyName || string ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS);
        return FALSE;
    }
    return modifyIni(fileName, [&](IniText& ini) {
        auto s = findSection(ini, appName);
        if (!keyName) {
            if (!s) return false;
            ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                            ini.lines.begin() + static_cast<std::ptrdiff_t>(s->end));
            return true;
        }
        auto line = s ? findKey(ini, *s, keyName) : std::nullopt;
        if (!string) {
            if (!line) return false;
            ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(*line));
            return true;
        }
        if (line) {
            // The key keeps its spelling and place.
            ini.lines[*line] = entryOf(ini.lines[*line])->key + L"=" + string;
            return true;
        }
        if (!s) s = appendSection(ini, appName);
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(insertionPoint(ini, *s)),
                         std::wstring(keyName) + L"=" + string);
        return true;
    });
}

BOOL WritePrivateProfileSectionW(LPCWSTR appName, LPCWSTR string, LPCWSTR fileName) {
    if (!appName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::wstring> entries;
    for (LPCWSTR p = string; p && *p; p += std::wcslen(p) + 1) entries.emplace_back(p);
    return modifyIni(fileName, [&](IniText& ini) {
        auto s = findSection(ini, appName);
        if (!string) {
            if (!s) return false;
            ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                            ini.lines.begin() + static_cast<std::ptrdiff_t>(s->end));
            return true;
        }
        if (!s) s = appendSection(ini, appName);
        // Blank lines that separate it from the next section stay.
        std::size_t bodyEnd = insertionPoint(ini, *s);
        auto first = ini.lines.begin() + static_cast<std::ptrdiff_t>(s->header + 1);
        ini.lines.erase(first, ini.lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(s->header + 1), entries.begin(),
                         entries.end());
        return true;
    });
}
