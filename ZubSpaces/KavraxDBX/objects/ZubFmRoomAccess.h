// What the FM data reads of rooms and hierarchies beyond their member store: stamp attribute
// texts, the smallest enclosing rectangle, a hierarchy's designation and whether a room's first
// AEC space has a room type. The room objects answer these as far as they can; each answer can
// be replaced (tests give fixed answers).
#pragma once

#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class QuorvelSpaceBase;

struct KAVRAXDBX_EXPORT ZubFmRoomAccess {
    // The text of the stamp attribute at `position` (of the room preferences' tags).
    CString (*attribValue)(QuorvelSpaceBase* space, int position);
    // Shorter and longer side of the smallest rectangle around a room's outline; 0 and 0 else.
    void (*minimumRectangle)(QuorvelSpaceBase* space, double& shorter, double& longer);
    // A hierarchy's designation text (empty when it has none).
    CString (*designation)(QuorvelSpaceBase* space);
    // 1 when the room follows at least one AEC space and the first one has a room type.
    int (*firstSpaceHasType)(QuorvelSpaceBase* space);

    // Back to the room objects' own answers.
    void reset();
};

KAVRAXDBX_EXPORT ZubFmRoomAccess& ZubFmRooms();
