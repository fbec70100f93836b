// The run-time object's lists of all rooms or all hierarchy nodes of a drawing, as the room
// settings keep them.
#include "ZubSpacesApp.h"

#include "QuorvelSpacePrefs.h"

int CZubAecSpacesApp::getArrayOfAllObjects(const CString& key, AcDbObjectIdArray& ids, AcDbDatabase* pDb) {
    AcDbObjectIdArray found;
    if (key.CompareNoCase(L"ZUB_RAUM") == 0) found = QuorvelSpacePrefs::getIdArrayRoom(pDb);
    else if (key.CompareNoCase(L"ZUB_HIER") == 0) found = QuorvelSpacePrefs::getIdArrayHier(pDb);
    ids.append(found);
    return 1;
}
