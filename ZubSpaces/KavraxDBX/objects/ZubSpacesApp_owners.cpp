// The run-time object's lookups among the rooms and hierarchy nodes of a drawing: the owner
// that refers to an object, and a node's parent. They need the room base only; the kinds tell
// themselves apart by isHierarchyNode.
#include "ZubSpacesApp.h"

#include <vector>

#include "AcDbObjectPointer.h"
#include "QuorvelSpaceBase.h"
#include "detail/ZubCheck.h"

namespace {

// What a room or hierarchy node refers to, by lookup role.
enum class Match { kNone, kFound, kWeak };

struct Reference {
    AcDbObjectId id;
    Match match;
};
using Referrer = void (*)(const QuorvelSpaceBase*, std::vector<Reference>&);

void appendAll(const AcDbObjectIdArray& ids, Match match, std::vector<Reference>& out) {
    for (int i = 0; i < ids.length(); ++i) out.push_back({ids[i], match});
}

void stampOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    out.push_back({o->getObjectIdMember(QuorvelSpaceBase::kIdStamp), Match::kFound});
}
void infoGraphicOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    out.push_back({o->objectId(), Match::kFound});
}
// The first bounding object of a room; the others and its polylines only weakly.
void primitivesOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    if (o->isHierarchyNode()) return;
    const AcDbObjectIdArray walls = o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
    for (int i = 0; i < walls.length(); ++i) out.push_back({walls[i], i == 0 ? Match::kFound : Match::kWeak});
    appendAll(o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsPolylines), Match::kWeak, out);
}
void partialGeometryOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    appendAll(o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces), Match::kFound, out);
}
void dataObjectsOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    appendAll(o->getIdArrayData(), Match::kFound, out);
}
void childrenOf(const QuorvelSpaceBase* o, std::vector<Reference>& out) {
    if (!o->isHierarchyNode()) return;
    appendAll(o->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren), Match::kFound, out);
}

std::vector<Referrer> referrersOf(int kind) {
    switch (kind) {
        case 0: case 7: case 8: case 17: return {primitivesOf, stampOf};
        case 3: case 4: return {stampOf};
        case 9: case 22: return {infoGraphicOf, primitivesOf, stampOf, partialGeometryOf, dataObjectsOf};
        case 13: return {childrenOf};
        case 20: case 23: return {partialGeometryOf};
        case 21: return {infoGraphicOf};
        default: return {};
    }
}

// The references of the object behind `objectId` in the roles of `lookupKind`. Kind 22 takes an
// info graphic or a later bounding object only weakly, when no object refers better; the other
// kinds take every reference as found. False (reported) when the object cannot be had.
bool referencesOf(const AcDbObjectId& objectId, int lookupKind, const std::vector<Referrer>& referrers,
                  std::vector<Reference>& out) {
    out.clear();
    AcDbObjectPointer<QuorvelSpaceBase> object(objectId, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return false;
    for (const Referrer referrer : referrers) {
        const std::size_t from = out.size();
        referrer(object, out);
        for (std::size_t i = from; i < out.size(); ++i) {
            if (lookupKind != 22) out[i].match = Match::kFound;
            else if (referrer == infoGraphicOf) out[i].match = Match::kWeak;
        }
    }
    return true;
}

}  // namespace

int CZubAecSpacesApp::FindByIdInArray(const AcDbObjectIdArray& ids, const AcDbObjectId& id, AcDbObjectId& owner,
                                      int lookupKind) {
    owner = AcDbObjectId::kNull;
    const std::vector<Referrer> referrers = referrersOf(lookupKind);
    AcDbObjectId remembered;
    std::vector<Reference> references;
    for (int i = 0; i < ids.length() && owner.isNull(); ++i) {
        if (ids[i].isNull() || !referencesOf(ids[i], lookupKind, referrers, references)) continue;
        for (const Reference& r : references) {
            if (r.id != id) continue;
            if (r.match == Match::kFound) {
                owner = ids[i];
                break;
            }
            if (remembered.isNull()) remembered = ids[i];
        }
    }
    if (owner.isNull()) owner = remembered;
    return 1;
}

CZubAecSpacesApp::ReferenceIndex::ReferenceIndex(const AcDbObjectIdArray& ids, int lookupKind) {
    const std::vector<Referrer> referrers = referrersOf(lookupKind);
    std::vector<Reference> references;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull() || !referencesOf(ids[i], lookupKind, referrers, references)) continue;
        // The first object in the array's order wins, as a lookup through the array finds it.
        for (const Reference& r : references)
            (r.match == Match::kFound ? m_found : m_weak).try_emplace(r.id.stub(), ids[i]);
    }
}

AcDbObjectId CZubAecSpacesApp::ReferenceIndex::ownerOf(const AcDbObjectId& id) const {
    if (auto it = m_found.find(id.stub()); it != m_found.end()) return it->second;
    if (auto it = m_weak.find(id.stub()); it != m_weak.end()) return it->second;
    return AcDbObjectId::kNull;
}

int CZubAecSpacesApp::FindParent(const AcDbObjectId& id, AcDbObjectId& parent) {
    AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return 0;
    parent = object->getObjectIdMember(QuorvelSpaceBase::kIdParent);
    return 1;
}

int CZubAecSpacesApp::hasParent(const AcDbObjectId& id) {
    AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return 0;
    return object->getbHasParent();
}
