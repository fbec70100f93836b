// The number manager's work on the drawing: it reads a room's or node's number and the numbers of
// a node's children from the objects, and writes renumbered children back, down the tree.
#include "CRnummer.h"

#include "AcDbEntity.h"
#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "detail/ZubCheck.h"

CRnumManager::CRnumManager(const AcDbObjectId& id) {
    init();
    if (id.isNull()) return;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) return;
    // Other classes are filtered out here, so they leave readOk at 0 without reaching the check in
    // read(); the constructor taking an entity relies on that check instead.
    if (QuorvelSpaceBase::cast(entity) != nullptr) read(entity);
}

CRnumManager::CRnumManager(AcDbEntity* entity) {
    init();
    if (entity != nullptr) read(entity);
}

int CRnumManager::read(AcDbEntity* entity) {
    auto* base = QuorvelSpaceBase::cast(entity);
    if (!ZUB_CHECK(!(base == nullptr || (QuorvelSpaceGroup::cast(entity) == nullptr && QuorvelSpace::cast(entity) == nullptr)))) return 0;
    m_own.read(base->getCStringMember(QuorvelSpaceBase::kNummer));
    // A room ends here with no children, which is why kollisionsBehandlung() has nothing to do for
    // it.
    if (QuorvelSpaceGroup::cast(entity) == nullptr) {
        m_blockTyp = kRaum;
        m_readOk = 1;
        return 1;
    }
    m_blockTyp = kHierarchie;
    m_ownId = entity->objectId();
    m_childIds = base->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
    m_count = m_childIds.length();
    // One slot per id keeps m_children and m_childIds on the same index. A child skipped below
    // keeps an empty number, which the duplicate search then reports.
    m_children.assign(m_count, CRnummer());
    // Only each child's own number is needed here; its subtree is read when it is resolved.
    for (int i = 0; i < m_count; ++i) {
        if (m_childIds[i].isNull()) continue;
        const AcDbObjectPointer<AcDbEntity> child(m_childIds[i], AcDb::kForRead);
        if (child.openStatus() != Acad::eOk) continue;
        if (auto* childBase = QuorvelSpaceBase::cast(child))
            m_children[i].read(childBase->getCStringMember(QuorvelSpaceBase::kNummer));
    }
    m_readOk = 1;
    return 1;
}

void CRnumManager::writeNumbersToRooms() const {
    for (const int i : m_modified) {
        if (i < 0 || i >= m_childIds.length()) continue;
        AcDbObjectPointer<AcDbEntity> entity(m_childIds[i], AcDb::kForRead, true);
        if (entity.openStatus() != Acad::eOk) continue;
        if (auto* child = QuorvelSpaceBase::cast(entity)) {
            // The child is open for read up to here; the number is set only if the upgrade to
            // write succeeds.
            ZUB_CUpgradeOpenEntity upgrade(child);
            if (upgrade.isWriteEnabled()) child->setCStringMember(QuorvelSpaceBase::kNummer, m_children[i].raumnummer());
        }
    }
}

int CRnumManager::kollisionsBehandlung() {
    AcDbObjectIdArray visited;
    // Entering the start node first keeps a cycle from resolving it a second time.
    if (!m_ownId.isNull()) visited.append(m_ownId);
    return kollisionsBehandlung(visited);
}

int CRnumManager::kollisionsBehandlung(AcDbObjectIdArray& visited) {
    if (m_blockTyp != kHierarchie) return 1;
    constexpr int kMaxRenumberings = 9999;
    int index = -1;
    // Each pass renumbers one child and searches again. With "1", "1", "3" index is 1 and the
    // lowest gap is "2", giving "1", "2", "3" and m_modified {1}. The limit ends the loop even if
    // duplicates remain.
    while (static_cast<int>(m_modified.size()) < kMaxRenumberings && checkChildsForNonUnicNumbers(index)) {
        const CString next = findNextAvailableNumber();
        // Leaving here writes nothing for this node and does not descend, since both happen after
        // the loop.
        if (next.IsEmpty()) return 0;
        m_children[index].setRaumnummer(next);
        m_modified.push_back(index);
    }
    writeNumbersToRooms();
    // A drawing from elsewhere may hold a cycle: each node is resolved once per walk.
    for (int i = 0; i < m_childIds.length(); ++i) {
        if (m_childIds[i].isNull() || visited.contains(m_childIds[i])) continue;
        // Marked before the descent, so a child that leads back to this node finds the id already
        // in the list.
        visited.append(m_childIds[i]);
        CRnumManager child(m_childIds[i]);
        if (child.readOk() != 0 && child.blockTyp() == kHierarchie) child.kollisionsBehandlung(visited);
    }
    return 1;
}
