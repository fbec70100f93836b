#include "ZubLibDBX.h"

#include <string>

#include "ArchCBasisNOD.h"
#include "ArchCDrawingPrefs.h"
#include "ArchCPreferences.h"
#include "ArchCService.h"
#include "ArchOpenBlocksPersReactor.h"
#include "ZubBindUI.h"
#include "CResourceManager.h"
#include "afxdll.h"
#include "afxres_chain.h"
#include "PDB_Error.h"
#include "ZubEnv.h"
#include "ZubLayerRecords.h"
#include "ZubReg.h"
#include "ZubTestLayer.h"
#include "rxclass.h"
#include "rxdlinker.h"
#include "libloaderapi.h"
#include "winresource.h"

namespace {

constexpr wchar_t kModuleName[] = L"Dorvan16";
constexpr unsigned kEnglishLanguageId = 1033;

AFX_EXTENSION_MODULE g_extensionModule = {};
HINSTANCE g_instance = nullptr;

// The language libraries of Dorvan18 by Windows primary language id. French has none.
void fillLanguageTable(CResLangArray& table) {
    table.AddRecord(9, L"DorvanDbx17Enu.Dll");
    table.AddRecord(7, L"DorvanDbx17Deu.Dll");
    table.AddRecord(25, L"DorvanDbx17Rus.Dll");
    table.AddRecord(5, L"DorvanDbx17Csy.Dll");
}

// Where the error log and the boxes find their settings: the product's temporary directory, the
// product variable PLVXECHO (a 16-bit integer; no echo without the product-variables service) and
// the name of the other product.
void tellErrorLogItsSettings() {
    PDB_SettingsSources sources;
    sources.logDirectory = [] {
        const wchar_t* temp = temp_findfile();
        return std::wstring(temp != nullptr ? temp : L"");
    };
    sources.echo = [] {
        resbuf echo{};
        echo.restype = RTSHORT;
        return GetPlavexVarRb(L"PLVXECHO", &echo) != 0 && echo.resval.rint != 0;
    };
    sources.productName = [] { return static_cast<const wchar_t*>(GetPlavexOtherProduct()); };
    PDB_SetSettingsSources(sources);
}

void initApplication(void* appId) {
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
    AfxEnableControlContainer();
    PDB_TraceInit(kModuleName, L"Aug 23 2011", L"16.0");
    ZubResLoadForLanguage(kEnglishLanguageId);
    ArchCBasisNOD::rxInit();
    ArchCPreferences::rxInit();
    ArchCDrawingPrefs::rxInit();
    ArchOpenBlocksPersReactor::rxInit();
    acrxBuildClassHierarchy();
}

}  // namespace

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Once only: a second attach must not put the module into the resource chain twice.
        if (!g_extensionModule.bInitialized && AfxInitExtensionModule(g_extensionModule, instance))
            new CDynLinkLibrary(g_extensionModule);
        g_instance = instance;
        tellErrorLogItsSettings();
        SetFullProductQuery(&IsPlavexProduct);
        SetLayerMaker(&test_layer);
        ZubResSetModule(instance, kModuleName);
        CResLangArray table;
        fillLanguageTable(table);
        ZubResSetLanguageTable(table);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (g_extensionModule.bInitialized) AfxTermExtensionModule(g_extensionModule);
        ZubResRelease();
    }
    return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    // The host gets "OK" for every message; unload leaves the classes registered.
    if (message == AcRx::kInitAppMsg) initApplication(appId);
    return AcRx::kRetOK;
}
