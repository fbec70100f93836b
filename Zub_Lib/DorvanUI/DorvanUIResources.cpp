// DorvanUI's language table, its copy of the resource switch, the texts by number and the small
// exports that Dorvan18 looks up by name.
#include "DorvanUIResources.h"

#include <array>
#include <cwchar>
#include <utility>
#include <vector>

#include "AcApDocManager.h"
#include "CString.h"
#include "DorvanUI.h"
#include "PDB_Error.h"
#include "detail/ZubResourceSwitch.h"
#include "afxres_chain.h"
#include "rxmfcapi.h"
#include "winresource.h"

namespace {

constexpr wchar_t kModuleName[] = L"DorvanUI";

struct LanguageLibrary {
    WORD languageId;
    const wchar_t* fileName;
};
// Keyed by Windows primary language id, not by the PLVXLANG number: German is 7 here but 0 there.
constexpr std::array<LanguageLibrary, 5> kLanguageLibraries{{
    {9, L"DorvanUIEnu.Dll"},
    {7, L"DorvanUIDeu.Dll"},
    {25, L"DorvanUIRus.Dll"},
    {5, L"DorvanUICsy.Dll"},
    {12, L"DorvanUIFra.Dll"},
}};

// Built on first use, so the attach code can call it regardless of the order in which globals are
// initialised.
zub::detail::ResourceSwitch& resourceSwitch() {
    static zub::detail::ResourceSwitch s;
    return s;
}

int g_languageNumber = 0;

// The three buffers of ZUB_GetMessage and the one handed out last (-1 before the first call).
constexpr std::size_t kMessageBufferSize = 4096;
// The buffers are used in turn, so a returned text lasts through two more calls; the fourth call
// overwrites the first text. Copy what must live longer.
wchar_t g_messages[3][kMessageBufferSize];
int g_messageIndex = -1;

}  // namespace

namespace dorvanui {

CResourceManager::CResourceManager(int switchToLanguage) {
    m_hPrevious = resourceSwitch().beginScope(switchToLanguage, m_switched);
}

// The saved handle counts only with the flag set; otherwise an enclosing scope's handle stays in
// force.
CResourceManager::~CResourceManager() {
    if (m_switched) AfxSetResourceHandle(m_hPrevious);
}

}  // namespace dorvanui

// The file names are copied into owning strings, and the finished table is moved into the switch.
void BuildLanguageTable(HINSTANCE instance) {
    resourceSwitch().setModule(instance, kModuleName);
    std::vector<std::pair<WORD, std::wstring>> table;
    for (const auto& library : kLanguageLibraries) table.emplace_back(library.languageId, library.fileName);
    resourceSwitch().setLanguageTable(std::move(table));
}

void ReleaseLanguageTable() { resourceSwitch().release(); }

int LoadOwnLanguageLibrary(unsigned languageId) { return resourceSwitch().loadForLanguage(languageId); }

HINSTANCE OwnLanguageLibrary() { return resourceSwitch().loadedLibrary(); }

int CurrentLanguageNumber() { return g_languageNumber; }

void SetCurrentLanguageNumber(int number) { g_languageNumber = number; }

// Never returns null: a text that cannot be found is reported to the error log and comes back
// empty.
LPCWSTR ZUB_GetMessage(UINT number) {
    dorvanui::CResourceManager scope(1);
    // Both ends of the range are included: 1425 and 1643 stay as they are, while 1424 becomes
    // 18384 and 1644 becomes 18604.
    const UINT id = number >= kFirstConfigDefinition && number <= kLastConfigDefinition ? number : number + kMessageOffset;
    // Runs -1, 0, 1, 2 and then back to 0.
    g_messageIndex = g_messageIndex >= 2 ? 0 : g_messageIndex + 1;
    wchar_t* buffer = g_messages[g_messageIndex];
    buffer[0] = L'\0';
    // The current resource module first, then the extension modules' chain.
    if (AfxLoadString(id, buffer, static_cast<UINT>(kMessageBufferSize)) > 0) return buffer;
    buffer[0] = L'\0';
    CString report;
    report.Format(L"Error LoadString for Index %d", static_cast<int>(id));
    ZubInternalErrorText(0, L"Zub_Lib", 1686, report);
    // In tool-set mode one more direct try is made in the current resource module alone, without
    // the extension chain; the report has been written by then.
    if (IsBDP()) LoadStringW(AfxGetResourceHandle(), id, buffer, static_cast<int>(kMessageBufferSize));
    return buffer;
}

void GetConfigDefinitionRange(int& first, int& last) {
    first = static_cast<int>(kFirstConfigDefinition);
    last = static_cast<int>(kLastConfigDefinition);
}

int ArchExport_GetPlavexLang() { return g_languageNumber; }

AcApDocManager* ArchExport_ArchGetAcadDocManager() { return acDocManagerPtr(); }

HINSTANCE ArchExport_ArchGetAcadResourceInstance() { return acedGetAcadResourceInstance(); }
