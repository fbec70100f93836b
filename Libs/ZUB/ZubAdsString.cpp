/*
 * Copies, compares, joins and changes the case of wide texts, mostly as thin null-tolerant
 * wrappers over the C library, with heap copies made by StringSave.
 */
#include "ZubAdsString.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include "PDB_Error.h"
#include "ZubDxfCreate.h"
#include "wincrt.h"
#include "detail/ZubCheck.h"

ACHAR* strsave(const ACHAR* text) {
    if (text == nullptr) return nullptr;
    return StringSave(text);
}

ACHAR* strupper(ACHAR* text) {
    if (text == nullptr) return nullptr;
    return _wcsupr(text);
}

int compare_string(const ACHAR* const* table, const ACHAR* text, int n) {
    if (table == nullptr || text == nullptr) return -1;
    for (int i = 0; i < n; ++i)
        if (table[i] != nullptr && std::wcscmp(table[i], text) == 0) return i;
    return -1;
}

const ACHAR* EntfernePfad(const ACHAR* path) {
    if (path == nullptr) return nullptr;
    const ACHAR* slash = std::wcsrchr(path, L'\\');
    return slash != nullptr ? slash + 1 : path;
}

ACHAR* EntfernePfad(ACHAR* path) {
    // The cast to const picks the other overload; without it this function would call itself.
    return const_cast<ACHAR*>(EntfernePfad(static_cast<const ACHAR*>(path)));
}

ACHAR* zub_strsave(const ACHAR* text) { return strsave(text); }

int zub_strcpy_upper(ACHAR* dest, const ACHAR* source, int size) {
    // The length must stay below size to leave room for the terminator: size 4 takes "abc" but not
    // "abcd". On failure dest is left untouched.
    const bool fits = dest != nullptr && source != nullptr && size > 0 &&
                      std::wcslen(source) < static_cast<std::size_t>(size);
    ZUB_CHECK(fits);
    if (!fits) return -1;
    std::wcscpy(dest, source);
    _wcsupr(dest);
    return 1;
}

ACHAR* strlower(ACHAR* text) {
    if (text == nullptr) return nullptr;
    return _wcslwr(text);
}

ACHAR* zub_strjoin(const ACHAR* const* table, const int* indices) {
    if (table == nullptr || indices == nullptr || indices[0] == -1) return nullptr;
    std::wstring joined;
    for (const int* index = indices; *index != -1; ++index) {
        // The blank is added even when the entry is null, so "A", null, "B" gives two blanks
        // between A and B. The indices are not checked against the table's length.
        if (index != indices) joined += L' ';
        if (table[*index] != nullptr) joined += table[*index];
    }
    return StringSave(joined.c_str());
}
