// What the manager command carries out after the manager dialog.
#pragma once

#include <vector>

#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Lets the user select furnishing items of the current drawing and moves them into the drawing
// file: copied into its model space, the file saved (the previous one kept as backup), and only
// then erased here; the external reference of that drawing is reloaded.
MELVOR_EXPORT void moveItemsToDrawing(const CString& drawingPath);

// The drawings to attach when the manager's chosen drawing is opened (paths without extension);
// kept until the next run of the manager.
MELVOR_EXPORT void setAttachList(const std::vector<CString>& paths);
// In the application context: activates the drawing when it is open already; otherwise opens it,
// makes it current and attaches each listed drawing the drawing does not reference yet.
MELVOR_EXPORT void openDrawingAndAttach(const CString& drawingPath);
