// The host's preview of a drawing file, drawn into a window. Headless, it draws nothing: each
// call is recorded with its drawing, window and answer, for tests to read.
#pragma once

#include <string>
#include <vector>

#include "adesk.h"

// Shows the preview stored in the drawing file in the window (an HWND); false when there is no
// window or no drawing of that name (found as acdbDrawingFilePath finds it). pBgColor, when
// given, is the background (0x00BBGGRR).
bool acdbDisplayPreviewFromDwg(const ACHAR* pszDwgfilename, void* pPreviewWnd, const Adesk::UInt32* pBgColor = nullptr);

namespace acdb::preview {

struct Shown {
    std::wstring file;
    void* window = nullptr;
    bool shown = false;
};
// The calls since the last clear, oldest first.
const std::vector<Shown>& shownPreviews();
void clearShownPreviews();

}  // namespace acdb::preview
