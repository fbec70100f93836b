// Modules: shared objects loaded with dlopen behind LoadLibrary.
//
// A name without a folder is searched in the module folder (the folder of the running program by
// default) without regard to case. Each LoadLibrary counts a reference; the module's exported
// DllMain, when it has one, gets DLL_PROCESS_ATTACH after mapping and DLL_PROCESS_DETACH before
// unmapping, or when the process ends with the module still loaded. Modules that a loaded module links (its DT_NEEDED siblings in the module folder) are
// attached first and held by the module that brought them in, as Windows does for import tables.
#pragma once

#include <string>

#include "wintypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

using FARPROC = void (*)();
using DllMainProc = BOOL (*)(HINSTANCE, DWORD, LPVOID);

HMODULE LoadLibraryW(LPCWSTR fileName);
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
// Null gives the running program. A name matches a loaded module's file name without regard to
// case, with or without its extension (".dll" is assumed when none is given, as on Windows).
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Looks up an exported symbol by its 8-bit name; hidden symbols are not found. A name that is an
// ordinal (MAKEINTRESOURCEA(n)) is looked up in the module's ordinal table (ARCH_EXPORT_ORDINALS),
// which plays the module definition file: a module without one, or without that ordinal, gives
// ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// One entry of a module's ordinal table; the table ends with a null name.
struct ArchExportOrdinal {
    WORD ordinal;
    const char* name;
};
// Declares the module's ordinal table, e.g. ARCH_EXPORT_ORDINALS({101, "InitZubExcel"}).
#define ARCH_EXPORT_ORDINALS(...)                                                                \
    extern "C" __attribute__((visibility("default"))) const ArchExportOrdinal ArchExportOrdinals[] = { \
        __VA_ARGS__, {0, nullptr}}
// The full path of the module in Windows form; null gives the running program.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

#define LoadLibrary LoadLibraryW
#define LoadLibraryEx LoadLibraryExW
#define GetModuleHandle GetModuleHandleW
#define GetModuleFileName GetModuleFileNameW

namespace win {

// The folder searched for modules named without a folder (Linux form).
void setModuleFolder(const std::string& folder);
std::string moduleFolder();

// The dlopen handle behind a module (the program's own handle for the running program).
void* nativeModuleHandle(HMODULE module);

// The module that holds the given address (a function or variable of that module), registering it
// when it was mapped without LoadLibrary (the program, platform libraries); null when unknown.
HMODULE moduleOfAddress(const void* address);

// The reference count LoadLibrary keeps for the module; 0 when it is not loaded.
int moduleReferenceCount(HMODULE module);

}  // namespace win
