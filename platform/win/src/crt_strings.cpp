// String functions of the original runtime: case-insensitive comparison, case mapping, path
// splitting and the bounded ("secure") copies.
#include "wincrt.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>

#include "win/text.h"

namespace {

wchar_t lower(wchar_t c) { return win::lowerChar(c); }

// Narrow texts fold the ASCII letters only; other bytes compare as they are.
int lowerByte(char c) {
    // Going through unsigned char keeps bytes from 0x80 up positive, so they sort after ASCII:
    // 0xE9 compares as 233, not as -23.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}

// The limit counts the terminator and must be at least 1, as limit - 1 would wrap at 0. A longer
// part is cut without any report: with a limit of 3, five characters leave two and the zero. A
// null output means that the caller doesn't want this part.
void copyCut(wchar_t* out, const wchar_t* from, std::size_t length, std::size_t limit) {
    if (!out) return;
    std::size_t n = std::min(length, limit - 1);
    std::wmemcpy(out, from, n);
    out[n] = 0;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    if (!a || !b) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    // The largest count leaves the shared terminator as the end of the loop, so both functions
    // order texts alike.
    return _wcsnicmp(a, b, static_cast<std::size_t>(-1));
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count) {
    if (!a || !b) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Both sides are compared in lower case, which decides the order against the characters
        // between 'Z' and 'a': '_' (0x5F) sorts before 'A', since that is compared as 'a' (0x61).
        wchar_t x = lower(a[i]), y = lower(b[i]);
        if (x != y) return x < y ? -1 : 1;
        // Here x equals y, so one zero means that both texts end; reading on would pass their
        // terminators.
        if (x == 0) break;
    }
    return 0;
}

int _stricmp(const char* a, const char* b) {
    if (!a || !b) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    return _strnicmp(a, b, static_cast<std::size_t>(-1));
}

int _strnicmp(const char* a, const char* b, std::size_t count) {
    if (!a || !b) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    for (std::size_t i = 0; i < count; ++i) {
        int x = lowerByte(a[i]), y = lowerByte(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) break;
    }
    return 0;
}

wchar_t* _wcsupr(wchar_t* text) {
    if (text)
        for (wchar_t* p = text; *p; ++p) *p = win::upperChar(*p);
    return text;
}

wchar_t* _wcslwr(wchar_t* text) {
    if (text)
        for (wchar_t* p = text; *p; ++p) *p = win::lowerChar(*p);
    return text;
}

wchar_t* _wcsrev(wchar_t* text) {
    if (text) std::reverse(text, text + std::wcslen(text));
    return text;
}

errno_t _wcsupr_s(wchar_t* text, std::size_t size) {
    // A length equal to the size means no terminator within the buffer. The text is then left as
    // it was, because the mapping below runs up to a zero.
    if (!text || size == 0 || wcsnlen(text, size) == size) return EINVAL;
    _wcsupr(text);
    return 0;
}

errno_t _wcslwr_s(wchar_t* text, std::size_t size) {
    if (!text || size == 0 || wcsnlen(text, size) == size) return EINVAL;
    _wcslwr(text);
    return 0;
}

wchar_t* _wcsdup(const wchar_t* text) { return text ? wcsdup(text) : nullptr; }

// Cuts the path into four parts that, joined again, give the same text unless a part was cut to
// its limit. "C:\a.b\plan.dwg" gives "C:", "\a.b\", "plan" and ".dwg". A null path fills the
// wanted parts with empty texts.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) {
    if (!path) path = L"";
    const wchar_t* p = path;
    if (p[0] && p[1] == L':') {
        copyCut(drive, p, 2, _MAX_DRIVE);
        p += 2;
    } else {
        copyCut(drive, p, 0, _MAX_DRIVE);
    }
    // The folder ends at the last separator; the extension starts at the last dot after it.
    const wchar_t* name = p;
    const wchar_t* dot = nullptr;
    for (const wchar_t* q = p; *q; ++q) {
        if (isSeparator(*q)) {
            name = q + 1;
            // A dot in a folder name is no extension: "a.b\plan" has the name "plan" and an empty
            // extension.
            dot = nullptr;
        } else if (*q == L'.') {
            dot = q;
        }
    }
    copyCut(dir, p, static_cast<std::size_t>(name - p), _MAX_DIR);
    const wchar_t* nameEnd = dot ? dot : name + std::wcslen(name);
    copyCut(fname, name, static_cast<std::size_t>(nameEnd - name), _MAX_FNAME);
    copyCut(ext, nameEnd, std::wcslen(nameEnd), _MAX_EXT);
}

