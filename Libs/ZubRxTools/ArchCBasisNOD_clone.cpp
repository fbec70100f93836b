// Cloning of named objects and the merge of one kind's dictionary into another within a deep
// clone.
#include "ArchCBasisNOD.h"

#include <memory>

#include "AcDbDictionary.h"
#include "AcDbIdMapping.h"
#include "PDB_Error.h"
#include "ZubPlvxDict.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

// The host's dictionary generates a unique key for a key made of "*" and a letter.
constexpr const wchar_t* kAnonymousKey = L"*S";

// True when the mapping already holds a clone (or a merge target) for `id`.
bool alreadyMapped(const AcDbIdMapping& idMap, AcDbObjectId id, bool isPrimary) {
    AcDbIdPair pair(id, AcDbObjectId::kNull, false, isPrimary, true);
    return idMap.compute(pair) && !pair.value().isNull();
}

// Handles one open source entry (closing it): maps a named object onto the destination entry
// of the same unique name, else deep-clones it into `dest` under `key` (or a generated key).
// `result` becomes 0 on a failed search, and on a failed clone when `reportCloneFailure`.
void mergeEntry(AcDbObject* entry, const wchar_t* key, AcDbDictionary* dest, AcDbIdMapping& idMap,
                bool eraseSource, bool reportCloneFailure, int& result) {
    if (auto* named = ArchCBasisNOD::cast(entry)) {
        AcDbObjectId found;
        if (!ArchCBasisNOD::getIdFromUnicName(found, dest, named->getcStrUnicName())) result = 0;
        if (!found.isNull()) {
            idMap.assign(AcDbIdPair(entry->objectId(), found, true, false, true));
            entry->close();
            return;
        }
    }
    AcDbObject* clone = nullptr;
    if (entry->deepClone(dest, clone, idMap, Adesk::kFalse) != Acad::eOk) {
        if (reportCloneFailure) {
            ZubInternalError(0, __FILE__, __LINE__);
            result = 0;
        }
        if (clone != nullptr && clone != entry) clone->close();
        entry->close();
        return;
    }
    if (clone != entry) {
        if (eraseSource && entry->upgradeOpen() == Acad::eOk) entry->erase();
        entry->close();
    }
    if (clone == nullptr) return;
    AcDbObjectId existing;
    const bool keyFree = dest->getAt(key, existing) == Acad::eKeyNotFound;
    AcDbObjectId newId;
    dest->setAt(keyFree ? key : kAnonymousKey, clone, newId);
    clone->close();
}

}  // namespace

Acad::ErrorStatus ArchCBasisNOD::subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                              AcDbIdMapping& idMap,
                                              Adesk::Boolean isPrimary) const {
    pClonedObject = nullptr;
    if (alreadyMapped(idMap, objectId(), isPrimary)) return Acad::eOk;
    if (isPrimary) return Acad::eCopyIsPrimary;
    if (pOwnerObject == nullptr) return Acad::eNullObjectPointer;
    if (AcDbDictionary::cast(pOwnerObject) != nullptr)
        return AcDbObject::subDeepClone(pOwnerObject, pClonedObject, idMap, isPrimary);

    // Not owned by a dictionary: the clone goes into the kind's dictionary of the owner's
    // database. Open it first, so that no clone is made that could be left in no database.
    const CString dictName = const_cast<ArchCBasisNOD*>(this)->getcStrDictName();
    const ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForWrite, pOwnerObject->database()));
    if (!ZUB_CHECK(dict)) return Acad::eInvalidInput;
    AcDbObject* clone = nullptr;
    Acad::ErrorStatus es = AcDbObject::subDeepClone(dict.get(), clone, idMap, isPrimary);
    if (es == Acad::eOk && clone != nullptr) {
        AcDbObjectId newId;
        es = dict->setAt(kAnonymousKey, clone, newId);
        if (es == Acad::eOk) pClonedObject = clone;
        else clone->close();
    }
    return es;
}

Acad::ErrorStatus ArchCBasisNOD::subWblockClone(AcRxObject* pOwnerObject,
                                                AcDbObject*& pClonedObject, AcDbIdMapping& idMap,
                                                Adesk::Boolean isPrimary) const {
    pClonedObject = nullptr;
    if (alreadyMapped(idMap, objectId(), isPrimary)) return Acad::eOk;
    // The DWG form lists the ownership chain as hard pointers for this filer, so the default
    // clone brings the kind's dictionary and "ARCH" along.
    return AcDbObject::subWblockClone(pOwnerObject, pClonedObject, idMap, isPrimary);
}

int ArchCBasisNOD::copyFromDictToDict(AcDbDictionary*& src, AcDbDictionary* dest,
                                      AcDbIdMapping& idMap, int eraseFlag) {
    if (src == nullptr || dest == nullptr) return 0;
    int result = 1;
    std::unique_ptr<AcDbDictionaryIterator> it(src->newIterator());
    for (; it && !it->done(); it->next()) {
        const CString key = CString(it->name()).Left(255);
        AcDbObject* entry = nullptr;
        if (it->getObject(entry, AcDb::kForRead) != Acad::eOk || entry == nullptr) continue;
        mergeEntry(entry, key, dest, idMap, eraseFlag != 0, true, result);
    }
    it.reset();
    if (result == 1 && eraseFlag && !src->isWriteEnabled()) {
        const bool upgraded = src->upgradeOpen() == Acad::eOk;
        src->erase();
        if (upgraded) src->downgradeOpen();
    }
    return result;
}

int ArchCBasisNOD::copyFromDictToDict(AcDbDictionary*& src, AcDbDictionary* dest,
                                      AcDbIdMapping& idMap, const CString& key) {
    if (src == nullptr || dest == nullptr || key.IsEmpty()) return 0;
    AcDbObject* entry = nullptr;
    if (src->getAt(key, entry, AcDb::kForRead) != Acad::eOk || entry == nullptr) return 1;
    int result = 1;
    mergeEntry(entry, key, dest, idMap, false, false, result);
    return result;
}
