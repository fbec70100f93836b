// A bitmap resource shown stretched over a window's client area. The bitmap and its palette are
// loaded from the current resource module at every drawing and freed before the drawing ends.
#pragma once

#include "CString.h"
#include "wingdi.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

class CDC;
class CWnd;

class ArchBitmap {
public:
    DORVANUI_EXPORT ArchBitmap();
    DORVANUI_EXPORT virtual ~ArchBitmap();
    // The resource name: "#<number>" names the bitmap with that numeric id. A null or empty name
    // keeps the old one.
    DORVANUI_EXPORT void InitResName(LPCWSTR name);

    // The bitmap of the resource in the module, with a palette from its colour table in
    // `palette` (none for bitmaps of more than 8 bits without a colours-used count). Null (and no
    // palette) for an empty name, a missing resource or one too short for its header, colour
    // table and pixels. The caller deletes both.
    HBITMAP LoadResourceBitmap(HINSTANCE instance, HPALETTE* palette) const;
    // Draws the bitmap of the current resource module stretched over the window's client area,
    // into `dc` or, without one, into a paint context of the window. A missing bitmap draws
    // nothing.
    void DrawBitmap(CWnd* window, CDC* dc = nullptr) const;

private:
    CString m_resName;
};
