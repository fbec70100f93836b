// The module entries of KavrinCommon18 and the helpers it offers beyond the designation lists.
#include "KavrinCommon18.h"

#include <cwchar>

#include "AcDbProxyObject.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "KavrinResourceSwitch.h"
#include "KavrinSpacesModule.h"
#include "afxdll.h"
#include "afxres_chain.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdlinker.h"
#include "winresource.h"

namespace {

constexpr int kStringBufferSize = 2048;

AFX_EXTENSION_MODULE g_extensionModule = {};
HINSTANCE g_resource = nullptr;

// Unlocking lets the host unload the module later, and the MDI registration tells it that the
// module copes with several open documents. The classes are registered before the spaces modules
// are bound.
void initApplication(void* appId) {
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
    ArchCBodenbelag::rxInit();
    ArchCRaumbezeichnung::rxInit();
    ArchCHierarchiebezeichnung::rxInit();
    kavrin::bindSpacesModules();
}

// Removes a class; the cache is emptied so that nothing reaches the deleted class object.
template <class T>
void removeClass() {
    if (AcRxClass* cls = T::desc()) deleteAcRxClass(cls);
    T::gpDesc = nullptr;
}

}  // namespace

namespace kavrin {

HINSTANCE moduleInstance() { return g_resource; }

CResourceManager::CResourceManager() : CResourceManager(moduleInstance()) {}

// Works as a scope guard: the constructor remembers the current MFC resource handle and switches
// to `module`, and the destructor puts the old one back. Nested guards must therefore end in
// reverse order.
CResourceManager::CResourceManager(HINSTANCE module) : m_hPrevious(AfxGetResourceHandle()) {
    AfxSetResourceHandle(module);
}

CResourceManager::~CResourceManager() { AfxSetResourceHandle(m_hPrevious); }

}  // namespace kavrin

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Once only: a second attach must not put the module into the resource chain twice.
        if (!g_extensionModule.bInitialized) {
            if (!AfxInitExtensionModule(g_extensionModule, instance)) return FALSE;
            // The object links itself into MFC's resource chain on construction, so its pointer is
            // not kept; AfxTermExtensionModule destroys it on detach.
            new CDynLinkLibrary(g_extensionModule);
        }
        g_resource = instance;
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_extensionModule);
    }
    return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
        case AcRx::kInitAppMsg:
            initApplication(appId);
            break;
        case AcRx::kUnloadAppMsg:
            // Removal runs in the reverse order of the registration in initApplication.
            removeClass<ArchCHierarchiebezeichnung>();
            removeClass<ArchCRaumbezeichnung>();
            removeClass<ArchCBodenbelag>();
            break;
        case AcRx::kLoadDwgMsg:
            if (!kavrin::allSpacesModulesLoaded()) kavrin::bindSpacesModules();
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}

const wchar_t* KavrinLoadString(UINT id) {
    static wchar_t buffer[kStringBufferSize];
    buffer[0] = L'\0';
    kavrin::CResourceManager switched;
    LPCWSTR text = nullptr;
    // With a buffer size of 0, LoadStringW copies nothing: it stores a pointer to the read-only
    // resource text in `text` and returns its length. That text need not end in a null, hence the
    // counted copy and the terminator below. A length of 2047 still fits with its terminator; 2048
    // gives the empty string.
    const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || length >= kStringBufferSize || text == nullptr) return buffer;
    std::wmemcpy(buffer, text, static_cast<std::size_t>(length));
    buffer[length] = L'\0';
    return buffer;
}

int KavrinIsAppLoaded(const wchar_t* appName) {
    if (appName == nullptr) return 0;
    AcArray<ACHAR*>* apps = acrxLoadedApps();
    if (apps == nullptr) return 0;
    int found = 0;
    for (int i = 0; i < apps->length(); ++i) {
        // The loop does not stop at a match, because the caller owns the array and each string in
        // it, and the remaining strings must still be freed.
        if (found == 0 && (*apps)[i] != nullptr && ::wcscasecmp((*apps)[i], appName) == 0) found = 1;
        delete[] (*apps)[i];
    }
    delete apps;
    return found;
}

int KavrinGetRaumartType(const AcDbObjectId& id) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk || obj == nullptr) return 0;
    int type = 0;
    // An object whose class is not loaded opens as a proxy that still knows its original DXF name.
    // The name is compared before close() because it belongs to the open object.
    if (const auto* proxy = AcDbProxyObject::cast(obj)) {
        const ACHAR* dxfName = proxy->originalDxfName();
        if (dxfName != nullptr && std::wcscmp(dxfName, L"ARCH_SPACEUSEAGE") == 0) type = 1;
        else if (dxfName != nullptr && std::wcscmp(dxfName, L"AEC_ROOM_STYLE") == 0) type = 2;
    }
    obj->close();
    return type;
}
