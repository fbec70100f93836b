// The display views that can show area groups, and a group's own visibility of one display
// component in them.
#pragma once

#include "AcDbArrays.h"

#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

// Fills `views` with the representations of the working drawing that draw area groups; their
// count, 0 when there are none.
MELVORDBX_EXPORT int getViewsForGroups(AcDbObjectIdArray& views);
// Shows (visible != 0) or hides the display component `name` of the object's own display
// properties in every one of the views; the object gets its own properties where it has none.
// false when the object is no area group or a view's properties cannot be written.
MELVORDBX_EXPORT bool setVisibility(const AcDbObjectId& id, const AcDbObjectIdArray& views, const ACHAR* name,
                                    int visible);
