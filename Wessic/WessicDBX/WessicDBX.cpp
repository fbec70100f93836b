// The module entry of WessicDBX. Its functions are reached by name; it keeps its instance for
// its texts.
#include "FindRoomsDetail.h"
#include "acrxdefs.h"
#include "libloaderapi.h"
#include "wintypes.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

namespace {
HINSTANCE g_instance = nullptr;
}

// The instance the loader gave, or, for a process that linked the library, the module found by
// an address in it.
HINSTANCE wessic::moduleInstance() { return g_instance != nullptr ? g_instance : win::moduleOfAddress(&g_instance); }

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    return TRUE;
}

extern "C" WESSICDBX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void*) { return AcRx::kRetOK; }
