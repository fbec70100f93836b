// The stamp-block update command: reloads the stamp block definitions that the drawing's rooms and
// space groups use from the block folder, then lets the update engine refresh their stamps.
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CBlockRefInsert.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesCmd.h"
#include "ZubUpdateReasons.h"
#include "fileapi.h"

namespace {

// The stamp block names of the rooms and groups, each once, in the order first met.
std::vector<CString> stampBlockNames(const AcDbObjectIdArray& ids) {
    std::vector<CString> names;
    for (int i = 0; i < ids.length(); ++i) {
        QuorvelSpaceBase* object = nullptr;
        if (acdbOpenObject(object, ids[i], AcDb::kForRead) != Acad::eOk || object == nullptr) continue;
        CStringArray blocks;
        object->getCStringArrayMember(QuorvelSpaceBase::kStampBlocks, blocks);
        object->close();
        for (int b = 0; b < blocks.GetSize(); ++b) {
            const CString& name = blocks[b];
            bool known = name.IsEmpty();
            for (const CString& n : names) known = known || n == name;
            if (!known) names.push_back(name);
        }
    }
    return names;
}

}  // namespace

void BlocksUpdateCommand() {
    ZubNoSwitchingDocs noSwitching;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    ZubLockDocument lock(db);
    AcDbObjectIdArray ids = QuorvelSpacePrefs::getIdArrayRoom(db);
    ids.append(QuorvelSpacePrefs::getIdArrayHier(db));
    const std::vector<CString> names = stampBlockNames(ids);

    CZubAecSpacesApp& app = GetAppFromDbx();
    app.bKavraxUpdating = 1;
    CString folder = app.strBlockDir + L"\\";
    if (!app.strBlockLangDir.IsEmpty()) folder += app.strBlockLangDir + L"\\";
    for (const CString& name : names) {
        const CString path = folder + name + L".Dwg";
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) continue;  // no file: left as it is
        const ZUB_CBlockRefInsert definition(path);
        if (definition.m_iValid == 0) ZubInternalErrorText(0, L"ZubSpacesCmd", __LINE__, path);
    }
    if (!ids.isEmpty()) {
        QuorvelSpacePrefs::appendIdRoomToUpdate(ids, zubreason::kAttributes, db);
        GetAppFromDbx().updateRooms(db);
    }
    app.bKavraxUpdating = 0;
}
