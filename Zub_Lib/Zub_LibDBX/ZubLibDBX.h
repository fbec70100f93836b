// The frame of the core library Dorvan18: its operating-system and host entries and the small
// services the rest of the library uses from the start.
//
// When the library is mapped, DllMain sets it up as an MFC extension module and hands its
// instance, its module name "Dorvan16" and its language table to the resource manager
// (CResourceManager.h). On the host's init message acrxEntryPoint starts the trace log, loads the
// English language library and registers ArchCBasisNOD, ArchCPreferences, ArchCDrawingPrefs and
// ArchOpenBlocksPersReactor; nothing is undone on unload, so the classes stay registered.
#pragma once

#include "CString.h"
#include "acrxdefs.h"
#include "wintypes.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" DORVAN18_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" DORVAN18_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

// Text `id` of the language library, loaded while the resource manager has switched to it.
// The pointer leads into one buffer of the library, valid until the next call. A missing string,
// or one of 2048 characters or more, gives an empty text.
DORVAN18_EXPORT const wchar_t* ZubLoadResString(UINT id);

// The tool-set flag: set once (the tool-set product announces itself), never cleared.
DORVAN18_EXPORT void SetIsBDPinDBX();
DORVAN18_EXPORT int GetIsBDPinDBX();

// Whether the spaces application may be unloaded on deactivation: always 0 in this system.
DORVAN18_EXPORT int ArchIsDeactivateUnloadForKavrin();

// The WessicDBX file for the running host release: 1 and the name, or 0 (name untouched) when
// the release cannot be read or no file fits. The first name found is kept for the process.
DORVAN18_EXPORT int GetWessicDBXFileName(CString& fileName);
