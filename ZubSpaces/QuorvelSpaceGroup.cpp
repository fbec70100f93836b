#include "QuorvelSpaceGroup.h"

#include "QuorvelSpace.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpaceGroup, QuorvelSpaceBase)

QuorvelSpaceGroup::QuorvelSpaceGroup() = default;
QuorvelSpaceGroup::~QuorvelSpaceGroup() = default;

int QuorvelSpaceGroup::addToPrefsArray(AcDbDatabase* pDb) { return ZubRegisterInPrefs(objectId(), true, true, pDb); }
int QuorvelSpaceGroup::removeFromPrefsArray(AcDbDatabase* pDb) {
    return ZubRegisterInPrefs(objectId(), true, false, pDb);
}

int QuorvelSpaceGroup::Initialisierung(const CString&) { return QuorvelSpaceBase::Initialisierung(L"ZUB_HIER"); }

void QuorvelSpaceGroup::getAllDependentChilds(AcDbObjectIdArray& ids) const {
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    for (int i = 0; i < children.length(); ++i) {
        const AcDbObjectId child = children[i];
        if (child.isNull() || ids.contains(child)) continue;
        ids.append(child);
        QuorvelSpaceGroup* node = nullptr;
        if (acdbOpenObject(node, child, AcDb::kForRead) != Acad::eOk) continue;
        node->getAllDependentChilds(ids);
        node->close();
    }
}

int QuorvelSpaceGroup::EntferneObjekte(const AcDbObjectIdArray& ids, int) {
    AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    bool removed = false;
    for (int i = 0; i < ids.length(); ++i) {
        int at = -1;
        if (children.find(ids[i], at)) {
            children.removeAt(at);
            removed = true;
        }
    }
    if (removed) setObjectIdArrayMember(kIdsChildren, children);
    return removed ? 1 : 0;
}

int QuorvelSpaceGroup::HinzuObjekte(const AcDbObjectIdArray& ids, int) {
    AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    bool added = false;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull() || children.contains(ids[i])) continue;
        children.append(ids[i]);
        added = true;
    }
    if (added) setObjectIdArrayMember(kIdsChildren, children);
    return added ? 1 : 0;
}
