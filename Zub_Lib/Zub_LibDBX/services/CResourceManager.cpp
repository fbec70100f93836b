/*
 * Connects the language table and resource handle scopes to one module-wide ResourceSwitch that
 * the functions here reach through state(). The module's name and a copy of its table go in first,
 * a load then picks a library from them, and each CResourceManager borrows the outcome for one
 * scope. ZubResRelease ends the cycle.
 */
#include "CResourceManager.h"

#include <string>
#include <utility>
#include <vector>

#include "detail/ZubResourceSwitch.h"

namespace {

// The resource state of this module, from mapping to unmapping.
zub::detail::ResourceSwitch& state() {
    // Built on the first call, so static initialisers elsewhere may use it regardless of their
    // order.
    static zub::detail::ResourceSwitch s;
    return s;
}

}  // namespace

CResLangRecord::CResLangRecord(WORD languageId, const CString& fileName)
    : m_wLangId(languageId), m_cStrFileName(fileName) {}
CResLangRecord::~CResLangRecord() = default;

CResLangArray::~CResLangArray() { DeleteAll(); }

void CResLangArray::AddRecord(WORD languageId, const CString& fileName) {
    // The array stores bare pointers, so ownership starts here and ends in DeleteAll.
    Add(new CResLangRecord(languageId, fileName));
}

CResLangRecord* CResLangArray::GetRecord(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return static_cast<CResLangRecord*>(GetAt(index));
}

void CResLangArray::DeleteAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete static_cast<CResLangRecord*>(GetAt(i));
    // Drops the pointers just deleted; otherwise the destructor's DeleteAll would delete them a
    // second time.
    RemoveAll();
}

CResourceManager::CResourceManager(int switchToLanguage) {
    // beginScope reports through m_switched whether the destructor has a handle to restore.
    m_hPrevious = state().beginScope(switchToLanguage, m_switched);
}

CResourceManager::~CResourceManager() {
    if (m_switched) AfxSetResourceHandle(m_hPrevious);
}

const wchar_t* GetResDllFromRegistry(const wchar_t* moduleName, CString& languageFolder) {
    static std::wstring result;
    result = zub::detail::registeredLanguageLibrary(moduleName, languageFolder);
    return result.c_str();
}

unsigned GetLangLCID(int productLanguage) {
    switch (productLanguage) {
        case 1: return 9;
        case 2: return 25;
        case 3: return 5;
        case 4: return 12;
        default: return 7;
    }
}

void ZubResSetModule(HINSTANCE instance, const wchar_t* moduleName) { state().setModule(instance, moduleName); }

void ZubResSetLanguageTable(const CResLangArray& table) {
    std::vector<std::pair<WORD, std::wstring>> copy;
    for (INT_PTR i = 0; i < table.GetSize(); ++i)
        if (const CResLangRecord* record = table.GetRecord(i))
            copy.emplace_back(record->m_wLangId, static_cast<LPCWSTR>(record->m_cStrFileName));
    // The copied texts let the caller destroy its table afterwards.
    state().setLanguageTable(std::move(copy));
}

void ZubResRelease() { state().release(); }

int ZubResLoadForLanguage(unsigned languageId) { return state().loadForLanguage(languageId); }

HINSTANCE ZubResLoadedLibrary() { return state().loadedLibrary(); }
