// Position-number texts drawn into the explode stream keep their look as plain left-aligned
// texts: their position is derived from their alignment point.
#pragma once

#include "TundrelClass.h"

class AcDbText;

// The text (open for write) gets the position that its alignment point and its measured extents
// give; aligned and fitted texts also their height or width factor. Measured by the host's text
// metrics, as the host's own alignment does.
TUNDRELDBX_EXPORT void adjustAlignmentForExport(AcDbText* text) __asm__("adjustAlignmentForExport");
