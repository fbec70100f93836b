// The named views over the rooms and space groups of a drawing that the database front end
// shows (DWF output).
#include <cmath>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbViewTable.h"
#include "EedEntityHelpers.h"
#include "MyTrans.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUtil.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesRoomViews";

// One view per room or space group, named after its handle, framing its extents.
void makeRoomViews(AcDbDatabase* db, const AcDbObjectIdArray& ids) {
    // The table stays open for write through the whole loop, because new records are added to it;
    // if it cannot be opened, no view is made or changed.
    AcDbObjectPointer<AcDbViewTable> views(db->viewTableId(), AcDb::kForWrite);
    if (views.openStatus() != Acad::eOk) return;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull()) continue;
        AcDbObjectPointer<QuorvelSpaceBase> object(ids[i], AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) continue;
        const CString name = L"Arch_" + ZUB_GetcStrHandle(object.object());
        AcDbObjectPointer<AcDbViewTableRecord> view;
        // The handle gives each object a fixed name, so a later run finds the view made earlier
        // and reframes it instead of adding a second one.
        if (views->has(name)) {
            AcDbViewTableRecord* record = nullptr;
            if (!ZUB_CHECK_AS(kSource, views->getAt(name, record, AcDb::kForWrite) == Acad::eOk && record != nullptr))
                continue;
            // The holder takes over the open record and closes it at the end of this pass.
            view.acquire(record);
        } else {
            // Deleted by the holder until the table takes it over.
            view.create();
            if (!ZUB_CHECK_AS(kSource, view->setName(name) == Acad::eOk)) continue;
            view->setIsPaperspaceView(false);
            if (!ZUB_CHECK_AS(kSource, views->add(view.object()) == Acad::eOk)) continue;
        }
        AcDbExtents extents;
        // An object without extents is passed over here: an existing view keeps its old frame, a
        // new one stays in the table with its default frame.
        if (object->getExtents(extents)) {
            const AcGePoint3d min = extents.minPoint(), max = extents.maxPoint();
            ads_point centre = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
            trans_WCS_UCS(centre);
            view->setCenterPoint(AcGePoint2d(centre[0], centre[1]));
            // The factor leaves a margin of 5 percent on each side: extents from y = 0 to y = 10
            // give a height of 11 around the centre 5.
            view->setHeight(std::fabs(min.y - max.y) * 1.1);
            view->setWidth(std::fabs(min.x - max.x) * 1.1);
        }
    }
}

}  // namespace

void CZubSpacesAppUI::CreateDwfFile() {
    if (!ZUB_CHECK_AS(kSource, acDocManager != nullptr)) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return;
    // Held until the method returns, so that the view table is written under the document lock.
    ZubLockDocument lock(db);
    AcDbObjectIdArray ids = QuorvelSpacePrefs::getIdArrayRoom(db);
    ids.append(QuorvelSpacePrefs::getIdArrayHier(db));
    CZubAecSpacesApp& app = GetAppFromDbx();
    // The flag covers the whole time the view table is written and is reset by hand, so a return
    // added between the two assignments would leave it set.
    app.bKavraxUpdating = 1;
    if (!ids.isEmpty()) makeRoomViews(db, ids);
    app.bKavraxUpdating = 0;
}