namespace {

// Takes the first letter of the drive and adds the colon, the closing separator of the folder and
// the dot where they are lacking: "C", "\plans", "a", "dwg" give "C:\plans\a.dwg". No separator is
// put between drive and folder, so "plans" would give "C:plans\a.dwg".
std::wstring joinPath(const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext) {
    std::wstring out;
    if (drive && *drive) {
        out += drive[0];
        out += L':';
    }
    if (dir && *dir) {
        out += dir;
        if (!isSeparator(out.back())) out += L'\\';
    }
    if (fname) out += fname;
    if (ext && *ext) {
        if (*ext != L'.') out += L'.';
        out += ext;
    }
    return out;
}

}  // namespace

// No size is known here, so the caller's buffer must hold the joined path and its zero.
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext) {
    if (!path) return;
    std::wstring joined = joinPath(drive, dir, fname, ext);
    std::wmemcpy(path, joined.c_str(), joined.size() + 1);
}

errno_t _wmakepath_s(wchar_t* path, std::size_t size, const wchar_t* drive, const wchar_t* dir,
                     const wchar_t* fname, const wchar_t* ext) {
    if (!path || size == 0) return EINVAL;
    std::wstring joined = joinPath(drive, dir, fname, ext);
    if (joined.size() >= size) {
        path[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(path, joined.c_str(), joined.size() + 1);
    return 0;
}

errno_t wcscpy_s(wchar_t* dest, std::size_t size, const wchar_t* src) {
    if (!dest || size == 0) return EINVAL;
    if (!src) {
        dest[0] = 0;
        return EINVAL;
    }
    std::size_t n = std::wcslen(src);
    if (n >= size) {
        dest[0] = 0;
        return ERANGE;
    }
    // The count includes the terminator, and memmove allows the source to overlap the destination.
    std::wmemmove(dest, src, n + 1);
    return 0;
}

// Without _TRUNCATE a text that doesn't fit empties the destination. For a size of 4 and "house",
// a count of 3 gives "hou", a count of 4 gives ERANGE, and _TRUNCATE gives "hou" with STRUNCATE.
errno_t wcsncpy_s(wchar_t* dest, std::size_t size, const wchar_t* src, std::size_t count) {
    if (!dest || size == 0) return EINVAL;
    if (!src) {
        dest[0] = 0;
        return count == 0 ? 0 : EINVAL;
    }
    if (count == _TRUNCATE) {
        std::size_t n = wcsnlen(src, size);
        if (n < size) {
            std::wmemmove(dest, src, n);
            dest[n] = 0;
            return 0;
        }
        std::wmemmove(dest, src, size - 1);
        dest[size - 1] = 0;
        return STRUNCATE;
    }
    std::size_t n = wcsnlen(src, count);
    if (n >= size) {
        dest[0] = 0;
        return ERANGE;
    }
    std::wmemmove(dest, src, n);
    dest[n] = 0;
    return 0;
}

errno_t wcscat_s(wchar_t* dest, std::size_t size, const wchar_t* src) {
    // One less than the largest value, because the largest is _TRUNCATE and would cut a long text
    // instead of failing with ERANGE.
    return wcsncat_s(dest, size, src, static_cast<std::size_t>(-1) - 1);
}

errno_t wcsncat_s(wchar_t* dest, std::size_t size, const wchar_t* src, std::size_t count) {
    if (!dest || size == 0) return EINVAL;
    std::size_t used = wcsnlen(dest, size);
    if (used == size || !src) {
        dest[0] = 0;
        return EINVAL;
    }
    std::size_t room = size - used;  // includes the terminator
    if (count == _TRUNCATE) {
        std::size_t n = wcsnlen(src, room);
        if (n < room) {
            std::wmemmove(dest + used, src, n);
            dest[used + n] = 0;
            return 0;
        }
        // Fills the buffer up to its last place: with a size of 8 and 5 used, room is 3, two
        // characters go to 5 and 6, and the zero to 7.
        std::wmemmove(dest + used, src, room - 1);
        dest[size - 1] = 0;
        return STRUNCATE;
    }
    std::size_t n = wcsnlen(src, count);
    if (n >= room) {
        dest[0] = 0;
        return ERANGE;
    }
    std::wmemmove(dest + used, src, n);
    dest[used + n] = 0;
    return 0;
}
