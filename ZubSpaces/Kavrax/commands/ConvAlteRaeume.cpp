/*
 * Turns block-based rooms into QuorvelSpace and QuorvelSpaceGroup objects in two phases.
 * ConvertOldRooms first reads the candidate blocks of model space and those linked to them, and
 * only then converts, because converting erases blocks whose links the reading needs.
 * COldRoom::read follows the extended data to outlines or children and may draw closed polylines
 * on the way. convertList makes the new objects and notes each id in its COldRoom, and
 * linkChildren uses those ids to rebuild the hierarchy. The conversion works through the shared
 * theSpacesAppUI and leaves the made ids in the object from GetAppFromDbx.
 */
#include "ConvAlteRaeume.h"

#include <memory>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "PolylineFromLines.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CBlockAttrib.h"
#include "ZUB_CBlockRefInsert.h"
#include "ZUB_MVBlock.h"
#include "ZubLayerKeys.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedprint.h"
#include "acedstatus.h"
#include "adsdef.h"

namespace {

constexpr const wchar_t* kSource = L"ConvAlteRaeume";
constexpr const wchar_t* kApp = L"PLAVEX-ARCH";
constexpr UINT kTextConverted = 5164, kTextSelectBlock = 5165;

using B = QuorvelSpaceBase;
using OldRooms = std::vector<std::unique_ptr<COldRoom>>;

// The "PLAVEX-ARCH" data of the object; null without. The caller releases it.
resbuf* oldRoomData(const AcDbObject& object) { return object.xData(kApp); }

// Owns one result-buffer list and releases it on every way out of the scope. A copy would release
// the same list twice, so keep it local; code that swaps the pointer must release the old list
// first.
struct DataHolder {
    resbuf* data = nullptr;
    ~DataHolder() {
        if (data != nullptr) acutRelRb(data);
    }
};

AcDbObjectIdArray linksOf(const resbuf* data, const wchar_t* key) {
    AcDbObjectIdArray ids;
    if (data != nullptr) LiesHandleLinksAusAltemRaumblock(data, key, ids);
    return ids;
}

// The typed pointer opens only an object of this class, so another entity type, an erased object
// or a null id gives false.
bool isBlockReference(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
    return ref.openStatus() == Acad::eOk;
}

// A room or space group of the drawing already refers to `id`.
bool alreadyUsed(const AcDbObjectId& id, bool groupsToo) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const int kind = theSpacesAppUI.m_eWasTun;
    AcDbObjectId owner;
    if (groupsToo && QuorvelSpaceGroup::FindById(id, owner, kind, db) && !owner.isNull()) return true;
    // Cleared so that an id left by the group search cannot pass for a result of the room search.
    owner = AcDbObjectId();
    return QuorvelSpace::FindById(id, owner, kind, db) && !owner.isNull();
}

// Each outline element replaced by the closed polyline drawn through its room list; one polyline
// serves all elements of a list, so a room whose block links every line of its outline gets one
// outline. An element from which no polyline can be made stays as it is; a list refused as not
// closed is tried once, its other elements stay as they are too.
AcDbObjectIdArray closedOutlines(const AcDbObjectIdArray& elements) {
    AcDbObjectIdArray outlines, drawn, refused;
    for (int i = 0; i < elements.length(); ++i) {
        if (drawn.contains(elements[i])) continue;
        AcDbObjectId polyline;
        AcDbObjectIdArray members;
        // For a closed list a, b, c, d the first element draws polyline P and all four go into
        // drawn, so the result is just P. For an open list a, b, c the first attempt puts all
        // three into refused, and the result is a, b, c without a second attempt.
        if (!refused.contains(elements[i]) && makePolylineFromLines(polyline, elements[i], &members)) {
            drawn.append(members);
            outlines.append(polyline);
            continue;
        }
        refused.append(members);
        if (!outlines.contains(elements[i])) outlines.append(elements[i]);
    }
    return outlines;
}

// Gives the origin, and erases nothing, when the block cannot be opened for writing. Callers run
// it once the new object exists, so an old room that could not be made anew keeps its block.
AcGePoint3d takeInsertionPointAndErase(const AcDbObjectId& block) {
    AcDbObjectPointer<AcDbBlockReference> ref(block, AcDb::kForWrite);
    if (ref.openStatus() != Acad::eOk) return AcGePoint3d::kOrigin;
    const AcGePoint3d point = ref->position();
    ref->erase();
    return point;
}

