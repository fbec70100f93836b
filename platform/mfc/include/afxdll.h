// MFC extension modules and their place in the application's resource chain.
//
// A module that shares the application's MFC state (an extension module) sets itself up in its
// DllMain:
//
//   static AFX_EXTENSION_MODULE extensionModule = {};
//   ... DLL_PROCESS_ATTACH:
//       if (!AfxInitExtensionModule(extensionModule, instance)) return FALSE;
//       new CDynLinkLibrary(extensionModule);     // joins the resource chain
//   ... DLL_PROCESS_DETACH:
//       AfxTermExtensionModule(extensionModule);  // deletes the module's CDynLinkLibrary
//
// The chain (afxres_chain.h) holds one CDynLinkLibrary per joined module, in the order they were
// created; resources are looked for in the current resource module first, then along the chain.
// Modules that have been unloaded are passed over.
#pragma once

#include <vector>

#include "afxres_chain.h"
#include "wintypes.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;    // the module's instance
    HMODULE hResource;  // where its resources are: the module itself
};

// Records the module in `state` the first time; later calls leave the record alone and also
// return TRUE. A null module fails (FALSE). Nothing here can fail otherwise.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);

// Deletes every CDynLinkLibrary of the module (so it leaves the chain) and clears the record, so
// that a module mapped again initialises afresh. `bAll` is accepted for the platform's signature.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One module's entry in the resource chain: joins the chain when constructed, leaves it when
// destroyed. Created with new by the module's DllMain and deleted by AfxTermExtensionModule.
// (On the platform this class derives from CCmdTarget; nothing here needs that yet.)
class CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    virtual ~CDynLinkLibrary();

    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};

// The module that holds resource `lpszName` of type `lpszType` (RT_DIALOG, RT_MENU): the current
// resource module when it has it, else the first module of the chain that has it, else the
// current resource module (whose lookup then fails as usual).
HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);

// Start-up call of modules that host ActiveX controls; nothing to prepare headless.
void AfxEnableControlContainer();
// Start-up call of modules whose dialogs hold rich-edit controls: TRUE, nothing to load headless.
BOOL AfxInitRichEdit();

namespace afx {

// The chain's entries in search order (after the current resource module), for tests.
std::vector<CDynLinkLibrary*> resourceChain();

}  // namespace afx
