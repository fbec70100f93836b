// The overview sketch of the room book: a room shown among the rooms of its hierarchy, beside
// its rows. The sketch gets its rows and its picture entry; the rooms are not drawn into it yet.
#include "MakeExlProt.h"

#include <memory>

#include "AcDbBlockTable.h"
#include "AecDbSpace.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZubMetaFile.h"
#include "ZubSpacesUI.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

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
    const CString path = addBild(m_iAktZeile);
    auto picture = std::make_unique<ZubCMetaFile>(path);
    picture->SetBackColor(kWhite);
    const int written = ZubCMetaFile::IsOffice95Alone() ? picture->CreatePictWMF(0) : picture->CreatePicture(0);
    if (!written) ZubInternalErrorText(0, __FILE__, __LINE__, path);
    return 1;
}
