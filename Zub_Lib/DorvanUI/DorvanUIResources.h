// DorvanUI's language libraries (DorvanUIEnu.Dll and its siblings), its own resource switch and
// its texts by number.
#pragma once

#include "wintypes.h"

namespace dorvanui {

// The scoped switch of the MFC resource handle to DorvanUI's language library (switch flag set:
// the library of the user's PLVXLANG is loaded again first) or to DorvanUI itself (flag 0). The
// destructor restores the handle only when this scope changed it, so scopes nest.
class CResourceManager {
public:
    explicit CResourceManager(int switchToLanguage = 1);
    virtual ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

private:
    HINSTANCE m_hPrevious = nullptr;
    bool m_switched = false;
};

}  // namespace dorvanui

// The five libraries of DorvanUI's languages, handed to the resource switch with the module
// instance and the name "DorvanUI" (at process attach).
void BuildLanguageTable(HINSTANCE instance);
// Frees the loaded language library and the table (at process detach).
void ReleaseLanguageTable();
// Loads DorvanUI's library for the Windows language id (its primary language); an id without a
// table entry, or a missing file, leaves the library loaded before in place. 1 when loaded.
int LoadOwnLanguageLibrary(unsigned languageId);
// The language library loaded now; null when none.
HINSTANCE OwnLanguageLibrary();

// The current language number (0 German, 1 English, 2 Russian, 3 Czech, 4 French; PLVXLANG).
int CurrentLanguageNumber();
void SetCurrentLanguageNumber(int number);

// The message numbers that are string ids unchanged: the configuration key definitions.
inline constexpr unsigned kFirstConfigDefinition = 1425;
inline constexpr unsigned kLastConfigDefinition = 1643;
// The string id of every other message number is the number plus this offset.
inline constexpr unsigned kMessageOffset = 16960;