B::eReason stampScale() {
    const int index = ZUB_CMvBLockDef::getIndexCurScaleKavrin();
    return static_cast<B::eReason>(index < 0 ? 0 : index);
}

// An old text height of 0.25 at 1:100 gives 0.25 * 1000 / 100 = 2.5; 0.125 at 1:50 gives 2.5 as
// well.
double stampTextHeight(const COldRoom& old) { return old.m_dTextHeight * 1000.0 / oldRoomScaleDenominator(); }

// The room made of the old room's outline and deductions; null when it could not be made.
AcDbObjectId convertToRoom(COldRoom& old) {
    AcDbObjectIdArray outlines = old.m_aIdsOutline;
    outlines.append(old.m_aIdsDeductions);
    CZubSpacesAppUI& ui = theSpacesAppUI;
    if (!ZUB_CAecGeometry::createFromPolyArray(ui.m_aAecGeometry, outlines, nullptr)) return AcDbObjectId();
    // The shared lists and the mode are lent to this one conversion. m_aIdsRaeume is emptied so
    // that its first entry can only be a room made now; the pending spaces and m_eWasTun are put
    // back before the result is tested, so the returns below find them restored.
    ui.m_aIdsRaeume.setLogicalLength(0);
    const AcDbObjectIdArray pendingSpaces = ui.m_aIdsNeueAecSpaces;
    ui.m_aIdsNeueAecSpaces.setLogicalLength(0);
    const auto previous = ui.m_eWasTun;
    ui.m_eWasTun = B::kNurPolylinien;
    ui.ErzeugeRaeumeAusAecSpaces();
    ui.m_eWasTun = previous;
    ui.m_aIdsNeueAecSpaces = pendingSpaces;
    if (ui.m_aIdsRaeume.isEmpty() || ui.m_aIdsRaeume[0].isNull()) return AcDbObjectId();
    AcDbObjectPointer<QuorvelSpace> room(ui.m_aIdsRaeume[0], AcDb::kForWrite);
    if (room.openStatus() != Acad::eOk) return AcDbObjectId();
    CFmExtensionList* fm = room->setToFmExtList();
    room->setRaumartId(AcDbObjectId());
    const B::eReason scale = stampScale();
    room->setcStrBlockName(scale, old.m_cStrBlockName, fm);
    room->setdTexthoehe(scale, stampTextHeight(old));
    room->setbTakeBlock(scale, 1, fm);
    room->QuorvelSpaceBase::setCStringMember(B::kNummer, old.m_cStrNumber);
    room->setcStrRaumbezeichnung(old.m_cStrName);
    room->setcStrBodenbelag(old.m_cStrCovering);
    room->setcStrRaumhoehe(old.m_cStrHeight);
    room->ErzeugeBodenBlock(takeInsertionPointAndErase(old.m_idBlock));
    old.m_idNewObject = room->objectId();
    return old.m_idNewObject;
}

AcDbObjectId convertToGroup(COldRoom& old) {
    auto* group = new QuorvelSpaceGroup();
    // A failed initialisation has reported; its failed append has deleted the group.
    if (group->Initialisierung(L"ZUB_HIER") != 1) return AcDbObjectId();
    CFmExtensionList* fm = group->setToFmExtList();
    const B::eReason scale = stampScale();
    group->setcStrBlockName(scale, old.m_cStrBlockName, fm);
    group->setbTakeBlock(scale, 1, fm);
    group->setdTexthoehe(scale, stampTextHeight(old));
    group->setdBreitenfaktor(scale, old.m_dWidthFactor);
    group->QuorvelSpaceBase::setCStringMember(B::kNummer, old.m_cStrNumber);
    group->setcStrRaumbezeichnung(old.m_cStrName);
    const AcGePoint3d point = takeInsertionPointAndErase(old.m_idBlock);
    group->setPoint3dMember(QuorvelSpaceGroup::kPtPosition, point);
    group->setIntMember(QuorvelSpaceGroup::kSymbolPlaced, 1);
    group->ErzeugeBodenBlock(point);
    old.m_idNewObject = group->objectId();
    // Closed by hand because a raw pointer does not do it; linkChildren opens the group for
    // writing again, which fails while it is still open.
    group->close();
    return old.m_idNewObject;
}

