/*
 * Finishes the set-up of a drawing from the id lists that the application object gathered while
 * reading it. The lists are copied, registered in the settings, walked for reactors and queued;
 * then the originals are emptied and a single updateRooms call works with regeneration held back.
 * The registered application is added last, whether or not there were ids.
 */
#include "ZubSpacesDwgSetup.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbRegAppTable.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"

namespace {

constexpr const wchar_t* kRegApp = L"KAV_RIN";

void addRegisteredApplication(AcDbDatabase* db) {
    AcDbRegAppTable* table = nullptr;
    if (db == nullptr || db->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk || table == nullptr) return;
    auto* record = new AcDbRegAppTableRecord();
    record->setName(kRegApp);
    // Once added, the record belongs to the table and may only be closed, not deleted.
    if (table->add(record) == Acad::eOk) record->close();
    else delete record;  // the drawing has the application already
    table->close();
}

}  // namespace

void initSpacesDwg(AcDbDatabase* pDb) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    const AcDbObjectIdArray hierarchies = app.idsHierarchiesRead;
    const AcDbObjectIdArray rooms = app.idsRoomsRead;
    if (!rooms.isEmpty() || !hierarchies.isEmpty()) {
        QuorvelSpacePrefs::setIdArrayRoom(rooms, pDb);
        QuorvelSpacePrefs::setIdArrayHier(hierarchies, pDb);
        QuorvelSpacePrefs::addScaleReactor(pDb);
        AcDbObjectIdArray all = hierarchies;
        all.append(rooms);
        for (int i = 0; i < all.length(); ++i) {
            if (all[i].isNull()) continue;
            AcDbObjectPointer<QuorvelSpaceBase> object(all[i], AcDb::kForRead);
            if (object.openStatus() != Acad::eOk) continue;
            int inModelSpace = 0;
            // The return value says whether the owner could be read, inModelSpace what it is; both
            // must hold.
            if (ZUB_IsInModelSpace(object, inModelSpace) && inModelSpace) {
                // Objects are opened for read and raised to write only where reactors are due.
                ZUB_CUpgradeOpenEntity upgrade(object);
                if (upgrade.isWriteEnabled()) object->createAndAddReactors();
            }
        }
        // Rooms carry the hierarchies' bit 0x8 plus 0x800.
        QuorvelSpacePrefs::appendIdRoomToUpdate(rooms, 0x808, pDb);
        QuorvelSpacePrefs::appendIdRoomToUpdate(hierarchies, 0x8, pDb);
    }
    // Emptied so that a later call does not register the same ids again.
    app.idsRoomsRead.setLogicalLength(0);
    app.idsHierarchiesRead.setLogicalLength(0);
    // No host command may run while a drawing is set up: the regeneration stays pending.
    app.bSuppressRegen = 1;
    app.updateRooms(acdbHostApplicationServices()->workingDatabase());
    app.bSuppressRegen = 0;
    addRegisteredApplication(pDb);
}
