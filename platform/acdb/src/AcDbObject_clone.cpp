// Deep and wblock cloning of objects: the defaults every class inherits.
//
// Both make a new object of the class (isA()->create()), copy the data through the binary
// memory filer in deep clone or wblock clone mode (dwgOutFields, then dwgInFields on the new
// object), place it in the owner, record the pair in the mapping and clone what the filer listed:
// deep clones follow the hard and soft ownership ids (entities of a block, attributes and
// vertices, extension dictionaries and their entries, dictionary entries), wblock clones the
// hard references (owned ones and hard pointers: layers, line types, text styles, blocks of
// references). The ids in the clones are translated when the operation ends. Placing, names
// that are taken and the duplicate record rule: see src/clone/Placement.h; the steps:
// src/clone/CloneEngine.h.
//
// Classes with other needs override subDeepClone/subWblockClone with the same protocol: look
// the object up in the mapping first, hand the clone back open for write, record the pair.
#include "AcDbObject.h"

#include "clone/CloneEngine.h"

Acad::ErrorStatus AcDbObject::subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                           AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
    return acdbclone::cloneDefault(*this, pOwnerObject, pClonedObject, idMap, isPrimary,
                                   acdbclone::CloneKind::kDeep);
}

Acad::ErrorStatus AcDbObject::subWblockClone(AcRxObject* pOwnerObject, AcDbObject*& pClonedObject,
                                             AcDbIdMapping& idMap, Adesk::Boolean isPrimary) const {
    return acdbclone::cloneDefault(*this, pOwnerObject, pClonedObject, idMap, isPrimary,
                                   acdbclone::CloneKind::kWblock);
}
