// Rack hatching: ARCH_HATCH_RACK copies the hatch of each rack's view block into the drawing,
// placed like the rack, on the layer of its rack type, and puts rack and hatch into a rack group;
// ARCH_EXPLODE_GROUP dissolves the group of a picked entity.
#include "MelvorRackHatch.h"

#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbGroup.h"
#include "AcDbHatch.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcGeMatrix3d.h"
#include "AecDbMvBlock.h"
#include "MelvorBlockEvalCmds.h"
#include "MelvorCommands.h"
#include "MelvorDrawingUtils.h"
#include "MelvorFurniture.h"
#include "MelvorMerchandising.h"
#include "MelvorTexts.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "afxmsgbox.h"
#include "detail/ZubCheck.h"

namespace {

// Gives picked racks a solid hatch taken from their view blocks and ties rack and hatch together
// in a named group. The command turns the rack type into a layer and colour, provides the layer
// and then handles the picked racks one after another. A rack's group is found by the handle in
// the group's name. Hatches already in that group are only moved to the layer; otherwise a
// transformed copy is placed and joined to the group, or to a new one. What the steps share lies
// in the drawing itself, so they pass object ids and open the objects when needed.
constexpr const wchar_t* kSource = L"MelvorRackHatch";

CString handleText(const AcDbObject& object) {
    AcDbHandle handle;
    object.getAcDbHandle(handle);
    // A handle has 64 bits and so at most 16 hexadecimal digits; the 17th element keeps the
    // terminating null.
    ACHAR buffer[17] = {};
    handle.getIntoAsciiBuffer(buffer);
    return CString(buffer);
}

// The layer and colour of a rack type: the merchandising setting, else the default.
struct RackType {
    CString layer;
    int colour;
};

// Type 2 starts from the promotion defaults and any other value from those for high racks. Layer
// and colour are replaced separately, so a configured layer can go with the default colour.
RackType rackType(int type) {
    const bool promotion = type == 2;
    RackType result{promotion ? L"M_hatch_racks_aktion" : L"M_hatch_racks", promotion ? 132 : 252};
    CString text;
    if (getMerchandisingValue(promotion ? kMerchLayerHatch2 : kMerchLayerHatch, text)) result.layer = text;
    if (getMerchandisingValue(promotion ? kMerchColourHatch2 : kMerchColourHatch, text))
        result.colour = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    return result;
}

// Moves the hatches of the group to the layer; whether it held one.
bool moveGroupHatches(AcDbObjectId groupId, const CString& layer) {
    // The ids are copied out in an inner scope, so that the group is closed again before its
    // members are opened for writing.
    AcDbObjectIdArray members;
    {
        AcDbObjectPointer<AcDbGroup> group(groupId, AcDb::kForRead);
        if (group.openStatus() != Acad::eOk) return false;
        group->allEntityIds(members);
    }
    bool any = false;
    for (int i = 0; i < members.length(); ++i) {
        // The typed open fails for members that are not hatches, such as the racks and labels, and
        // the loop passes over them.
        AcDbObjectPointer<AcDbHatch> hatch(members[i], AcDb::kForWrite);
        if (hatch.openStatus() != Acad::eOk) continue;
        hatch->setLayer(layer, true);
        any = true;
    }
    return any;
}

// The hatch of the first view block of the rack whose definition has one.
AcDbObjectId viewBlockHatch(const AecDbMvBlockRef& rack) {
    for (const AecMvBlockViewInstance& instance : rack.viewInstances()) {
        // The record is owned here and freed at the end of each pass; only the hatch id, a plain
        // value, leaves the function.
        std::unique_ptr<CBlockDefinition> record(readBlockDefinition(instance.blockId));
        if (record != nullptr && !record->m_hatchId.isNull()) return record->m_hatchId;
    }
    return AcDbObjectId();
}

// The copy of the view block's hatch placed like the rack, in the current space at the bottom of
// the draw order; the null id (after the message for a refused placement) when there is none.
AcDbObjectId placeHatchCopy(AcDbObjectId hatchId, const AcGeMatrix3d& placement, const RackType& type) {
    std::unique_ptr<AcDbHatch> copy;
    {
        AcDbObjectPointer<AcDbHatch> hatch(hatchId, AcDb::kForRead);
        if (hatch.openStatus() != Acad::eOk) return AcDbObjectId();
        // The clone belongs to no database yet. It can be changed freely, and the unique_ptr
        // deletes it on each early return before the append.
        copy.reset(AcDbHatch::cast(hatch->clone()));
    }
    if (copy == nullptr) return AcDbObjectId();
    // An associative hatch follows boundary entities, and those stay behind in the view block; the
    // copy has to stand on its own loops.
    copy->setAssociative(false);
    if (!copy->isSolidFill()) copy->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    // The transformation comes before the append, so a refused one, as with different scales in x
    // and y, leaves nothing in the drawing.
    if (copy->transformBy(placement) != Acad::eOk) {
        AfxMessageBox(L"Hatch cannot be unevenly scaled!", MB_OK);
        return AcDbObjectId();
    }
    // Colour 256 is ByLayer: the colour of the rack type reaches the hatch through its layer,
    // which the command has provided beforehand.
    copy->setColorIndex(256);
    copy->setLayer(type.layer);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectPointer<AcDbBlockTableRecord> space(db->currentSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    // The append is tried only when the space is open. If either step fails, the copy is still
    // owned here and is deleted on return.
    if (!ZUB_CHECK_AS(kSource, space.openStatus() == Acad::eOk && space->appendAcDbEntity(id, copy.get()) == Acad::eOk))
        return AcDbObjectId();
    space.close();
    // After the append the database owns the hatch, so ownership is released and the object only
    // closed. Space and hatch are both closed before the draw-order call, which gets just the id.
    copy.release()->close();
    moveEntityToBottom(id, db);
    return id;
}

// Running the command again on a hatched rack moves the hatch in its group to the layer of the new
// type instead of laying a second one over it. The search for a view block hatch starts only when
// there is no group or the group holds no hatch.
void hatchRack(AcDbObjectId rackId, const RackType& type) {
    AcGeMatrix3d placement;
    AcDbObjectId hatchId;
    CString handle;
    {
        AcDbObjectPointer<AecDbMvBlockRef> rack(rackId, AcDb::kForRead);
        if (rack.openStatus() != Acad::eOk) return;
        handle = handleText(*rack);
        AcDbObjectId groupId;
        if (findRackGroup(rackId, groupId) && moveGroupHatches(groupId, type.layer)) return;
        hatchId = viewBlockHatch(*rack);
        // The product acts from right to left: scale, then rotate about z, then move. With scale
        // 2, a rotation of 90 degrees and location (10, 0, 0), the point (1, 0, 0) goes to (2, 0,
        // 0), then (0, 2, 0), then (10, 2, 0).
        placement = AcGeMatrix3d::translation(rack->location().asVector()) *
                    AcGeMatrix3d::rotation(rack->rotation(), AcGeVector3d::kZAxis) *
                    AcGeMatrix3d::scaling(rack->scale());
    }
    if (hatchId.isNull()) {
        acutPrintf(L"\nNo hatch definition found in MV-Block with handle: %s", handle.GetString());
        return;
    }
    const AcDbObjectId copyId = placeHatchCopy(hatchId, placement, type);
    AcDbObjectIdArray others;
    if (!copyId.isNull()) others.append(copyId);
    // Without a copy a new group holds the rack alone and an existing one gets nothing.
    AcDbObjectId groupId;
    if (findRackGroup(rackId, groupId)) {
        appendToGroup(groupId, others);
    } else {
        AcDbObjectIdArray racks;
        racks.append(rackId);
        createRackGroup(racks, others, groupId);
    }
}

}  // namespace

// Whole parts are compared, with regard to case. In "G2_1AB_2C" the underscores stand at 2 and 6,
// so the first part is Mid(3, 3) = "1AB" and the last, with no underscore after it, is Mid(7) =
// "2C"; the handle "1A" is therefore not found.
bool rackGroupNameHasHandle(const CString& groupName, const CString& handle) {
    int start = groupName.Find(L'_');
    while (start >= 0) {
        const int next = groupName.Find(L'_', start + 1);
        const CString part = next < 0 ? groupName.Mid(start + 1) : groupName.Mid(start + 1, next - start - 1);
        if (part == handle) return true;
        start = next;
    }
    return false;
}

bool findRackGroup(AcDbObjectId entityId, AcDbObjectId& groupId) {
    ACHAR buffer[17] = {};
    entityId.handle().getIntoAsciiBuffer(buffer);
    const CString handle(buffer);
    const auto namesRack = [&](const wchar_t* key, AcDbObjectId) { return rackGroupNameHasHandle(CString(key), handle); };
    return findGroupOf(entityId, namesRack, groupId);
}

void appendToGroup(AcDbObjectId groupId, const AcDbObjectIdArray& ids) {
    AcDbObjectPointer<AcDbGroup> group(groupId, AcDb::kForWrite);
    if (group.openStatus() != Acad::eOk) return;
    for (int i = 0; i < ids.length(); ++i) group->append(ids[i]);
}

// Two racks with the handles 1A and 2B give the name "G2_1A_2B". The name is complete before the
// dictionary is opened, so a rack that cannot be read leaves the drawing unchanged. The order of
// the racks is part of the name.
bool createRackGroup(const AcDbObjectIdArray& racks, const AcDbObjectIdArray& others, AcDbObjectId& groupId) {
    CString name;
    name.Format(L"G%d", racks.length());
    AcDbDatabase* db = nullptr;
    for (int i = 0; i < racks.length(); ++i) {
        AcDbObjectPointer<AcDbEntity> rack(racks[i], AcDb::kForRead);
        if (rack.openStatus() != Acad::eOk) return false;
        name += L"_" + handleText(*rack);
        if (db == nullptr) db = rack->database();
    }
    // Reached without a database only when the list of racks is empty.
    if (db == nullptr) db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectPointer<AcDbDictionary> groups(db->groupDictionaryId(), AcDb::kForWrite);
    if (!ZUB_CHECK_AS(kSource, groups.openStatus() == Acad::eOk)) return false;
    auto group = std::make_unique<AcDbGroup>(name, true);
    AcDbObjectId id;
    if (!ZUB_CHECK_AS(kSource, groups->setAt(name, group.get(), id) == Acad::eOk)) return false;
    // Once setAt succeeds the database owns the group, which is still open for writing; it is
    // filled through the plain pointer and then closed, not deleted.
    AcDbGroup* made = group.release();
    for (int i = 0; i < racks.length(); ++i) made->append(racks[i]);
    for (int i = 0; i < others.length(); ++i) made->append(others[i]);
    made->close();
    groupId = id;
    return true;
}

void hatchRackCommand() {
    int type = 1;
    const int status = acedGetInt(L"\nType of rack: 1 for high racks, 2 for promotion: <1>: ", &type);
    // RTNONE means Enter without a number and takes the offered default; any other status, such as
    // a cancel, ends the command.
    if (status == RTNONE) type = 1;
    else if (status != RTNORM) return;
    if (type != 1 && type != 2) {
        AfxMessageBox(L"Only the values 1 and 2 are allowed", MB_OK);
        return;
    }
    const RackType rack = rackType(type);
    // The layer has to exist before hatches are put on it by name. It is provided before the
    // selection, so it stays in the drawing even when no rack is picked.
    ensureLayer(rack.layer, rack.colour, L"CONTINUOUS", false);
    AcDbObjectIdArray racks;
    if (selectMvBlockRefs(racks, melvorText(84)) == 0) return;
    for (int i = 0; i < racks.length(); ++i) hatchRack(racks[i], rack);
}

void explodeRackGroupCommand() {
    ads_name picked = {0, 0};
    ads_point at = {0, 0, 0};
    AcDbObjectId entityId;
    // An empty pick or a cancel ends the command without a message; the message further down is
    // for a picked entity that has no group.
    if (acedEntSel(L"\nSelect an entity belongig to the group to explode: ", picked, at) != RTNORM ||
        acdbGetObjectId(entityId, picked) != Acad::eOk)
        return;
    AcDbObjectId groupId;
    if (!findGroupOfEntity(entityId, groupId)) {
        AfxMessageBox(L"Entity does not belong to a group!", MB_OK);
        return;
    }
    AcDbObjectIdArray members;
    explodeGroup(groupId, members);
}
