// Which applications the host has loaded, whether the full product is installed, and the
// presence flags that other modules set and read.
#include "DorvanUI.h"

#include "DorvanUIApp.h"
#include "DorvanUISiblings.h"
#include "ZubEditionFlags.h"
#include "ZubReg.h"
#include "acedads.h"
#include "fileapi.h"

namespace {

constexpr const wchar_t* kToolSetProduct = L"BDP Holdrak BD";

int g_strassenbau = 0;
int g_zubSpaces = 0;
int g_bdp = 0;
const int g_holdrakADTTools = 1;

// Walks the host's list of loaded applications for the name (without regard to case): 1 at the
// first match, with the entry's own spelling in `spelling` when asked for; else 0.
int FindLoadedApplication(const CString& name, CString* spelling) {
    resbuf* apps = acedArxLoaded();
    int found = 0;
    for (const resbuf* rb = apps; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != RTSTR || rb->resval.rstring == nullptr) continue;
        if (name.CompareNoCase(rb->resval.rstring) != 0) continue;
        if (spelling != nullptr) *spelling = rb->resval.rstring;
        found = 1;
        break;
    }
    if (apps != nullptr) acutRelRb(apps);
    return found;
}

bool FileInFolder(const wchar_t* folder, const wchar_t* fileName) {
    CString path;
    path.Format(L"%s\\%s", folder, fileName);
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

int ArchExport_getcStrLoadedModule(CString& moduleName) { return FindLoadedApplication(moduleName, &moduleName); }

int IsApplicationLoaded(const CString& fileName) { return FindLoadedApplication(fileName, nullptr); }

int IsFullProductInstalled() {
    const wchar_t* folder = GetModuleFolder();
    if (folder == nullptr || *folder == L'\0') return 0;
    return FileInFolder(folder, kMainModule.fileName) && FileInFolder(folder, kToolsModule.fileName) ? 1 : 0;
}

int IsStrassenbau() { return g_strassenbau; }

int SetStrassenbau(int value) { return g_strassenbau = value; }

int SetZubSpaces(int value) { return g_zubSpaces = value; }

int IsBDP() { return g_bdp; }

void SetBDP(int value) {
    g_bdp = value;
    if (value == 0) return;
    SetPlavexOtherProduct(kToolSetProduct);
    SetIsBDPinDBX();
}

int IsHoldrakADTTools() { return g_holdrakADTTools; }

int GetArchVersion(CString& version) {
    const wchar_t* key = GetPlavexCurrentVersion();
    version = key != nullptr ? key : L"";
    return 1;
}
