// The frame of KavrinCommon18, the object enabler of the designation lists: its host entries
// and the room-usage lookups through an outside spaces module.
//
// On the host's init message the module registers ArchCBodenbelag, ArchCRaumbezeichnung and
// ArchCHierarchiebezeichnung (in this order) and binds the spaces module; on unload it removes
// the three classes again. Each drawing-loaded message binds again while a slot is still empty.
//
// The spaces module: two slots, 0 "Kavrin18.dbx" and 1 the room module of the host release
// ("KavraxDBX.dbx" on R18.0). The slot in use is 1 when the value "SpacesVersion" of the
// product key (Software\Holdrak\<product>\<release>, product from "DorvanUi.ini", default "vT")
// is 2 or 3, else 0. A slot's module is loaded once found (the host's file search, else
// %CommonProgramFiles%\Autodesk Shared) and never released; its three functions are bound by
// their plain export names Exp_getRaumartIdFromName, Exp_getIdStandardRaumart and
// Exp_getcStrVorgabeRaumart. Nothing here reports or shows anything: every step falls back.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"
#include "acrxdefs.h"
#include "wintypes.h"

#ifndef KAVRINCOMMON18_EXPORT
#define KAVRINCOMMON18_EXPORT
#endif

class AcDbDatabase;

// The functions a spaces module exports. A null drawing is the working drawing. Each answers
// nonzero with its out-argument filled when it found the room usage, else 0.
extern "C" {
using KavrinGetRaumartIdFromNameProc = int (*)(CString& name, AcDbObjectId& id, AcDbDatabase* pDb);
using KavrinGetIdStandardRaumartProc = int (*)(AcDbObjectId& id, AcDbDatabase* pDb);
using KavrinGetcStrVorgabeRaumartProc = int (*)(AcDbObjectId& id, CString& name);
}

extern "C" KAVRINCOMMON18_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" KAVRINCOMMON18_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

// The room-usage lookups through the slot in use: the function's result, or 0 with the
// out-argument untouched when the slot has no such function.
KAVRINCOMMON18_EXPORT int KavrinGetRaumartIdFromName(const CString& name, AcDbObjectId& id,
                                                     AcDbDatabase* pDb);
KAVRINCOMMON18_EXPORT int KavrinGetIdStandardRaumart(AcDbObjectId& id, AcDbDatabase* pDb);
KAVRINCOMMON18_EXPORT int KavrinGetcStrVorgabeRaumart(const AcDbObjectId& id, CString& name);

// The slot in use; the setter takes 0 and 1 only and ignores other values.
KAVRINCOMMON18_EXPORT int KavrinGetSpacesModuleIndex();
KAVRINCOMMON18_EXPORT void KavrinSetSpacesModuleIndex(int index);

// Helpers the module offers beyond the designation lists.
// Text `id` of the module's string resources, read under the module's resource switch, in one
// buffer of 2048 characters valid until the next call; empty when missing or 2048 characters
// or longer. (The module carries no texts of its own.)
KAVRINCOMMON18_EXPORT const wchar_t* KavrinLoadString(UINT id);
// 1 when an application of that file name is loaded (compared without regard to case), else 0.
KAVRINCOMMON18_EXPORT int KavrinIsAppLoaded(const wchar_t* appName);
// The kind of a room usage that the drawing holds as a proxy: 1 for "ARCH_SPACEUSEAGE", 2 for
// "AEC_ROOM_STYLE"; 0 for any other class, an object that is no proxy or an id that cannot be
// opened.
KAVRINCOMMON18_EXPORT int KavrinGetRaumartType(const AcDbObjectId& id);
