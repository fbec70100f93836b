// Side drawings (picked, read into their own database, saved and released) and the zoom to given
// extents.
#include "OpenDrawing.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbViewTable.h"
#include "AcGeMatrix3d.h"
#include "CResourceManager.h"
#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZubDbHelpers.h"
#include "ZubDocGuards.h"
#include "acedads.h"
#include "acedinput.h"
#include "acedsysvar.h"
#include "afxmsgbox.h"
#include "afxres_chain.h"
#include "rxmfcapi.h"

namespace {

// Picks a drawing file, reads it into a database beside the open documents, saves and releases it,
// and separately turns extents into a view that is stored by name or made current. The choice
// yields only a path; ZUB_openDrawing then creates and fills a database, while ZUB_readDwgAfterNew
// fills one the caller made, and ZUB_closeOtherDrawing ends its life. Both view users go through
// ZUB_MakeViewFromExtents and own the record it hands back. Nothing is remembered between calls;
// the view settings are read from the host each time.
constexpr const wchar_t* kSource = L"OpenDrawing";
constexpr int kShareDenyWrite = 0x20;  // others may read the file, not write it
constexpr const wchar_t* kDrawingExtensions = L"Dwg;Dwt;DBf";
constexpr int kFileDialogFlags = 34;   // 2: no "type it" button; 32: no overwrite warning

// VIEWMODE bits.
constexpr int kPerspective = 1;
constexpr int kFrontClip = 2;
constexpr int kBackClip = 4;
constexpr int kFrontClipNotAtEye = 16;

// System variables read without checking: a failed read gives 0.
double realVar(const wchar_t* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.restype == RTREAL ? rb.resval.rreal : 0.0;
}
int shortVar(const wchar_t* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.restype == RTSHORT ? rb.resval.rint : 0;
}
// A text variable: true and its value, or false when it cannot be read or is no text.
bool textVar(const wchar_t* name, CString& value) {
    // The host allocates the string of a text variable, so it is copied into the caller's CString
    // and then freed here.
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR || rb.resval.rstring == nullptr) return false;
    value = rb.resval.rstring;
    std::free(rb.resval.rstring);
    return true;
}

// Whether the database is one the host works with: the current one or that of an open document.
// Those are never deleted here.
bool isDocumentDatabase(const AcDbDatabase* database) {
    if (database == acdbHostApplicationServices()->workingDatabase()) return true;
    // Without a document manager only the comparison with the working database counts.
    return acDocManager != nullptr && acDocManager->document(database) != nullptr;
}

// Failed also covers a cancelled dialog; CurrentDrawing is the one outcome that leads to another
// round in ZUB_openDrawingSelection.
enum class Pick { Chosen, Failed, CurrentDrawing };

// One round of the drawing choice: the host's file dialog with the host's own resources current.
Pick pickDrawing(CString& fileName, const CString& title) {
    fileName = L"";
    // The owner releases the buffer, and the path the dialog puts into it, on every return below.
    std::unique_ptr<resbuf, int (*)(resbuf*)> answer(acutNewRb(RTSTR), acutRelRb);
    if (!answer) return Pick::Failed;
    CResourceManager scope(0);
    HINSTANCE hostResources = acedGetAcadResourceInstance();
    if (hostResources == nullptr) return Pick::Failed;
    AfxSetResourceHandle(hostResources);

    if (acedGetFileD(title, nullptr, kDrawingExtensions, kFileDialogFlags, answer.get()) != RTNORM ||
        answer->restype != RTSTR || answer->resval.rstring == nullptr)
        return Pick::Failed;
    // The path is handed over before the last checks, so the caller's string can be filled
    // although the result is Failed or CurrentDrawing; only the result tells whether it may be
    // used.
    fileName = answer->resval.rstring;
    CString name, prefix;
    if (!textVar(L"DWGNAME", name) || !textVar(L"DWGPREFIX", prefix)) return Pick::Failed;
    // DWGPREFIX "C:\Proj\" and DWGNAME "Plan.dwg" join to "C:\Proj\Plan.dwg"; a picked
    // "c:\proj\plan.dwg" therefore counts as the current drawing.
    return fileName.CompareNoCase(prefix + name) == 0 ? Pick::CurrentDrawing : Pick::Chosen;
}

}  // namespace

int ZUB_MakeViewFromExtents(AcDbViewTableRecord*& view, AcDbExtents& extents, const double& factor) {
    // Corners (0,0) and (10,4) with factor 1.1 give the centre (5,2), scaled corners (-0.5,-0.2)
    // and (10.5,4.2), and so a view 11 wide and 4.4 high. Only these copies are flattened, which
    // puts the scaling centre at z = 0.
    AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
    low.z = high.z = 0.0;
    const AcGePoint3d centre = low + (high - low) / 2.0;
    extents.transformBy(AcGeMatrix3d::scaling(factor, centre));
    const AcGePoint3d scaledLow = extents.minPoint(), scaledHigh = extents.maxPoint();

    view = new AcDbViewTableRecord();
    view->setCenterPoint(AcGePoint2d(centre.x, centre.y));
    view->setHeight(std::fabs(scaledHigh.y - scaledLow.y));
    view->setWidth(std::fabs(scaledHigh.x - scaledLow.x));
    view->setViewDirection(AcGeVector3d(0.0, 0.0, 1.0));
    view->setLensLength(realVar(L"LENSLENGTH"));
    view->setViewTwist(realVar(L"VIEWTWIST"));
    const int mode = static_cast<short>(shortVar(L"VIEWMODE"));
    view->setPerspectiveEnabled((mode & kPerspective) != 0);
    view->setFrontClipEnabled((mode & kFrontClip) != 0);
    view->setBackClipEnabled((mode & kBackClip) != 0);
    // This bit works the other way round: set means not at the eye. A VIEWMODE of 18 (16 + 2)
    // gives front clipping on, at its own distance.
    view->setFrontClipAtEye((mode & kFrontClipNotAtEye) == 0);
    // TILEMODE 0 alone means a layout; only viewport 1 there is the sheet itself, the others look
    // into model space.
    const bool paperSpace = shortVar(L"TILEMODE") == 0 && shortVar(L"CVPORT") == 1;
    view->setIsPaperspaceView(paperSpace);
    view->setFrontClipDistance(paperSpace ? 0.0 : realVar(L"FRONTZ"));
    view->setBackClipDistance(paperSpace ? 0.0 : realVar(L"BACKZ"));
    // The view centre is measured from the target, so a target other than the origin would move
    // the picture away from the extents.
    view->setTarget(AcGePoint3d(0.0, 0.0, 0.0));
    return 1;
}

