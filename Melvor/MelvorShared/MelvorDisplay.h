// Display lookups of the partial-area application for area groups (zones): the representation
// that draws them, a group's own display properties in it, and a component's colour.
#pragma once

#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AecStrList.h"
#include "adesk.h"

// Exported from the module that compiles these functions in, so that its tests reach them.
#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

// A list of style names.
class archStyleList : public AecStrListUnsorted {};

// The first representation of the working drawing that draws area groups and whose name equals
// `name` without regard to case; null when there is none.
MELVORDBX_EXPORT AcDbObjectId findAreaGroupDispRep(const ACHAR* name);
// The area group's own display properties for the representation. A group without them gets
// them: a copy of its style's properties for the representation (when the style overrides
// them), else of the representation's defaults, kept in the group's extension dictionary and
// attached as the group's override. Null when the object is no area group or the copy cannot be
// made.
MELVORDBX_EXPORT AcDbObjectId getAreaGroupDispPropsOverride(AcDbObjectId groupId, AcDbObjectId repId);
// The colour index of the properties' component of that name; 0 when the properties cannot be
// opened or have no such component.
MELVORDBX_EXPORT Adesk::Int16 getDispComponentColor(AcDbObjectId propsId, const ACHAR* componentName);
// Makes the style's display properties for the representations `views` its own (its overrides
// for them, or new overrides copied from what the representations use) and sets the named
// components visible or hidden in them. False when the style cannot be opened.
MELVORDBX_EXPORT bool writeStyleDisplayOverrides(AcDbObjectId styleId, const AcDbObjectIdArray& views,
                                                 const std::vector<std::wstring>& componentNames, bool visible);