const COldRoom* findByBlock(const OldRooms& list, const AcDbObjectId& block) {
    for (const auto& old : list)
        if (old->m_idBlock == block) return old.get();
    return nullptr;
}

// The child links name old blocks, so each is looked up in the list and replaced by the id of what
// was made from it. Children that are not in the list or failed to convert are left out, and a
// repeated one is added once.
void linkChildren(const OldRooms& list, const COldRoom& group) {
    AcDbObjectIdArray children;
    for (int i = 0; i < group.m_aIdsChildren.length(); ++i) {
        const COldRoom* child = findByBlock(list, group.m_aIdsChildren[i]);
        if (child != nullptr && !child->m_idNewObject.isNull() && !children.contains(child->m_idNewObject))
            children.append(child->m_idNewObject);
    }
    AcDbObjectPointer<QuorvelSpaceGroup> node(group.m_idNewObject, AcDb::kForWrite);
    if (node.openStatus() == Acad::eOk && !children.isEmpty()) node->HinzuObjekte(children);
}

void convertList(const OldRooms& list, AcDbObjectIdArray& rooms, AcDbObjectIdArray& groups) {
    acedSetStatusBarProgressMeter(L"Konvertiere ...", 0, 100);
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        // With three entries the meter shows 33, 66 and 100; an empty list never reaches the
        // division.
        acedSetStatusBarProgressMeterPos((i + 1) * 100 / n);
        COldRoom& old = *list[static_cast<std::size_t>(i)];
        const AcDbObjectId made = old.m_iKind == COldRoom::kRoom ? convertToRoom(old) : convertToGroup(old);
        if (!made.isNull()) (old.m_iKind == COldRoom::kRoom ? rooms : groups).append(made);
    }
    // Linking waits for a second pass because a group may stand before its children in the list,
    // when they have no new ids yet.
    for (const auto& old : list)
        if (old->m_iKind == COldRoom::kGroup && !old->m_idNewObject.isNull()) linkChildren(list, *old);
    acedRestoreStatusBar();
    GetAppFromDbx().updateRooms(nullptr);
}

// Appends the old room of `block` when it is valid; true then.
bool appendIfValid(OldRooms& list, const AcDbObjectId& block) {
    auto old = std::make_unique<COldRoom>(block, 1);
    if (!old->m_bValid) return false;
    list.push_back(std::move(old));
    return true;
}

// The blocks linked as children or parents that the list does not hold yet are read too, until
// nothing more is added.
void addLinkedBlocks(OldRooms& list) {
    for (bool added = true; added;) {
        added = false;
        for (std::size_t i = 0; i < list.size() && !added; ++i) {
            AcDbObjectIdArray linked = list[i]->m_aIdsChildren;
            if (!list[i]->m_idParent.isNull() && !linked.contains(list[i]->m_idParent)) linked.append(list[i]->m_idParent);
            for (int k = 0; k < linked.length() && !added; ++k)
                if (findByBlock(list, linked[k]) == nullptr) added = appendIfValid(list, linked[k]);
        }
    }
}

}  // namespace

// Agrees with stampScale, which takes -1 for index 0 as well. Index 1 falls under the default and
// gives 100.
int oldRoomScaleDenominator() {
    switch (ZUB_CMvBLockDef::getIndexCurScaleKavrin()) {
    case -1:
    case 0: return 50;
    case 2: return 200;
    default: return 100;
    }
}

COldRoom::COldRoom(const AcDbObjectId& block, int readFlag) {
    if (readFlag) read(block);
}

