// What the manager command carries out after the manager dialog.
#pragma once

#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Lets the user select furnishing items of the current drawing and moves them into the drawing
// file: copied into its model space, the file saved (the previous one kept as backup), and only
// then erased here; the external reference of that drawing is reloaded.
MELVOR_EXPORT void moveItemsToDrawing(const CString& drawingPath);
