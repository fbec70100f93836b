/*
 * Clones database objects known only by id into an owner, either deep or in the wblock way. Both
 * forms run through one template that opens the source for read, calls the clone step it was given
 * and closes what came out. The array forms send their ids one by one through the single form with
 * the same mapping, which the caller owns and which gathers the pairs of the whole run.
 */
#include "ZubClone.h"

#include "AcDbIdMapping.h"
#include "AcDbObject.h"
#include "PDB_Error.h"
#include "detail/ZubReportStatus.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

// Opens the object of `id` for read and runs `cloneIt(object, clone)`; a clone that was made
// (and is not the object itself) is closed. 1 for a null id and on success; 0 after a report.
template <class CloneIt>
int cloneById(AcDbObjectId id, CloneIt cloneIt, const char* sourceFile, int line) {
    if (id.isNull()) return 1;
    AcDbObject* raw = nullptr;
    if (const Acad::ErrorStatus es = acdbOpenAcDbObject(raw, id, AcDb::kForRead); es != Acad::eOk) {
        zub::detail::reportStatus(es, sourceFile, line);
        return 0;
    }
    ScopedObject<AcDbObject> object(raw);
    AcDbObject* clone = nullptr;
    const Acad::ErrorStatus es = cloneIt(object.get(), clone);
    if (es != Acad::eOk) {
        zub::detail::reportStatus(es, sourceFile, line);
        return 0;
    }
    // The host can return eOk with no clone, so null is no error here. The source itself is left
    // out because the scoped object closes it.
    if (clone != nullptr && clone != object.get()) clone->close();
    return 1;
}

}  // namespace

int ZUB_deepCloneId(AcDbObjectId id, AcDbObject* pOwner, AcDbIdMapping& idMap,
                    Adesk::Boolean isPrimary) {
    // The file and line are taken here, so a report points to this function and not to the shared
    // template.
    return cloneById(
        id,
        [&](AcDbObject* object, AcDbObject*& clone) {
            return object->deepClone(pOwner, clone, idMap, isPrimary);
        },
        __FILE__, __LINE__);
}

int ZUB_deepCloneIdArray(const AcDbObjectIdArray& ids, AcDbObject* pOwner, AcDbIdMapping& idMap,
                         Adesk::Boolean isPrimary) {
    int result = 1;
    // A refused id does not stop the loop, and each pass overwrites the result: with three ids of
    // which only the second fails, the return is 1 and the failure shows only in the report.
    for (int i = 0; i < ids.length(); ++i) result = ZUB_deepCloneId(ids[i], pOwner, idMap, isPrimary);
    return result;
}

int ZUB_wblockCloneId(AcDbObjectId id, AcRxObject* pOwner, AcDbIdMapping& idMap,
                      Adesk::Boolean isPrimary) {
    return cloneById(
        id,
        [&](AcDbObject* object, AcDbObject*& clone) {
            return object->wblockClone(pOwner, clone, idMap, isPrimary);
        },
        __FILE__, __LINE__);
}

int ZUB_wblockCloneIdArray(const AcDbObjectIdArray& ids, AcRxObject* pOwner, AcDbIdMapping& idMap,
                           Adesk::Boolean isPrimary) {
    int result = 1;
    for (int i = 0; i < ids.length(); ++i)
        result = ZUB_wblockCloneId(ids[i], pOwner, idMap, isPrimary);
    return result;
}
