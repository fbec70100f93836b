// The library's entry and start-up, and its exports by ordinal.
#include "afxdll.h"
#include "libloaderapi.h"
#include "ZubExcelDetect.h"
#include "ZubExcelResources.h"
#include "ZubMetaFile.h"

namespace {

HINSTANCE g_hInstance = nullptr;
AFX_EXTENSION_MODULE g_extensionModule = {};
int g_bAcadApp = 1;

}  // namespace

extern "C" ZUBEXCEL18_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_hInstance = instance;
        if (!AfxInitExtensionModule(g_extensionModule, instance)) return FALSE;
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_extensionModule);
    }
    return TRUE;
}

extern "C" ZUBEXCEL18_EXPORT void InitZubExcel() {
    zubexcel::setResourceModule(g_hInstance);
    // Joins the client's resource chain once (owned by the extension module from now on); a
    // second start-up must not add the library twice.
    bool chained = false;
    for (CDynLinkLibrary* library : afx::resourceChain()) chained |= library->m_hModule == g_hInstance;
    if (!chained) new CDynLinkLibrary(g_extensionModule);
    CString path;
    if (!IsOfficeXP(path) && !IsOffice2000(path) && !IsOffice97(path)) ZubCMetaFile::m_bOffice95Alone = 1;
}

extern "C" ZUBEXCEL18_EXPORT int SetNoAcadApp(int noAcadApp) {
    g_bAcadApp = noAcadApp == 0 ? 1 : 0;
    return g_bAcadApp;
}

ARCH_EXPORT_ORDINALS({101, "InitZubExcel"}, {102, "IsOffice97"}, {103, "IsOffice95"}, {104, "SetNoAcadApp"},
                     {105, "IsOffice2000"}, {106, "IsOfficeXP"});
