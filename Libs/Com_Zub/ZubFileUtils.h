// Thin helpers over the operating system's file functions: copy, delete and attributes of
// files, directory and drive tests, short and long forms of paths, the current drawing's folder,
// block names, and text files read and written as lists of lines. Texts are wide throughout;
// paths are Windows paths (drive letters, "\").
//
// Long-name switch: one module-wide flag, 1 (long names permitted) from the start; while it is 0
// ZUB_GetCompressedPath hands back short (8.3) forms.
#pragma once

#include "AcDbObjectId.h"
#include "adsdef.h"
#include "afx.h"
#include "collList.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// ---- Files and attributes ------------------------------------------------------------------

// Pauses the calling thread.
DORVAN18_EXPORT void ZUB_Sleep(DWORD milliseconds);
// The operating system's results (not 0 on success).
DORVAN18_EXPORT int ZUB_CopyFile(LPCWSTR source, LPCWSTR target, int failIfExists);
DORVAN18_EXPORT int ZUB_DeleteFile(LPCWSTR path);
// 1 when the path names an existing directory; 0 otherwise and for a null path.
DORVAN18_EXPORT int ZUB_ExistDirectory(LPCWSTR path);
// 1 when the file's attributes are exactly "archive" or exactly "normal"; else sets them to
// "normal" and returns the operating system's result. 0 for a null path or a missing file.
DORVAN18_EXPORT int ZUB_SetAttribToWrite(LPCWSTR path);
// 1 when the file is read-only already; else makes read-only its only attribute and returns the
// operating system's result. 0 for a null path or a missing file.
DORVAN18_EXPORT int ZUB_SetAttribReadOnly(LPCWSTR path);

// ---- Paths --------------------------------------------------------------------------------

DORVAN18_EXPORT int IsLongNamePermit();
DORVAN18_EXPORT void SetToLongNamePermit(int permit);
// With long names permitted: copies `path` into `buffer` when it is shorter than `length`
// characters (1, else 0). Otherwise the short form of the path (at most 520 characters), copied
// when it is not empty and shorter than `length` (1, else 0). 0 for a null path or buffer or a
// length of 0 or less.
DORVAN18_EXPORT int ZUB_GetCompressedPath(LPCWSTR path, LPWSTR buffer, int length);
// Each element of the ";"-separated list through ZUB_GetCompressedPath, joined with ";". The
// result stops before the first element that would not fit into `length` characters (with its
// terminator); 1 when every element was taken, else 0. 0 for a null list or buffer or a length
// of 0 or less.
DORVAN18_EXPORT int ZUB_GetCompressedPathList(LPCWSTR pathList, LPWSTR buffer, int length);
// The long form of a file or directory path, found component by component from the leaf up with
// the directory search, down to the drive ("X:\") or the share of a network path
// ("\\server\share\"). 1 when every component exists and the result fits into `length`
// characters; 0 otherwise (also for names with wildcards).
DORVAN18_EXPORT int ZUB_GetLongPathName(LPCWSTR path, LPWSTR buffer, int length);
// The current directory: 1 when it fits into `length` characters, else 0.
DORVAN18_EXPORT int ZUB_GetCurrentDirectory(LPWSTR buffer, int length);
// The folder of the current drawing's file, ending with "\"; with `longForm` a folder that holds
// a "~" is given in its long form. 0 (and `folder` empty) when the host cannot tell.
DORVAN18_EXPORT int ZUB_GetCurrentDwgFolder(CString& folder, int longForm);

// ---- Drives -------------------------------------------------------------------------------

// 0 when the drive "<letter>:\" is removable, fixed, remote, optical or a RAM disk and its
// volume information can be read; else 1.
DORVAN18_EXPORT int DriveNotReady(wchar_t drive);
// Whether a file can be written in the drive's root: a new empty file of a fresh name is
// created there and deleted again (a file that existed is never touched). 1 when the letter is
// not A to Z (either case) or no file can be created; else 0.
DORVAN18_EXPORT int ZUB_DriveNotWritable(wchar_t drive);
// The free space of the drive in bytes (free clusters x sectors per cluster x bytes per sector);
// 0 (reported) when the operating system cannot tell.
DORVAN18_EXPORT double ZUB_GetDiskFreeSpace(wchar_t drive);

// ---- Block names --------------------------------------------------------------------------

// The name of the block table record `id` of the working database; empty when the block table
// holds no such record (or there is no working database).
DORVAN18_EXPORT CString ZUB_GetBlockNameFromId(AcDbObjectId id);
// The name of the block that the block reference `ent` shows; empty for other entities.
DORVAN18_EXPORT CString ZUB_GetBlockNameFromEntity(const ads_name ent);

// ---- Text files ---------------------------------------------------------------------------

// Reads the text file (code page 1252, CR LF) into `lines`, one element per line, up to the end
// of the file or the first empty line, whichever comes first. 1 when at least one line was
// read; 0 for a null path or a missing file (the list is then unchanged), and for an empty file
// or one that starts with an empty line (the list is then empty). A read error ends the reading
// and is reported with the path; the lines read before stay.
DORVAN18_EXPORT int ZubReadTextFile(LPCWSTR path, CStringList& lines);
// Creates (or empties) the text file and writes the strings in order, each ended by a line feed
// (added when missing), up to the first empty string. 1 on success; 0 for a null path, and 0
// reported with the path when the file cannot be written.
DORVAN18_EXPORT int ZubWriteTextFile(LPCWSTR path, const CStringList& lines);
