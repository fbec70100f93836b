// Temporary screen vectors: lines drawn over the current view that are not part of the drawing
// and vanish at the next redraw; redrawing and highlighting entities; the screen menu's boxes and
// the read of one input event (acedGrText, acedGrRead).
//
// Colour -1 is the complement colour: the vector reverses what it covers, so drawing the same
// vector a second time takes it away again. A non-zero `hl` draws it highlighted.
#pragma once

#include "adsdef.h"

// Draws a vector from `from` to `to` (UCS points); RTNORM, or RTERROR for a null point.
int acedGrDraw(const ads_point from, const ads_point to, int color, int hl);

// Redraws the entity (or, for a null name, the whole view) in a mode: 0 or 1 redraw, 2 undraw,
// 3 highlight, 4 unhighlight. Headless nothing is drawn: each call is kept (aced/screen.h), and
// modes 3 and 4 switch the entity's highlight (AcDbEntity::isHighlighted). RTERROR for another mode or a name that names
// no entity of the drawing (erased ones included).
int acedRedraw(const ads_name ent, int mode);

// Writes a text into box `box` of the screen menu (0 and up), highlighted when hl is 1; box -1 is
// the status line and -2 the coordinates field. The texts are kept (aced/screen.h). RTNORM, or
// RTERROR for a null text or a box below -2.
int acedGrText(int box, const ACHAR* text, int hl);

// Result types of acedGrRead.
enum AcedGrReadType { kGrReadKeyboard = 2, kGrReadPoint = 3, kGrReadScreenMenu = 4 };

// Reads one input event from the input queue: "@screenmenu <box>" is a pick of that screen-menu
// box (type 4, result rint the box number); a typed token is a key (type 2, result rint its first
// character, 13 for Enter). `track` asks for cursor tracking, which a headless run never gives.
// RTCAN for "<Esc>" or an empty queue; RTERROR for a null argument or a box that is no number.
int acedGrRead(int track, int* type, resbuf* result);