int ZUB_SaveViewFromExtents(AcDbExtents& extents, CString& viewName, const int& replace, const double& factor) {
    AcDbViewTableRecord* record = nullptr;
    const int result = ZUB_MakeViewFromExtents(record, extents, factor);
    std::unique_ptr<AcDbViewTableRecord> owned(record);  // freed unless the table takes it
    AcDbDatabase* database = ZUB_getPointerToCurrentDatabase();
    // From here on the result stays that of making the view, so a 1 does not tell the caller that
    // the view was stored.
    if (!owned || database == nullptr) return result;

    // The document must be locked before its table is opened for writing; declared before the
    // table, the lock also outlasts the table's close.
    ZubLockDocument lock(database);
    AcDbViewTable* table = nullptr;
    if (database->getViewTable(table, AcDb::kForWrite) != Acad::eOk || table == nullptr) return result;
    if (table->has(viewName)) {
        if (replace != 0) {
            AcDbViewTableRecord* old = nullptr;
            if (table->getAt(viewName, old, AcDb::kForWrite) == Acad::eOk && old != nullptr) {
                old->erase();
                old->close();
            }
        } else {
            while (table->has(viewName)) viewName = L"#" + viewName;
        }
    }
    owned->setName(viewName);
    // Once added, the record belongs to the database and must be closed, not deleted; if adding
    // fails, the owner still deletes it.
    if (table->add(owned.get()) == Acad::eOk) owned.release()->close();
    table->close();
    return result;
}

int ZUB_ZoomToExtents(AcDbExtents extents, const double& factor) {
    // The view maker scales the extents it is given, so it works on a copy.
    AcDbExtents copy = extents;
    AcDbViewTableRecord* view = nullptr;
    ZUB_MakeViewFromExtents(view, copy, factor);
    const std::unique_ptr<AcDbViewTableRecord> owned(view);
    return owned && acedSetCurrentView(owned.get(), nullptr) == Acad::eOk ? 1 : 0;
}

int ZUB_openDrawingSelection(CString& fileName, const CString& title) {
    for (;;) {
        const Pick pick = pickDrawing(fileName, title);
        if (pick != Pick::CurrentDrawing) return pick == Pick::Chosen ? 1 : 0;
        // Retry opens the dialog again; with Cancel the result is 0, though the string still holds
        // the current drawing's path.
        if (AfxMessageBox(title, MB_RETRYCANCEL) != IDRETRY) return 0;
    }
}

int ZUB_openDrawing(AcDbDatabase*& database, const CString& fileName, int) {
    // The first argument leaves out the default drawing contents, because readDwgFile needs an
    // empty database.
    database = new (std::nothrow) AcDbDatabase(false, false);
    if (database == nullptr) {
        ZubInternalError(0, kSource, 102);
        return 0;
    }
    if (database->readDwgFile(fileName, kShareDenyWrite, false, nullptr) != Acad::eOk) {
        ZubInternalError(0, kSource, 94);
        delete database;
        database = nullptr;
        return 0;
    }
    return 1;
}

// The caller keeps the database whether or not reading works, and must have created it without
// default contents. Unlike ZUB_openDrawing, a failure is not reported here.
int ZUB_readDwgAfterNew(AcDbDatabase* database, const ACHAR* fileName) {
    if (database == nullptr || fileName == nullptr) return 0;
    return database->readDwgFile(fileName, kShareDenyWrite, false, nullptr) == Acad::eOk ? 1 : 0;
}

int ZUB_closeOtherDrawing(AcDbDatabase*& database, const int& save, const CString& fileName) {
    if (database == nullptr) return 1;
    int result = 1;
    if (save != 0) {
        // The given name wins; an empty one falls back to the file the database came from, and
        // with neither the save fails.
        CString target = fileName;
        if (target.IsEmpty()) {
            const ACHAR* own = nullptr;
            if (database->getFilename(own) == Acad::eOk && own != nullptr) target = own;
        }
        result = !target.IsEmpty() && database->saveAs(target, true, AcDb::kDHL_1800, nullptr) == Acad::eOk ? 1 : 0;
    }
    // After a failed save the database stays alive, so its changes are not lost and the caller can
    // try another name. A document's database is left in place with result 1 and the pointer
    // unchanged.
    if (result == 1 && !isDocumentDatabase(database)) {
        delete database;
        database = nullptr;
    }
    return result;
}
