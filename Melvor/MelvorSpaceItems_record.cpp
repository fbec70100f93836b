// The space items recorded while the space command runs: each new space takes the settings of
// the open create-room dialog, a new tag becomes the last item's.
#include "MelvorSpaceItems.h"

#include <memory>

#include "AcDbObject.h"
#include "MelvorCreateRoomDlg.h"
#include "acedsysvar.h"
#include "adscodes.h"
#include "rxclass.h"

void recordAppendedObject(AcDbObject* object) {
    if (!pendingSpaceItemsRecording() || object == nullptr) return;
    // isA gives the object's own class, so an object of a derived class matches neither name and
    // is ignored.
    const AcRxClass* cls = object->isA();
    if (cls == nullptr) return;
    const CString className = cls->name();
    if (className == L"AecDbSpace") {
        CDlgCreateRoom* dialog = openedCreateRoomDlg();
        if (dialog == nullptr) return;
        auto item = std::make_unique<CSpaceItem>();
        CString prefix;
        dialog->getSpaceSettings(item->m_roomName, item->m_zoneId, item->m_number, prefix, item->m_usePosition,
                                 item->m_rotate, item->m_fixedNumber, item->m_listName);
        // For a zone with a fixed number the prefix stays empty; applyNumbers would not write it
        // either.
        if (!item->m_fixedNumber) item->m_prefix = prefix;
        resbuf lastPoint{};
        if (item->m_usePosition && acedGetVar(L"LASTPOINT", &lastPoint) == RTNORM)
            item->m_tagPoint = AcGePoint3d(lastPoint.resval.rpoint[0], lastPoint.resval.rpoint[1],
                                           lastPoint.resval.rpoint[2]);
        item->m_spaceId = object->objectId();
        appendPendingSpaceItem(std::move(item));
    } else if (className == L"AecDbMvBlockRef") {
        const std::vector<std::unique_ptr<CSpaceItem>>& items = pendingSpaceItems();
        // The tag goes to the newest item, so each space must be appended before its tag: space A,
        // tag 1, space B, tag 2 pairs A with 1 and B with 2. A second tag replaces the first, and
        // a tag before any space is dropped.
        if (!items.empty()) items.back()->m_tagId = object->objectId();
    }
}
