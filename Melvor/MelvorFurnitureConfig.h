// Configured block evaluation: the meter lengths of metered furniture blocks listed in a
// spreadsheet, in the order and groups that "eval_blocks.cfg" gives. Each line of the file is a
// block name prefix, ";" and the number of leading name characters that form a group with a sum
// row. Values are divided by 100 as they stand, whatever the drawing's length unit.
#pragma once

#include "AcDbArrays.h"
#include "CString.h"
#include "collArray.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Mode 1: the selected references with their whole meter length (areaGroup ignored). Mode 2: all
// references with the part of their meter length inside the area group (selection ignored).
// Shows its messages (29 to 35) itself.
MELVOR_EXPORT void evaluateBlocksWithConfig(int mode, const AcDbObjectIdArray& selection, const AcDbObjectId& areaGroup);
// The index of the first prefix the name begins with (without regard to case); -1 when none.
MELVOR_EXPORT int findConfigPrefix(const CString& name, const CStringArray& prefixes);
