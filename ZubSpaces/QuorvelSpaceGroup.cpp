/*
 * Stores a hierarchy node's children in the base class's id array kIdsChildren and files one Int16
 * version behind the base data. Adding and removing work on a copy of that array, which goes back
 * to the member store only after a change; the recursive walk reads the same array at every level.
 * Apart from the nodes, one insertion point is held for the whole process.
 */
#include "QuorvelSpaceGroup.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "QuorvelSpace.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpaceGroup, QuorvelSpaceBase)

QuorvelSpaceGroup::QuorvelSpaceGroup() = default;
QuorvelSpaceGroup::~QuorvelSpaceGroup() = default;

// Adding and removing share one call; its third argument decides, true here and false in
// removeFromPrefsArray.
int QuorvelSpaceGroup::addToPrefsArray(AcDbDatabase* pDb) { return ZubRegisterInPrefs(objectId(), true, true, pDb); }
int QuorvelSpaceGroup::removeFromPrefsArray(AcDbDatabase* pDb) {
    return ZubRegisterInPrefs(objectId(), true, false, pDb);
}

// Ignores the key passed in: a node is set up as L"ZUB_HIER", the key under which the application
// lists nodes.
int QuorvelSpaceGroup::Initialisierung(const CString&) { return QuorvelSpaceBase::Initialisierung(L"ZUB_HIER"); }

// The output array doubles as the visited list, so a cycle among nodes ends the recursion. An id
// already in it on entry is skipped together with its subtree.
void QuorvelSpaceGroup::getAllDependentChilds(AcDbObjectIdArray& ids) const {
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    for (int i = 0; i < children.length(); ++i) {
        const AcDbObjectId child = children[i];
        if (child.isNull() || ids.contains(child)) continue;
        // Appended before the open, because a room fails to open as a QuorvelSpaceGroup and must
        // still be listed.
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
            // Takes out one entry for each id given; find has set its index.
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
        // Checked against the growing copy, so an id given twice is added once.
        if (ids[i].isNull() || children.contains(ids[i])) continue;
        children.append(ids[i]);
        added = true;
    }
    if (added) setObjectIdArrayMember(kIdsChildren, children);
    return added ? 1 : 0;
}

Acad::ErrorStatus QuorvelSpaceGroup::dwgOutFields(AcDbDwgFiler* pFiler) const {
    const Acad::ErrorStatus es = QuorvelSpaceBase::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    return pFiler->writeInt16(m_version);
}

Acad::ErrorStatus QuorvelSpaceGroup::dwgInFields(AcDbDwgFiler* pFiler) {
    const Acad::ErrorStatus es = QuorvelSpaceBase::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    // Must follow the base part, in the order dwgOutFields writes.
    return pFiler->readInt16(&m_version);
}

Acad::ErrorStatus QuorvelSpaceGroup::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (QuorvelSpaceBase::dxfOutFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    pFiler->writeInt16(AcDb::kDxfInt16, m_version);
    return pFiler->filerStatus();
}

Acad::ErrorStatus QuorvelSpaceGroup::dxfInFields(AcDbDxfFiler* pFiler) {
    if (QuorvelSpaceBase::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    resbuf rb{};
    // A group with another code goes back to the filer for the next reader, and m_version keeps
    // its value.
    if (pFiler->readItem(&rb) == Acad::eOk && rb.restype == AcDb::kDxfInt16) m_version = rb.resval.rint;
    else pFiler->pushBackItem();
    return pFiler->filerStatus();
}

namespace {
// Shared by the drawings of the process; it stays until the next setPositionForHier.
AcGePoint3d g_nextGroupPosition;
}  // namespace

void QuorvelSpaceGroup::setPositionForHier(const AcGePoint3d& point) { g_nextGroupPosition = point; }
AcGePoint3d QuorvelSpaceGroup::getPositionForHier() { return g_nextGroupPosition; }
