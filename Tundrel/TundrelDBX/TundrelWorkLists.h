// The module-wide work lists that the reactions fill while the user edits and the batch at the
// end of a command works off (see ArchPosNumbering.h).
#pragma once

#include <string>

#include "AcDbArrays.h"
#include "TundrelClass.h"

// The module-wide work lists (no order beyond insertion) and the command in progress.
struct TUNDRELDBX_EXPORT TundrelWorkLists {
    AcDbObjectIdArray newOpenings;
    AcDbObjectIdArray modifiedOpenings;
    AcDbObjectIdArray erasedOpenings;
    // Openings that receive their label property set; may hold an id more than once.
    AcDbObjectIdArray labels;
    // Upper case; empty outside commands.
    std::wstring command;

    bool anyWork() const;
    void clear();
};
TUNDRELDBX_EXPORT TundrelWorkLists& tundrelWorkLists();
