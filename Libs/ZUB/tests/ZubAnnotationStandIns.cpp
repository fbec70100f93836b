// Stands in for the parts of the frame that the text, block-insertion and scale helpers call:
// the working database and the language library's texts (the drawing reader is the frame's own,
// bound to the test DorvanUI module). The definitions are weak so that a stronger one elsewhere
// in the program takes precedence.
#include "ZubAnnotationStandIns.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "ZubDocGuards.h"
#include "ZubResString.h"
#include "ZubReportRecorder.h"

#define ZUBTEST_WEAK __attribute__((weak))

namespace zubtest {
// The boxes are kept by the shared report recorder of this test program.
std::vector<std::wstring>& annotationBoxes() { return recordedBoxes(); }
}  // namespace zubtest

ZUBTEST_WEAK AcDbDatabase* GetCurrentDataBase() { return acdbHostApplicationServices()->workingDatabase(); }


ZUBTEST_WEAK const wchar_t* ZubLoadResString(UINT id) {
    return id == 16071 ? L"The block drawing %s cannot be found." : L"";
}
