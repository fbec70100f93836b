// Rack groups: named groups of the drawing's group dictionary whose name (and description) is
// "G<number of racks>" followed by "_<handle>" for each rack, so that a rack's group can be
// found from the rack alone; racks first, then their hatches and labels.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// True, with its id, for the first group in dictionary order whose name has the entity's handle
// as one of the parts after an underscore (the text before the first underscore is no part).
MELVOR_EXPORT bool findRackGroup(AcDbObjectId entityId, AcDbObjectId& groupId);
// Appends each id to the group; single refusals are passed over.
MELVOR_EXPORT void appendToGroup(AcDbObjectId groupId, const AcDbObjectIdArray& ids);
// A new rack group of the racks, then the other ids; false when a rack or the group dictionary
// cannot be opened (no group is made then).
MELVOR_EXPORT bool createRackGroup(const AcDbObjectIdArray& racks, const AcDbObjectIdArray& others,
                                   AcDbObjectId& groupId);
// Whether the handle text is one of the parts of the group name.
MELVOR_EXPORT bool rackGroupNameHasHandle(const CString& groupName, const CString& handle);
