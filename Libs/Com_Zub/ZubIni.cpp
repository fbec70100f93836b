// The INI-file wrappers of ZubEnv.h and the umlaut conversions.
#include "ZubEnv.h"

#include "PDB_Error.h"

namespace {

// (DOS code page 437/850, Windows code page 1252) of Ä, Ö, Ü, ä, ö, ü, ß.
struct UmlautPair {
    wchar_t dos;
    wchar_t win;
};
// No code stands on both sides of the table, so converting a text twice in the same direction
// changes nothing more.
constexpr UmlautPair kUmlauts[] = {{142, 196}, {153, 214}, {154, 220}, {132, 228},
                                   {148, 246}, {129, 252}, {225, 223}};

void dosToWin(LPWSTR text) {
    for (; text && *text; ++text)
        for (const auto& p : kUmlauts)
            if (*text == p.dos) {
                *text = p.win;
                // Leaves the table loop only: each character is replaced at most once, then the
                // outer loop moves on.
                break;
            }
}

void winToDos(LPWSTR text) {
    for (; text && *text; ++text)
        for (const auto& p : kUmlauts)
            if (*text == p.win) {
                *text = p.dos;
                break;
            }
}

}  // namespace

// The wrappers keep no state between calls, so there is nothing to open or close and both calls
// just report success.
int ZUB_InitIni() { return 1; }

int ZUB_CloseIni() { return 1; }

int ZUB_IsIniActiv() { return 0; }

DWORD ZUB_GetPrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                                  DWORD size, LPCWSTR fileName) {
    if (!fileName) {
        ZubInternalError(0, L"INIFILEC", 269);
        return 0;
    }
    const DWORD count = GetPrivateProfileStringW(section, key, defaultValue, buffer, size, fileName);
    // One character replaces one character, so the count stays right. The default value passes
    // through the same buffer and is converted too: a 132 in it becomes 228.
    if (count > 0) ZUB_ChangePlatformSymbols(buffer);
    return count;
}

int ZUB_GetPrivateProfileSection(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    if (!fileName) {
        ZubInternalError(0, L"INIFILEC", 348);
        return 0;
    }
    // An empty section gives 0 just as a missing one does.
    if (GetPrivateProfileSectionW(section, buffer, size, fileName) == 0) return 0;
    ZUB_ChangePlatformSymbols(buffer);  // up to the first terminating zero
    return 1;
}

BOOL ZUB_WritePrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR fileName) {
    if (!fileName) {
        ZubInternalError(0, L"INIFILEC", 405);
        return 0;
    }
    // The text is written as given, without umlaut conversion. As in the Windows function, a null
    // text deletes the key and a null key deletes the whole section.
    return WritePrivateProfileStringW(section, key, text, fileName);
}

BOOL ZUB_WritePrivateProfileSection(LPCWSTR section, LPCWSTR lines, LPCWSTR fileName) {
    if (!fileName) {
        ZubInternalError(0, L"INIFILEC", 472);
        return 0;
    }
    return WritePrivateProfileSectionW(section, lines, fileName);
}

void ZUB_ChangePlatformSymbols(LPWSTR text) {
    if (ZUB_IsAcadWinPlatform() != 0)
        dosToWin(text);
    else
        winToDos(text);
}

void UmlauteWinToDos(LPWSTR text, int force) {
    // The platform value is never 0 here, so this converts only when forced, while UmlauteDosToWin
    // always converts.
    if (ZUB_IsAcadWinPlatform() == 0 || force != 0) winToDos(text);
}

void UmlauteDosToWin(LPWSTR text, int force) {
    if (ZUB_IsAcadWinPlatform() != 0 || force != 0) dosToWin(text);
}

int ZUB_IsAcadWinPlatform() {
    // The platform offers no operating-system version query; the host platform it stands in for
    // is of the NT family.
    constexpr int kPlatformNt = 2;
    // Callers in this file test only for 0; returning 0 would reverse the direction of
    // ZUB_ChangePlatformSymbols.
    return kPlatformNt;
}
