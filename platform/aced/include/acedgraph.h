// Temporary screen vectors: lines drawn over the current view that are not part of the drawing
// and vanish at the next redraw.
//
// Colour -1 is the complement colour: the vector reverses what it covers, so drawing the same
// vector a second time takes it away again. A non-zero `hl` draws it highlighted.
#pragma once

#include "adsdef.h"

// Draws a vector from `from` to `to` (UCS points); RTNORM, or RTERROR for a null point.
int acedGrDraw(const ads_point from, const ads_point to, int color, int hl);
