// Language resource libraries of Dorvan18 and the scoped switch of the MFC resource handle.
//
// The product language (the environment value PLVXLANG: 0 German, 1 English, 2 Russian, 3 Czech,
// 4 French) chooses a record of the module's language table; its library is loaded and, for the
// life of a CResourceManager, made the current resource module. A registry override may name
// another library; it is applied once per change of its language folder.
//
// Libraries are loaded only from the module folders (ZubModuleFolders.h): a table or registry
// name with a folder elsewhere, a UNC path or a library in the current folder is not loaded.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "collArray.h"
#include "wintypes.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// One language of a module: Windows primary language id and the library's file name.
class DORVAN18_EXPORT CResLangRecord : public CObject {
public:
    CResLangRecord() = default;
    CResLangRecord(WORD languageId, const CString& fileName);
    ~CResLangRecord() override;

    WORD m_wLangId = 0;
    CString m_cStrFileName;
};

// The language table: owns its records and deletes them when destroyed.
class DORVAN18_EXPORT CResLangArray : public CPtrArray {
public:
    CResLangArray() = default;
    ~CResLangArray() override;
    CResLangArray(const CResLangArray&) = delete;
    CResLangArray& operator=(const CResLangArray&) = delete;

    void AddRecord(WORD languageId, const CString& fileName);  // takes a new record
    CResLangRecord* GetRecord(INT_PTR index) const;
    void DeleteAll();
};

// Switches the resource handle for its lifetime. With the switch flag it loads the library of
// the product language first and switches to it (to the module itself when none is loaded);
// without it, it switches to the module itself. The destructor restores the handle only when
// this instance changed it, so scopes nest.
class DORVAN18_EXPORT CResourceManager {
public:
    explicit CResourceManager(int switchToLanguage = 1);
    virtual ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

private:
    HINSTANCE m_hPrevious = nullptr;
    bool m_switched = false;
};

// The library named by the registry override for module `moduleName`, with its language folder
// in `languageFolder`; an empty text when none. The text stays valid until the next call.
DORVAN18_EXPORT const wchar_t* GetResDllFromRegistry(const wchar_t* moduleName, CString& languageFolder);

// Primary language id of a product language index: 9 for 1, 25 for 2, 5 for 3, 12 for 4, else 7.
DORVAN18_EXPORT unsigned GetLangLCID(int productLanguage);

// The module-wide resource state, driven by the module's entries.
// Remembers the module's instance and name (an empty or null name is ignored).
DORVAN18_EXPORT void ZubResSetModule(HINSTANCE instance, const wchar_t* moduleName);
// Keeps a copy of every record of the table.
DORVAN18_EXPORT void ZubResSetLanguageTable(const CResLangArray& table);
// Frees the loaded language library and the table copy (when the module is unmapped).
DORVAN18_EXPORT void ZubResRelease();
// Loads the library for a Windows language id (its low ten bits are the primary language);
// 1 when a library of the table or the override was loaded, 0 when none fits or it cannot be
// loaded (the library loaded before then stays).
DORVAN18_EXPORT int ZubResLoadForLanguage(unsigned languageId);
// The language library now loaded; null when none.
DORVAN18_EXPORT HINSTANCE ZubResLoadedLibrary();
