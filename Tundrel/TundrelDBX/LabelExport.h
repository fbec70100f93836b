// Position-number texts drawn into the explode stream keep their look as plain left-aligned
// texts: their position is derived from their alignment point and their measured extents.
#pragma once

#include "TundrelClass.h"

class AcDbText;

// The text (open for write) gets the position that its alignment point and its extents,
// measured with its style's font, height, x scale and obliquing, give; aligned texts also their
// height and fitted texts their width factor (scaled by the distance of their two points over
// the measured width). Justification and alignment point stay. An empty text takes its
// alignment point as position. A style that cannot be opened measures with a default style.
TUNDRELDBX_EXPORT void adjustAlignmentForExport(AcDbText* text) __asm__("adjustAlignmentForExport");
