/*
 * Keeps the library's module handle and exchanges the framework's current resource handle for a
 * scope, remembering the one before so that nested switches unwind in reverse order.
 */
#include "ZubExcelResources.h"

#include "afxres_chain.h"

namespace zubexcel {

namespace {
HINSTANCE g_resourceModule = nullptr;
}

HINSTANCE resourceModule() { return g_resourceModule; }
void setResourceModule(HINSTANCE module) { g_resourceModule = module; }

}  // namespace zubexcel

CResourceManager::CResourceManager() : CResourceManager(zubexcel::resourceModule()) {}

CResourceManager::CResourceManager(HINSTANCE module) : m_hPrevious(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }

CResourceManager::~CResourceManager() { AfxSetResourceHandle(m_hPrevious); }
