// The path arithmetic of the file-picking lists: parts of a Windows path (drive, folder, name,
// extension), paths built from parts, and the path that a chosen list entry leads to.
//
// Outputs go into caller buffers of `size` characters with their terminator; a part that does
// not fit gives 0 and leaves the buffer empty. Failures are reported to the internal-error log
// ("FLIST") where said.
#pragma once

#include "wintypes.h"

// The drive letter: the first character when the second is ":", else the letter of the current
// folder's drive (0 when that has none).
wchar_t GetPathDrive(const wchar_t* path);
// With `toLastSeparator`: from the first backslash to before the last one (the backslash alone
// when there is only one; none is reported and gives 0). Without it: from the first backslash
// (or after the ":", or from the start) to the end.
int GetPathFolder(const wchar_t* path, int toLastSeparator, wchar_t* folder, int size);
// The text after the last backslash up to its last "." (to the end when it has none); at most
// 19 characters, a longer name is reported and gives 0.
int GetPathName(const wchar_t* path, wchar_t* name, int size);
// The text after the last "." of the last name (empty when it has none); at most 3 characters,
// a longer extension is reported and gives 0.
int GetPathExtension(const wchar_t* path, wchar_t* extension, int size);
// Drive, ":", folder, "\", name, "." and extension. The drive is the first letter of `drive`
// when given, else that of `path`; the folder is that of `path` (to its last backslash; a folder
// of one backslash counts as empty); the name is `name`, the extension that of `extension` when
// it holds a ".", else `extension` itself when at most 3 characters long. The whole must be
// shorter than `size` (reported, 0).
int MakePath(const wchar_t* path, const wchar_t* drive, const wchar_t* name, const wchar_t* extension, wchar_t* result,
             int size);
// "%c:%s" of the drive letter and the folder.
int MakeFolderPath(wchar_t drive, const wchar_t* folder, wchar_t* result, int size);
// The search path `path` (in and out) moved to another folder, keeping its name and extension:
// the root marker goes to the drive's root, ".." one folder up (the root stays the root), any
// other entry into that subfolder. An empty entry changes nothing (1).
int ChangePathFolder(wchar_t* path, int size, const wchar_t* entry);
// Applies a chosen list entry to the search path: the root marker, "..", a subfolder name (at
// most 259 characters), or a drive entry ("<C:>", or "C: ..." while the message mode shows volume
// names), which moves the path to that drive's root when the drive is ready; a drive that is not
// is reported and the path stays (0).
int ChangePathByEntry(wchar_t* path, int size, const wchar_t* entry);
// Copies `source` onto `target`, replacing it. 1 on success, else 0 (reported).
int CopyFileTo(const wchar_t* target, const wchar_t* source);
