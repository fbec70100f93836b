// Deep and wblock cloning of a room or hierarchy node: what it uses travels with it, a deep clone
// gets a GUID of its own, and the editor reactor hears of every cloned source.
#include "QuorvelSpaceBase.h"

#include "AcDbDatabase.h"
#include "AcDbIdMapping.h"
#include "ArchCRaumEditorReact.h"
#include "ZubSpacesApp.h"

namespace {

bool cloneExists(const AcDbIdMapping& idMap, AcDbObjectId id, bool isPrimary) {
    AcDbIdPair pair(id, AcDbObjectId::kNull, false, isPrimary, true);
    return idMap.compute(pair) && !pair.value().isNull();
}

void reportClonedSource(const AcDbObjectId& id) {
    if (ArchCRaumEditorReact* reactor = GetAppFromDbx().pEditorReactor) reactor->addObjectThatIsCloned(id);
}

}  // namespace

Acad::ErrorStatus QuorvelSpaceBase::subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                                 AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
    pClonedObject = nullptr;
    if (cloneExists(idMap, objectId(), isPrimary)) return Acad::eOk;
    const Acad::ErrorStatus es = AcDbEntity::subDeepClone(pOwnerObject, pClonedObject, idMap, isPrimary);
    auto* clone = QuorvelSpaceBase::cast(pClonedObject);
    if (es != Acad::eOk || clone == nullptr) return es;
    // Inserting a drawing as a block brings the spaces along by itself.
    if (idMap.deepCloneContext() != AcDb::kDcInsert)
        const_cast<QuorvelSpaceBase*>(this)->deepCloneUsedEntities(pOwnerObject, idMap);
    clone->setCStringMember(kGuid, ZubNewGuidText());
    reportClonedSource(objectId());
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceBase::subWblockClone(AcRxObject* pOwnerObject, AcDbObject*& pClonedObject,
                                                   AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
    pClonedObject = nullptr;
    if (cloneExists(idMap, objectId(), isPrimary)) return Acad::eOk;
    if (idMap.deepCloneContext() == AcDb::kDcXrefBind && database() != nullptr &&
        ownerId() == database()->paperSpaceId())
        return Acad::eOk;
    const Acad::ErrorStatus es = AcDbEntity::subWblockClone(pOwnerObject, pClonedObject, idMap, isPrimary);
    if (es != Acad::eOk || pClonedObject == nullptr) return es;
    // The clone keeps the source's GUID.
    const_cast<QuorvelSpaceBase*>(this)->wblockCloneUsedEntities(AcDbObject::cast(pOwnerObject), idMap);
    reportClonedSource(objectId());
    return Acad::eOk;
}
