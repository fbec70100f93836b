// Run-time binding of Dorvan18 to its sibling modules.
//
// Dorvan18 links no application, yet some services live on the editor side in DorvanUI. Each
// forwarder below looks DorvanUI ("DorvanUI.Arx") up among the mapped modules at the moment of
// the call, calls its "ArchExport_" export when both are there, releases the module again, and
// otherwise answers a fixed fall-back. A missing module or export is never reported.
//
// Modules named by callers (the callback registries) or loaded on demand are taken only from
// the module folders (ZubModuleFolders.h).
#pragma once

#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "CString.h"
#include "adsdef.h"
#include "wintypes.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcApDocManager;
class AcDbDatabase;

// The shapes of DorvanUI's exports, looked up by these names.
using ArchExport_GetPlavexLangProc = int (*)();
using ArchExport_getcStrLoadedModuleProc = int (*)(CString& moduleName);
using ArchExport_ArchGetAcadDocManagerProc = AcApDocManager* (*)();
using ArchExport_ArchGetAcadResourceInstanceProc = HINSTANCE (*)();
using ArchExport_ZUB_GetvarDWGNAMEProc = int (*)(resbuf* result);
using ArchExport_IsPlavexProc = int (*)();
using ArchExport_show_ElementProc = int (*)(const ads_name entity, int value);
using ArchExport_show_PointProc = int (*)(const ads_point point, int value);
using ArchExport_stopProc = int (*)(int value);
using ArchExport_PwatchProc = void (*)(int flag, const ACHAR* sourceFile, int line);
using ArchExport_ArchSetOwnerIdProc = void (*)(AcDbObjectId objectId, AcDbObjectId ownerId);
using ArchExport_ArchCloseAllReadersProc = void (*)(AcDbObjectId objectId);
using ArchExport_ArchacedUpdateDisplayProc = void (*)();
using ArchExport_ArchacedGetCurViewportObjectIdProc = AcDbObjectId (*)();
using ArchExport_ArchacedGetAcadWinAppProc = void* (*)();
// DorvanUI's drawing reader, exported under its C++ name: int ZUB_readDwgAfterNew(AcDbDatabase*,
// const ACHAR*).
using ZUB_readDwgAfterNewProc = int (*)(AcDbDatabase* database, const ACHAR* fileName);
inline constexpr char kZUB_readDwgAfterNewExport[] = "_Z19ZUB_readDwgAfterNewP12AcDbDatabasePKw";

// The callbacks of the maker's modules outside the system.
using ArchWindowForRoofProc = int (*)(const AcGePoint3dArray& points, CString& text, double& value);
using ArchOpeningsUpdateDimProc = int (*)(resbuf* args);
using ArchOpeningsMoveDimProc = int (*)(const ads_name entity, double* first, double* second);
using ArchScaleDimProc = int (*)(double first, double second);

inline constexpr const wchar_t kDorvanUIModule[] = L"DorvanUI.Arx";

// Forwarders to DorvanUI (fall-back in brackets).
DORVAN18_EXPORT int GetPlavexLang();                          // [the cached language, 0 at first]
DORVAN18_EXPORT int getcStrLoadedModule(CString& moduleName); // [isModuleLoaded(name, 0); 0]
DORVAN18_EXPORT AcApDocManager* ArchGetAcadDocManager();      // [null]
DORVAN18_EXPORT HINSTANCE ArchGetAcadResourceInstance();      // [null]
DORVAN18_EXPORT int ZUB_GetvarDWGNAME(resbuf* result);        // [-5001]
DORVAN18_EXPORT int IsPlavex();                               // [0]
DORVAN18_EXPORT int IsPlavexProduct();                        // IsPlavex under a second name
DORVAN18_EXPORT int show_Element(const ads_name entity, int value);   // [-5001]
DORVAN18_EXPORT int show_Point(const ads_point point, int value);     // [-5001]
DORVAN18_EXPORT int stop(int value);                                  // [-5001]
DORVAN18_EXPORT void Pwatch(int flag, const ACHAR* sourceFile, int line);
// Without DorvanUI the owner is set directly; with it but without the export nothing happens.
DORVAN18_EXPORT void ArchSetOwnerId(AcDbObjectId objectId, AcDbObjectId ownerId);
DORVAN18_EXPORT void ArchCloseAllReaders(AcDbObjectId objectId);
DORVAN18_EXPORT void ArchacedUpdateDisplay();
DORVAN18_EXPORT AcDbObjectId ArchacedGetCurViewportObjectId();  // [the null id]
DORVAN18_EXPORT void* ArchacedGetAcadWinApp();                  // [null]

// 1 when a module of that file name is mapped; else 0 with the load flag 0, or whether the
// dynamic linker loaded it (from the module folders only) with the flag set.
DORVAN18_EXPORT int isModuleLoaded(const wchar_t* moduleFileName, int load);
// 1 when the most recent lookup found DorvanUI mapped; 0 before any lookup.
DORVAN18_EXPORT int ArchIsAcadLoaded();
// Reads a drawing into the database through DorvanUI, mapping it for the call when needed; the
// reader's result, or 0 when DorvanUI or its reader is missing.
DORVAN18_EXPORT int readDwgDbxAfterNew(AcDbDatabase* database, const ACHAR* fileName);

// The callback registries: a pair is stored only when both texts are given. A call whose pair
// is incomplete, or whose module or function is missing, answers 0 (roof window) or 3 (RSERR).
DORVAN18_EXPORT void SetWindowCreateForRoof(const ACHAR* moduleFileName, const ACHAR* functionName);
DORVAN18_EXPORT int CreateWindowForRoof(const AcGePoint3dArray& points, CString& text, double& value);
DORVAN18_EXPORT void SetOpeningsUpdateDim(const ACHAR* moduleFileName, const ACHAR* functionName);
DORVAN18_EXPORT int OpeningsUpdateDim(resbuf* args);
DORVAN18_EXPORT void SetOpeningsMoveDim(const ACHAR* moduleFileName, const ACHAR* functionName);
DORVAN18_EXPORT int OpeningsMoveDim(const ads_name entity, double* first, double* second);
DORVAN18_EXPORT int ScaleDim(double first, double second);
