// The frame of the core library Dorvan18: its operating-system and host entries. The small
// services the rest of the library uses (texts, edition flags) are declared with the services.
//
// When the library is mapped, DllMain sets it up as an MFC extension module and hands its
// instance, its module name "Dorvan16" and its language table to the resource manager
// (CResourceManager.h). On the host's init message acrxEntryPoint starts the trace log, loads the
// English language library and registers ArchCBasisNOD, ArchCPreferences, ArchCDrawingPrefs and
// ArchOpenBlocksPersReactor; nothing is undone on unload, so the classes stay registered.
#pragma once

#include "ZubEditionFlags.h"
#include "ZubResString.h"
#include "acrxdefs.h"
#include "wintypes.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" DORVAN18_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" DORVAN18_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);
