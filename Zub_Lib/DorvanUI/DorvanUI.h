// DorvanUI.arx, the user-interface library: the exports that the other modules link or look up
// by name.
//
// Results are ints: 1 for success (or "yes"), 0 for failure (or "no").
#pragma once

#include "AcDbExtents.h"
#include "CString.h"
#include "adesk.h"
#include "adsdef.h"

class AcApDocManager;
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

// ---- Messages by number and the exports Dorvan18 looks up by name ---------------------------

// The text of message `number` from DorvanUI's language library of the user's language: string
// number + 16960, or the number itself for 1425 to 1643 (the configuration key definitions). The
// text lies in one of three buffers of DorvanUI that are handed out in turn, so it stays valid
// until the third following call; a missing string gives an empty text and a line in the
// internal-error log.
DORVANUI_EXPORT LPCWSTR ZUB_GetMessage(UINT number);
// The current language number (0 German, 1 English, 2 Russian, 3 Czech, 4 French).
DORVANUI_EXPORT int ArchExport_GetPlavexLang();
DORVANUI_EXPORT AcApDocManager* ArchExport_ArchGetAcadDocManager();
DORVANUI_EXPORT HINSTANCE ArchExport_ArchGetAcadResourceInstance();
// GetvarDWGNAME under the name Dorvan18 asks for.
DORVANUI_EXPORT int ArchExport_ZUB_GetvarDWGNAME(resbuf* result);

}  // extern "C"

// The first and the last string id of the configuration key definitions (1425 and 1643).
DORVANUI_EXPORT void GetConfigDefinitionRange(int& first, int& last);

// ---- About box ------------------------------------------------------------------------------

// Shows the modal about box (dialog 106 of the language library) with "<Application> <name>.
// <Version> <version>." and the caption "<About> <product title>" (the running product's name,
// else the dialog's own caption, when the title is empty). Without the language library nothing
// appears.
DORVANUI_EXPORT void ArchAboutApp(const CString& applicationName, const CString& version, const CString& productTitle);

// ---- System variables, entity checks and debug display --------------------------------------
// Results are the ADS status codes: 5100 success, -5001 error, -5002 cancel. Failures are
// reported to the internal-error log (sources "SYSVAR", "CHECK", "Show").

// Sets the variable to the value (`type` 5003: a short, 5001: a double) only when it differs
// from the present one; another type is reported and changes nothing. Always 5100.
DORVANUI_EXPORT int c_sysvar(const ACHAR* name, const void* value, int type);
// Store the variable's value; 5100. When it cannot be read the value is left as it was.
DORVANUI_EXPORT int g_sysvRTSHORT(const ACHAR* name, short* value);
DORVANUI_EXPORT int g_sysvRTREAL(const ACHAR* name, double* value);
// DWGNAME without its folder and, when longer than four characters, without a ".dwg" ending
// (any letter case), as a string result the caller frees (its text allocated with StringSave).
// -5001 for a null result or when the host gives no text.
DORVANUI_EXPORT int GetvarDWGNAME(resbuf* result);
// The host's major version from ACADVER; 13 when it cannot be read, 0 when it is no text.
DORVANUI_EXPORT int VersionsnummerAutoCAD();

// Of a line (or polyline), the end nearer to the picked point in the display plane (the end
// itself on equal distances) in `reference`; SNAPANG becomes the direction from it to the other
// end. 5100.
DORVANUI_EXPORT int get_P_bezug(const ads_name entity, const ads_point picked, ads_point reference);
// 1 in `isLine` for a LINE, 3DFACE or POLYLINE, else 0. 5100.
DORVANUI_EXPORT int check_line_entity(const ads_name entity, int* isLine);
// The entity's type name (group 0), at most 259 characters, into the buffer; -5001 when missing
// or longer.
DORVANUI_EXPORT int get_entity_type(const ads_name entity, ACHAR* typeName);
// The kind of the element's 3D element (or of the element): 2 for a polyline, else 1 when its two
// heights differ by 1e-5 or more, 0 when not. 5100.
DORVANUI_EXPORT int get_TYPE_3D(const ads_name entity, int* kind);
// For a null pointer: a report and the box "Sorry, no more memory".
DORVANUI_EXPORT void check_memo(const void* memory);

// Debug displays on the command line and in the drawing.
DORVANUI_EXPORT int show_Set(const ads_name selection, const ACHAR* colour, int pause);
DORVANUI_EXPORT int show_Ent(const ads_name entity, const ACHAR* colour);
DORVANUI_EXPORT int show_Pt(const ads_point point, const ACHAR* colour);
DORVANUI_EXPORT int show_Pt2(const ads_point point, const ACHAR* colour, const ACHAR* text);
DORVANUI_EXPORT int show_Pause(const ACHAR* text);
DORVANUI_EXPORT int show_PauseRedraw(const ACHAR* text);
DORVANUI_EXPORT void show_Watch(int mode, const ACHAR* sourceFile, int line);
// Blinks the entities of the set 2N times at half-second steps (N from the product variable
// N_BLINK, 5 when it cannot be read, its amount when negative); a user break stops at once; the
// entities are left present. 0 for an empty or invalid set, else 1.
DORVANUI_EXPORT int show_Blink(const ads_name selection);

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

// ---- Files and folders ----------------------------------------------------------------------

// Makes the folder path level by level (a slash counts as a backslash and comes back as one in
// the caller's text). A path with a drive letter needs the drive's root, else the box 20226
// names it and nothing is made; a level that cannot be made shows the box 20025 with that partial path. With
// `keepCurrentFolder` the result is 1 once the path exists; without it the path is made the
// current folder of the process and the result tells whether that worked. 0 for a null path and
// every failure (reported under "MKDIR").
DORVANUI_EXPORT int ZUB_MakeDir(ACHAR* path, int keepCurrentFolder);
// The same on a copy of the path, for callers that keep their own text.
DORVANUI_EXPORT int ZUB_MakeDir(const CString& path, int keepCurrentFolder);
// Starts "notepad <fileName>" and gives the editor's window the focus when one is found: 1 when
// the program started, else 0.
DORVANUI_EXPORT int ZUB_EditRun(const ACHAR* fileName);
