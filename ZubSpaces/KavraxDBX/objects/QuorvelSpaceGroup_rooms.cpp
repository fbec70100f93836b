// What the node does with the rooms and nodes around it: adds the one that refers to a picked or
// given object in any way, and lists its children.
#include "QuorvelSpaceGroup.h"

#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "acedss.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

namespace {

// Lookup kind of Hinzu: every reference of a room or node.
constexpr int kAnyReference = 22;

}  // namespace

// Looks the id up among the rooms first and asks for a hierarchy node only when no room refers to
// it. The result is 0 only when a lookup fails; an id that belongs to nothing, or whose owner
// already has a parent, gives 1 and changes nothing.
int QuorvelSpaceGroup::Hinzu(const AcDbObjectId& id) {
    AcDbDatabase* db = drawing();
    const auto addWithoutParent = [this](const AcDbObjectId& owner) {
        AcDbObjectId parent;
        if (!ZUB_CHECK(CZubAecSpacesApp::FindParent(owner, parent) != 0)) return 0;
        // An owner that already hangs below some node stays there, so adding cannot give it a
        // second parent.
        if (!parent.isNull()) return 1;
        // The node is opened for write only once there is something to add. It is downgraded only
        // if this call upgraded it, so a caller that already held it for write keeps that state.
        ZUB_CUpgradeOpenEntity upgrade(this);
        if (upgrade.isWriteEnabled()) HinzuObjekte(owner);
        if (upgrade.didUpgrade()) downgradeOpen();
        return 1;
    };
    AcDbObjectId owner;
    if (!ZUB_CHECK(QuorvelSpace::FindById(id, owner, kAnyReference, db) != 0)) return 0;
    if (!owner.isNull()) return addWithoutParent(owner);
    if (!ZUB_CHECK(FindById(id, owner, kAnyReference, db) != 0)) return 0;
    // A reference to this node itself, such as its own polyline, is passed over, so it does not
    // become its own child.
    if (!owner.isNull() && owner != objectId()) return addWithoutParent(owner);
    return 1;
}

int QuorvelSpaceGroup::Hinzu(const AcDbObjectIdArray& ids) {
    assertReadEnabled();
    // Each id is handled by itself: one that fails does not stop the rest, and its result is
    // dropped.
    for (int i = 0; i < ids.length(); ++i) Hinzu(ids[i]);
    return 1;
}

int QuorvelSpaceGroup::selectChildrenByBlock() {
    ads_name selection = {0, 0};
    // With null arguments acedSSGet lets the user pick; a cancelled or empty selection does not
    // give RTNORM and ends here with 0.
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, selection) != RTNORM) return 0;
    AcDbObjectIdArray ids;
    CZubAecSpacesApp::getCurSelectionSet(ids);
    // The ids are collected before the set is released, and the release comes before the return,
    // because AutoCAD allows only a limited number of open selection sets.
    acedSSFree(selection);
    return ids.isEmpty() ? 0 : Hinzu(ids);
}

void QuorvelSpaceGroup::subList() const {
    QuorvelSpaceBase::subList();
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    ZUB_printf(L"\n");
    CString count;
    if (children.isEmpty()) count = KavrinGetMessage(5173);
    else count.Format(KavrinGetMessage(5181), static_cast<long>(children.length()));
    ZUB_printf(count.GetString());
    for (int i = 0; i < children.length(); ++i) {
        if (children[i].isNull()) continue;
        AcDbObjectPointer<AcDbObject> obj(children[i], AcDb::kForRead);
        if (obj.openStatus() != Acad::eOk) continue;
        CString line;
        if (auto* node = QuorvelSpaceGroup::cast(obj)) {
            CString path;
            node->getNameRaumbuch(path, 0);
            line.Format(L"\n           %20s %15s %5s %s", path.GetString(), node->getcStrRaumbezeichnung().GetString(),
                        node->getCStringMember(kNummer).GetString(), ZubPrintlf(node->getdFlaecheNetto(), 8, 0).GetString());
        } else if (auto* room = QuorvelSpace::cast(obj)) {
            // The qualified call reads the number through the base's getter even if QuorvelSpace
            // has its own function of that name.
            line.Format(L"\n           %5s %15s %15s %s", room->QuorvelSpaceBase::getCStringMember(kNummer).GetString(),
                        room->getcStrRaumbezeichnung().GetString(), room->getcStrBodenbelag().GetString(),
                        ZubPrintlf(room->getdFlaecheNetto(), 8, 0).GetString());
        }
        obj.close();
        ZUB_printf(line.GetString());
    }
    ZUB_printf(L"\n");
    ZUB_printModuleLines();
    ZUB_printf(L"\n");
}
