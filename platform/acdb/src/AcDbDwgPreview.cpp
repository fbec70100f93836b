/*
 * Keeps a process-wide list of preview requests and reports whether each had a window and a
 * drawing file that was found; it draws nothing itself.
 */
#include "AcDbDwgPreview.h"

#include "AcDbDxfFile.h"

namespace {

std::vector<acdb::preview::Shown>& shown() {
    static std::vector<acdb::preview::Shown> calls;
    return calls;
}

}  // namespace

bool acdbDisplayPreviewFromDwg(const ACHAR* pszDwgfilename, void* pPreviewWnd, const Adesk::UInt32*) {
    const bool found = pPreviewWnd != nullptr && acdbDrawingFilePath(pszDwgfilename).has_value();
    // Failed requests are recorded too, with a null name stored as empty.
    shown().push_back({pszDwgfilename != nullptr ? pszDwgfilename : L"", pPreviewWnd, found});
    return found;
}

namespace acdb::preview {

const std::vector<Shown>& shownPreviews() { return shown(); }

void clearShownPreviews() { shown().clear(); }

}  // namespace acdb::preview
