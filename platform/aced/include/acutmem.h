// The host's string copies on its heap.
//
// A string made by acutNewString lives on the same heap as the texts of result buffers: it is
// released with acutDelString, or by acutRelRb together with the buffer it was put in.
#pragma once

#include "acadstrc.h"
#include "adesk.h"

// A copy of `input` into `output`: eOk. A null input gives a null output and eOk; a copy that
// cannot be allocated gives a null output and eOutOfMemory.
Acad::ErrorStatus acutNewString(const ACHAR* input, ACHAR*& output);

// Releases a string made by acutNewString (null does nothing) and sets the pointer to null.
void acutDelString(ACHAR*& text);
