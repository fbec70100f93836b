// What the Partial Areas and Area Groups page uses of the spaces application's user-interface
// object besides the tool mode and the selections (propertypage1_ui.h): the partial space and the
// leaf that it hands to the split command. Kavrax gives them over its user-interface object; a
// test program may give its own.
#pragma once

#include "AcDbObjectId.h"

class archPartialSpaceImp;

namespace zubpartial {

// Both null: nothing to split.
void setSplitTarget(const AcDbObjectId& partialSpace, archPartialSpaceImp* leaf);
archPartialSpaceImp* splitLeaf();

}  // namespace zubpartial
