// The frame's edition flags and the WessicDBX file chosen for the host release.
#pragma once

#include "CString.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The tool-set flag: set once (the tool-set product announces itself), never cleared.
DORVAN18_EXPORT void SetIsBDPinDBX();
DORVAN18_EXPORT int GetIsBDPinDBX();

// Whether the spaces application may be unloaded on deactivation: always 0 in this system.
DORVAN18_EXPORT int ArchIsDeactivateUnloadForKavrin();

// The WessicDBX file for the running host release: 1 and the name, or 0 (name untouched) when
// the release cannot be read or no file fits. The first name found is kept for the process.
DORVAN18_EXPORT int GetWessicDBXFileName(CString& fileName);
