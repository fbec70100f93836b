// The selection of multi-view block references that the furniture evaluation commands and the
// rack commands share.
#pragma once

#include "AcDbArrays.h"

// Appends the ids of the selected multi-view block references (the pick-first selection, else
// the user's after the prompt is printed) and returns the array's length afterwards; 0 when
// nothing was selected, after message 72 when the selection failed or was cancelled.
int selectMvBlockRefs(AcDbObjectIdArray& ids, const ACHAR* prompt);
