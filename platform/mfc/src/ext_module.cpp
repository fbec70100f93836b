// The resource chain: the current resource module and the extension modules' CDynLinkLibrary
// entries. This is process state of the application, as on the platform.
#include "afxdll.h"

#include <algorithm>
#include <cwchar>

#include "libloaderapi.h"
#include "winresource.h"

namespace {

struct ResourceChain {
    HINSTANCE current = nullptr;  // null: the program's own module
    std::vector<CDynLinkLibrary*> libraries;  // not owned: each is deleted by its module's term call
};

ResourceChain& chain() {
    static ResourceChain c;
    return c;
}

bool loaded(HMODULE module) { return module && win::moduleReferenceCount(module) > 0; }

// The modules to search, in order: the current resource module, then the chain's resource modules
// that are still loaded, each once.
std::vector<HMODULE> searchOrder() {
    std::vector<HMODULE> order{AfxGetResourceHandle()};
    for (CDynLinkLibrary* lib : chain().libraries)
        if (loaded(lib->m_hResource) && std::find(order.begin(), order.end(), lib->m_hResource) == order.end())
            order.push_back(lib->m_hResource);
    return order;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!hModule) return FALSE;
    if (state.bInitialized) return TRUE;
    state.bInitialized = TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    if (!state.bInitialized) return;
    std::vector<CDynLinkLibrary*> mine;
    for (CDynLinkLibrary* lib : chain().libraries)
        if (lib->m_hModule == state.hModule) mine.push_back(lib);
    for (CDynLinkLibrary* lib : mine) delete lib;  // each destructor leaves the chain
    state = AFX_EXTENSION_MODULE{};
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    chain().libraries.push_back(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource ? hResource : hModule), m_bSystem(FALSE) {
    chain().libraries.push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    auto& libs = chain().libraries;
    libs.erase(std::remove(libs.begin(), libs.end(), this), libs.end());
}

HINSTANCE AfxGetResourceHandle() {
    if (!chain().current) chain().current = AfxGetInstanceHandle();
    return chain().current;
}

void AfxSetResourceHandle(HINSTANCE resourceModule) {
    if (resourceModule) chain().current = resourceModule;  // a null handle is ignored
}

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

int AfxLoadString(UINT id, LPWSTR buffer, UINT maxChars) {
    if (!buffer || maxChars == 0) return 0;
    for (HMODULE module : searchOrder()) {
        auto found = win::res::findString(module, id);
        if (!found) continue;
        std::size_t n = std::min<std::size_t>(found->text.size(), maxChars - 1);
        std::wmemcpy(buffer, found->text.data(), n);
        buffer[n] = L'\0';
        return static_cast<int>(n);
    }
    buffer[0] = L'\0';
    return 0;
}

HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType) {
    for (HMODULE module : searchOrder())
        if (FindResourceW(module, lpszName, lpszType)) return module;
    return AfxGetResourceHandle();
}

void AfxEnableControlContainer() {}

BOOL AfxInitRichEdit() { return TRUE; }

namespace afx {

std::vector<CDynLinkLibrary*> resourceChain() { return chain().libraries; }

}  // namespace afx
