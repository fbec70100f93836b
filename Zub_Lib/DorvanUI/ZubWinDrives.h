// The message mode of the file-picking lists and the names of drives.
//
// The mode counts its starts (ZUB_InitMsg) and ends (ZUB_ExitMsg); the first start keeps the
// flag that asks for volume names and reads the Windows folder. The flag chooses the form of the
// drive entries: "C: " with, for drives from C on whose volume name is known, a tab and the name
// in square brackets ("C:" and the same addition in valued lists); without it "<C:>".
#pragma once

#include <string>

#include "wintypes.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

// One more start of the mode; the second argument is not used. 1.
DORVANUI_EXPORT int ZUB_InitMsg(int showVolumeNames, int unused);
// One start less; below one the mode ends and the flag is cleared.
DORVANUI_EXPORT void ZUB_ExitMsg();
// The Windows folder kept at the mode's start, copied when its length is below `size`: the
// length, else 0.
DORVANUI_EXPORT int GetWindowsFolder(wchar_t* buffer, int size);
// The volume name of the drive root ("C:\"), held in a buffer of the library until the next
// call; null when the drive gives none (a failure reported under "WINDRVS").
DORVANUI_EXPORT const wchar_t* GetVolumeName(const wchar_t* root);

// Whether the running mode asks for volume names.
bool MessageModeShowsVolumes();
// The entry text of the drive (an upper-case letter) in a name list or, with `valued`, in a
// valued list.
std::wstring DriveEntryText(wchar_t letter, bool valued);
// The drive letter of an entry text in the present form, or 0 when the text is no drive entry.
wchar_t DriveOfEntry(const wchar_t* entry);
