// DorvanUI.arx, the user-interface library: the exports that the other modules link or look up
// by name.
//
// Results are ints: 1 for success (or "yes"), 0 for failure (or "no").
#pragma once

#include "AcDbExtents.h"
#include "CString.h"
#include "adesk.h"

class AcDbDatabase;

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

// ---- Loaded applications and presence flags (exported under their plain names) -------------
extern "C" {

// Looks the module file name up in the host's list of loaded applications without regard to
// case: 1 and the name in the host's spelling, or 0 with the name unchanged. Dorvan18 calls it
// by this name.
DORVANUI_EXPORT int ArchExport_getcStrLoadedModule(CString& moduleName);
// 1 when the host lists the application (compared without regard to case), else 0.
DORVANUI_EXPORT int IsApplicationLoaded(const CString& fileName);
// 1 when the product's main and tools modules both lie in DorvanUI's own folder, else 0.
DORVANUI_EXPORT int IsFullProductInstalled();

// The presence flags: module-wide, 0 at load (the add-on flag 1), never saved. Each setter
// returns the value it stored.
DORVANUI_EXPORT int IsStrassenbau();
DORVANUI_EXPORT int SetStrassenbau(int value);
DORVANUI_EXPORT int SetZubSpaces(int value);
DORVANUI_EXPORT int IsBDP();
// A value other than 0 also makes the tool-set product the running product.
DORVANUI_EXPORT void SetBDP(int value);
DORVANUI_EXPORT int IsHoldrakADTTools();

// The product version key; always 1.
DORVANUI_EXPORT int GetArchVersion(CString& version);

}  // extern "C"

// ---- Side drawings and zoom -----------------------------------------------------------------

// Makes the current viewport show the extents (flattened to z = 0) scaled about their centre by
// the factor: 1 fits them exactly, above 1 leaves a margin. 1 when the host took the view.
DORVANUI_EXPORT int ZUB_ZoomToExtents(AcDbExtents extents, const double& factor);

// The host's file dialog for a drawing other than the current one: 1 and the chosen path in
// fileName; 0 (fileName "") on cancel. Choosing the current drawing asks Retry/Cancel with the
// title as its text.
DORVANUI_EXPORT int ZUB_openDrawingSelection(CString& fileName, const CString& title);

// Reads the drawing file into a new side database, which then belongs to the caller until
// ZUB_closeOtherDrawing gives it back: 1, or 0 with database null. The int has no effect.
DORVANUI_EXPORT int ZUB_openDrawing(AcDbDatabase*& database, const CString& fileName, int unused);

// Saves the side database when asked (under fileName, or its own file name when that is empty)
// and deletes it, setting the pointer to null. 1 for a null pointer or when nothing had to be
// saved or the save succeeded; 0 when the save failed, which keeps the database. The host's
// current database is saved when asked but never deleted, and the pointer to it stays.
DORVANUI_EXPORT int ZUB_closeOtherDrawing(AcDbDatabase*& database, const int& save, const CString& fileName);

// Reads the drawing file into a database the caller made: 1 when the host read it, else 0.
// Dorvan18 looks it up by its C++ name.
DORVANUI_EXPORT int ZUB_readDwgAfterNew(AcDbDatabase* database, const ACHAR* fileName);

// ---- Folders --------------------------------------------------------------------------------

// Nonzero when the folder exists or was made. With `createAll` the missing folders on the way
// are made too; without it only the last one is made. 0 for a null or empty path.
DORVANUI_EXPORT int ZUB_MakeDir(const CString& path, int createAll);