void COldRoom::read(const AcDbObjectId& block) {
    m_bValid = 0;
    if (alreadyUsed(block, true)) return;
    AcDbObjectId source = block;
    DataHolder data;
    {
        AcDbObjectPointer<AcDbEntity> entity(block, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) return;
        data.data = oldRoomData(*entity);
    }
    // With an RINF link the data of the linked object replaces the block's own, and that object
    // becomes m_idBlock. If it has no such data, the links below come out empty and the old room
    // stays invalid.
    const AcDbObjectIdArray info = linksOf(data.data, L"RINF");
    if (!info.isEmpty()) {
        acutRelRb(data.data);
        data.data = nullptr;
        AcDbObjectPointer<AcDbEntity> target(info[0], AcDb::kForRead);
        if (target.openStatus() == Acad::eOk) data.data = oldRoomData(*target);
        if (data.data != nullptr) source = info[0];
    }
    const AcDbObjectIdArray down = linksOf(data.data, L"DOWN");
    // The type of the first DOWN link decides for all of them: a block reference makes them
    // children, anything else makes them outline elements, joined by the EINF links.
    if (!down.isEmpty() && isBlockReference(down[0])) {
        m_aIdsChildren = down;
    } else {
        m_aIdsOutline = down;
        m_aIdsOutline.append(linksOf(data.data, L"EINF"));
        m_aIdsDeductions = linksOf(data.data, L"ABZUG");
    }
    AcDbObjectIdArray parent = linksOf(data.data, L"UP");
    if (parent.isEmpty()) parent = linksOf(data.data, L"TOP");
    if (!parent.isEmpty()) m_idParent = parent[0];
    m_idBlock = source;
    m_aIdsOutline = closedOutlines(m_aIdsOutline);
    for (int i = 0; i < m_aIdsOutline.length(); ++i) QuorvelSpace::checkPolylineForTypeAndClosed(m_aIdsOutline[i]);
    readAttributes();
    // An outline makes a room, otherwise children make a group; with neither, m_bValid stays 0.
    // One outline that an existing room already refers to rejects the whole old room.
    if (!m_aIdsOutline.isEmpty()) {
        m_iKind = kRoom;
        m_bValid = 1;
        for (int i = 0; i < m_aIdsOutline.length() && m_bValid; ++i)
            if (alreadyUsed(m_aIdsOutline[i], false)) m_bValid = 0;
    } else if (!m_aIdsChildren.isEmpty()) {
        m_iKind = kGroup;
        m_bValid = 1;
    }
}

// Needs m_idBlock to be set. If the block cannot be read, the fields keep their defaults; the text
// height is the X scale of the reference.
void COldRoom::readAttributes() {
    ZUB_CBlockRefInsert ref(m_idBlock);
    if (!ref.m_iValid) return;
    m_dTextHeight = ref.m_dScaleX;
    m_cStrBlockName = ref.m_cStrBlockName;
    bool heightMet = false;
    for (POSITION pos = ref.m_AttribList.GetHeadPosition(); pos != nullptr;) {
        const auto* attribute = dynamic_cast<const ZUB_CBlockAttrib*>(ref.m_AttribList.GetNext(pos));
        if (attribute == nullptr) continue;
        const CString& tag = attribute->GetTag();
        if (tag == L"ZIMMER") {
            m_cStrName = attribute->GetValue();
            m_dWidthFactor = attribute->GetWidthFactor();
        } else if (tag == L"BODEN") {
            m_cStrCovering = attribute->GetValue();
        } else if (tag == L"NUMMER") {
            m_cStrNumber = attribute->GetValue();
        } else if (tag == L"W_RH") {
            m_cStrHeight = attribute->GetValue();
            heightMet = true;
        }
        if (heightMet && !m_cStrName.IsEmpty() && !m_cStrCovering.IsEmpty() && !m_cStrNumber.IsEmpty()) break;
    }
}

int IsConvertibleOldRoom(const AcDbObjectId& block) { return COldRoom(block, 1).m_bValid; }

void ConvertOldRooms() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    setUnitToMeter(db);
    CZubAecSpacesApp::initStandardDictEntries(nullptr);
    acutPrintf(L"%s", zubspaces::kavraxText(kTextSelectBlock).GetString());
    // A block reference with "PLAVEX-ARCH" data is only a candidate; COldRoom decides whether it
    // is valid. Collecting the ids first keeps this walk apart from the polylines drawn while
    // reading.
    const AcDbObjectIdArray blocks = zubspaces::modelSpaceEntities(db, [](const AcDbEntity& entity) {
        if (!entity.isKindOf(AcDbBlockReference::desc())) return false;
        DataHolder data{oldRoomData(entity)};
        return data.data != nullptr;
    });
    OldRooms list;
    for (int i = 0; i < blocks.length(); ++i) appendIfValid(list, blocks[i]);
    addLinkedBlocks(list);
    // Without a valid old room the id lists of an earlier run stay as they are.
    if (list.empty()) return;
    AcDbObjectIdArray rooms, groups;
    convertList(list, rooms, groups);
    PDB_Error(1, zubspaces::kavraxText(kTextConverted).GetString(), rooms.length(), groups.length());
    GetAppFromDbx().idsRoomsRead = rooms;
    GetAppFromDbx().idsHierarchiesRead = groups;
}
