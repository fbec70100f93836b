// Stands in for the parts of the frame and of the message boxes that the text, block-insertion
// and scale helpers call, which this test program does not link: the working database, the
// user-interface module's drawing reader (read straight into the side database here), the
// language library's texts. The definitions are weak so that a
// stronger one elsewhere in the program (another test's stand-in or the frame) takes precedence.
#include "ZubAnnotationStandIns.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "PDB_Error.h"
#include "ZubBindUI.h"
#include "ZubDocGuards.h"
#include "ZubLibDBX.h"
#include "ZubReportRecorder.h"

#define ZUBTEST_WEAK __attribute__((weak))

namespace zubtest {
// The boxes are kept by the shared report recorder of this test program.
std::vector<std::wstring>& annotationBoxes() { return recordedBoxes(); }
}  // namespace zubtest

ZUBTEST_WEAK AcDbDatabase* GetCurrentDataBase() { return acdbHostApplicationServices()->workingDatabase(); }

ZUBTEST_WEAK int readDwgDbxAfterNew(AcDbDatabase* database, const ACHAR* fileName) {
    return database != nullptr && database->readDwgFile(fileName, 0x20) == Acad::eOk ? 1 : 0;
}

ZUBTEST_WEAK const wchar_t* ZubLoadResString(UINT id) {
    return id == 16071 ? L"The block drawing %s cannot be found." : L"";
}
