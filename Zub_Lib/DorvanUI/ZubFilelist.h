// Sorted lists of files, subfolders and drives for file-picking lists, in two forms: plain lists
// of names (FilelistEntry) and valued lists (LfileEntry: a name with an int, kept by name, by
// value or in the order of appending).
//
// A list is a pointer to its first node; an empty list is null. Every node owns a heap copy of
// its name; FilelistClose and LfileClose free them. Names are compared without regard to case;
// a name sorted in goes behind the names that compare equal to it.
//
// Subfolder lists begin with the root marker (one backslash) when the listed folder lies below a
// drive's root, and end with the entries of the other drives ("<C:>", or "C: " with a tab and the
// volume name in square brackets while the message mode asks for volume names; ZubWinDrives.h).
// Failures are reported to the internal-error log ("FLIST", "LFILE"); a list that could not be
// completed keeps what it got before, unless freeing it is said below.
#pragma once

#include "wintypes.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

// The attribute bit that asks FilelistOpen for subfolders instead of files.
inline constexpr int kFilelistFolders = 0x10;
// The root marker: the entry that leads to the drive's root.
inline constexpr wchar_t kFilelistRootMarker[] = L"\\";

struct FilelistEntry {
    FilelistEntry* next;
    wchar_t* name;
};

struct LfileEntry {
    LfileEntry* next;
    int value;
    wchar_t* name;
};

// Lists the folder of `path`: with the bit 16 in `attributes` its subfolders (".." included,
// "." left out; the pattern is the path's drive and folder with "*.*") behind the root marker and
// before the other drives, else the files matching `path` as a search pattern (at most 259
// characters). The list must be empty on entry (else a report and 0). 1 when the list was made,
// also when the search found nothing or failed part-way (reported); 0 when the pattern cannot be
// built.
DORVANUI_EXPORT int FilelistOpen(FilelistEntry** list, const wchar_t* path, int attributes);
// As FilelistOpen without root marker and drive entries; neither "." nor ".." is listed.
DORVANUI_EXPORT int FilelistOpenSimple(FilelistEntry** list, const wchar_t* path, int attributes);
// Frees every node; the list is empty afterwards. 1.
DORVANUI_EXPORT int FilelistClose(FilelistEntry** list);

// A new node with a copy of `name`, sorted in. 0 for a null list or name.
int FilelistInsertSorted(FilelistEntry** list, const wchar_t* name);
// The name of node `index` (from 0); null beyond the end or for a negative index.
const wchar_t* FilelistGetName(const FilelistEntry* list, int index);
// Hangs `tail` behind the last node of `list`, which then owns it.
void FilelistAppendList(FilelistEntry** list, FilelistEntry* tail);
// Sorts in the entries of every drive of the drive mask whose type is known, leaving out
// `ownDrive` (any case). A failed insert frees the list and gives 0, as does an empty mask.
int FilelistAddDrives(FilelistEntry** list, wchar_t ownDrive);

// Valued lists. The inserts give 1, or 0 for a null list or name.
int LfileInsertSorted(LfileEntry** list, int value, const wchar_t* name);
int LfileAppend(LfileEntry** list, int value, const wchar_t* name);
// Before the first entry of a smaller value (so larger values come first, equal ones in order).
int LfileInsertByValue(LfileEntry** list, int value, const wchar_t* name);
// Of entry `index`: the name (null) or the value (-1) when there is none.
const wchar_t* LfileGetName(const LfileEntry* list, int index);
int LfileGetValue(const LfileEntry* list, int index);
// Removes and frees entry `index`; 0 when there is none.
int LfileRemove(LfileEntry** list, int index);
void LfileClose(LfileEntry** list);
// The drive entries as in FilelistAddDrives ("C:" and the volume name in valued lists), each
// with the value 50 minus the drive's index (A is 0), sorted in by name.
int LfileAddDrives(LfileEntry** list, wchar_t ownDrive);

// As FilelistOpen into a valued list, newest first: each entry's value is its last write time in
// the DOS packing (date in the upper 16 bits, time in the lower); `skipName` (compared without
// regard to case; null for none) is left out; the root marker carries -2 and the drive entries
// come after all others. 0 for a non-empty list or a pattern that cannot be built.
int FilelistOpenByDate(LfileEntry** list, const wchar_t* path, int attributes, const wchar_t* skipName);
