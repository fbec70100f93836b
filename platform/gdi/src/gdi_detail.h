// What the handle table of pens, brushes and fonts (gdi.cpp) and the table of bitmaps and
// palettes (bitmaps.cpp) ask of each other.
#pragma once

#include "wingdi.h"

namespace win::gdi::detail {

// Whether the handle is a device context, and a recorded operation of that context with its
// current pens, brushes, colours and font (the caller fills in what it drew).
bool isDc(HDC hdc);
DrawOp newOperation(HDC hdc, const char* kind);
void record(HDC hdc, DrawOp operation);

// The bitmaps and palettes: whether the handle is one, selecting it into a context (the object
// selected before), deleting it and describing it (GetObjectW).
bool isImageObject(HGDIOBJ h);
HGDIOBJ selectImageObject(HDC hdc, HGDIOBJ h);
BOOL deleteImageObject(HGDIOBJ h);
int describeImageObject(HGDIOBJ h, int size, void* out);
int imageObjectCount();

}  // namespace win::gdi::detail
