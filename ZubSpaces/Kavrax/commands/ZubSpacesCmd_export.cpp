// The area-list command: the floor-area tree of the drawing's area groups as a text file beside
// the drawing.
#include "ZubSpacesCmd.h"

#include "AcApDocManager.h"
#include "AcApDocument.h"
#include "AcDbHostApplicationServices.h"
#include "CFileException.h"
#include "CStdioFile.h"
#include "PDB_Error.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZubAreaList.h"
#include "win/atomic_file.h"
#include "win/paths.h"
#include "win/text.h"

#include <cstdio>
#include <optional>
#include <string>

void ExpAreaCommand() {
    AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (document == nullptr || db == nullptr || document->fileName() == nullptr) return;
    double factor = 1.0;
    getAreaUnitFactor(db, factor);
    const CString path = areaListFileName(document->fileName());
    if (path.IsEmpty()) return;

    // Written under a name of its own beside the list and put in its place when whole, so that
    // a failure leaves the list before as it was. A drawing without a suitable root leaves an
    // empty list.
    const auto native = win::paths::toNative(path.GetString());
    std::string temp;
    std::optional<std::string> failure = native ? win::createTempBeside(*native, temp) : std::string("no such drive");
    if (!failure) {
        CStdioFile file;
        if (!file.Open(win::paths::fromNative(temp).c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
            failure = "cannot open " + temp;
        } else {
            AcDbObjectIdArray roots;
            try {
                if (ZUB_CAecAreaGroup::getAllRoots(roots, db)) writeAreaList(file, roots, factor);
                file.Close();
            } catch (CFileException* error) {
                failure = "the disk is full or the file cannot be written";
                error->Delete();
                file.Abort();
            }
        }
        if (failure) ::remove(temp.c_str());
        else failure = win::replaceByTemp(temp, *native);
    }
    if (failure) {
        const CString text = L"cannot write " + path + L": " + CString(win::fromUtf8(*failure).c_str());
        ZubInternalErrorText(0, __FILE__, __LINE__, text);
    }
}
