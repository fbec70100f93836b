// The product's "environment" values, the lookup of its files and the INI-file wrappers.
//
// Environment values are texts directly in the per-user product key: PLAVEX (installation
// directory), PLVXPRJ (project directory), PLVXLANG (language index), PLVXTEMP (temporary
// directory), USER. The installation and project directories are cached by the file lookup on
// first success and never read again in the process.
//
// Buffers: CM_Getenv, plvx_findfile, ZUB_FindDcl, ZUB_FindSld, ZUB_GetArchCfg and ZUB_GetArchDwg
// return one shared buffer of 259 characters; temp_findfile has its own. A returned pointer stays
// valid until the next call that uses the same buffer. Texts that do not fit are refused (the
// result is empty), never cut.
#pragma once

#include "afx.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// ---- Environment values and files ----------------------------------------------------------

// The value of the per-user product key; with `mustExist` only when it names an existing file or
// directory. PLAVEX and PLVXPRJ answer the cached directories once cached.
DORVAN18_EXPORT LPCWSTR CM_Getenv(LPCWSTR name, int mustExist);
// PLVXTEMP when it names an existing path, else "".
DORVAN18_EXPORT LPCWSTR temp_findfile();
// The full path of a product file: project directory, installation directory and its folders
// "Support", "Boden", "Bib", "Kataloge", "Projektverwaltung", "Beispiel", the same folders beside
// the project directory, and the host's file search. "" when none has it. The name must stay
// below those directories: one with a drive, a leading separator or a ".." component is refused
// (reported, ""), as names often come from drawing data.
DORVAN18_EXPORT LPCWSTR plvx_findfile(LPCWSTR fileName);
DORVAN18_EXPORT LPCWSTR ZUB_FindDcl(LPCWSTR fileName);
DORVAN18_EXPORT LPCWSTR ZUB_FindSld(LPCWSTR fileName);
// "<project directory>\arch.cfg" (arch.dwt) when the file exists; a zero flag is reported.
DORVAN18_EXPORT LPCWSTR ZUB_GetArchCfg(int flag);
DORVAN18_EXPORT LPCWSTR ZUB_GetArchDwg(int flag);
// DWGPREFIX and DWGNAME joined; "" when they cannot be read.
DORVAN18_EXPORT CString ZubGetCurrDwgName();
// The per-machine product value "ProductName"; 0 (reported) when missing.
DORVAN18_EXPORT int GetAcadProductFromLocal(CString& productName);

// ---- INI files --------------------------------------------------------------------------------
// The Windows private-profile functions with the German special characters of what they read
// converted to the host platform's code (ZUB_ChangePlatformSymbols). A null file name is reported.

DORVAN18_EXPORT int ZUB_InitIni();
DORVAN18_EXPORT int ZUB_CloseIni();
DORVAN18_EXPORT int ZUB_IsIniActiv();
DORVAN18_EXPORT DWORD ZUB_GetPrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                                                  LPWSTR buffer, DWORD size, LPCWSTR fileName);
// 1 when anything was read.
DORVAN18_EXPORT int ZUB_GetPrivateProfileSection(LPCWSTR section, LPWSTR buffer, DWORD size,
                                                 LPCWSTR fileName);
DORVAN18_EXPORT BOOL ZUB_WritePrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR text,
                                                   LPCWSTR fileName);
DORVAN18_EXPORT BOOL ZUB_WritePrivateProfileSection(LPCWSTR section, LPCWSTR lines, LPCWSTR fileName);

// Umlauts between the DOS code pages 437/850 (Ä 142, Ö 153, Ü 154, ä 132, ö 148, ü 129, ß 225)
// and the Windows code page (196, 214, 220, 228, 246, 252, 223), in place in a zero-terminated
// text. On Windows DOS codes become Windows codes, elsewhere the reverse.
DORVAN18_EXPORT void ZUB_ChangePlatformSymbols(LPWSTR text);
// Windows to DOS codes, only off Windows or when `force` is not 0.
DORVAN18_EXPORT void UmlauteWinToDos(LPWSTR text, int force);
// DOS to Windows codes, only on Windows or when `force` is not 0.
DORVAN18_EXPORT void UmlauteDosToWin(LPWSTR text, int force);
// 1 for the Windows 9x family, 2 for the NT family, else 0.
DORVAN18_EXPORT int ZUB_IsAcadWinPlatform();
