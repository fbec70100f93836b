// The overview sketch of the room book: a room shown among the rooms of its hierarchy, beside
// its rows. The sketch gets its rows and the place of its picture; the rooms are not drawn into it yet.
#include "MakeExlProt.h"

#include "AcDbBlockTable.h"
#include "AecDbSpace.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZubSpacesUI.h"

namespace {

// The objects the overview of `id` shows: a room's siblings in its hierarchy (the room alone
// without one), an AEC space alone, nothing for a hierarchy. False for any other object.
bool overviewObjects(const AcDbObjectId& id, AcDbObjectIdArray& shown) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk || object == nullptr) return false;
    bool known = true;
    if (auto* room = QuorvelSpace::cast(object)) {
        const AcDbObjectId parentId = room->getObjectIdMember(QuorvelSpaceBase::kIdParent);
        QuorvelSpaceGroup* parent = nullptr;
        if (!parentId.isNull() && acdbOpenObject(parent, parentId, AcDb::kForRead) == Acad::eOk && parent != nullptr) {
            shown = parent->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
            parent->close();
        } else {
            shown.append(id);
        }
    } else if (AecDbSpace::cast(object) != nullptr) {
        shown.append(id);
    } else if (QuorvelSpaceGroup::cast(object) == nullptr) {
        known = false;
    }
    object->close();
    return known;
}

}  // namespace

int ZUB_CExlProtokoll::zeichneUebersicht(AcDbObjectId id, bool, AcDbObjectIdArray&) {
    AcDbObjectIdArray shown;
    if (!overviewObjects(id, shown)) return 0;
    if (shown.isEmpty()) return 1;
    neueZeile(kZeilePlain);
    neueZeile(kZeilePlain);
    if (m_iReportKind == 1) {
        const CString name = addBildBlock(m_iAktZeile, id, 0);
        AcDbBlockTableRecord* block = nullptr;
        int create = 1, erase = 1;
        if (!theSpacesAppUI.openBlockDefinition(block, create, erase, name, AcDb::kForWrite, id.database()) ||
            block == nullptr)
            return 0;
        block->close();
        return 1;
    }
    // The rooms are not drawn into the overview yet, so its picture would stay empty: no file is
    // written and none is placed or looked for. The rows keep the picture's place and number.
    m_iBildAnkerZeile = m_iAktZeile;
    ++m_iBildZaehler;
    return 1;
}
