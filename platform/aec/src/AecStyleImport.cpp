// The import of named definitions from another drawing through the clone protocol.
#include "AecStyleImport.h"

#include "AcDbDictionary.h"
#include "AcDbIdMapping.h"
#include "AecDictionaries.h"

// Every name is looked up before anything is cloned, so a single missing one returns eKeyNotFound
// and leaves the target as it was.
Acad::ErrorStatus aecImportStyles(AcDbDatabase* target, AcDbDatabase* source, const ACHAR* dictionaryName,
                                  const std::vector<std::wstring>& names, int conflictOption) {
    if (target == nullptr || source == nullptr) return Acad::eNoDatabase;
    if (target == source || dictionaryName == nullptr) return Acad::eInvalidInput;
    AcDbObjectIdArray ids;
    for (const std::wstring& name : names) {
        AcDbObjectId id;
        if (aecdb::findIn(source, dictionaryName, name.c_str(), id) != Acad::eOk) return Acad::eKeyNotFound;
        ids.append(id);
    }
    if (ids.isEmpty()) return Acad::eOk;
    AcDbObjectId ownerId;
    {
        // Only the owner's id leaves this block, so the write-open wrapper is gone before the
        // clone writes into the same dictionary.
        aecdb::Opened<AcDbDictionary> owner(aecdb::namedDictionary(target, dictionaryName, AcDb::kForWrite, true));
        if (!owner) return Acad::eNoDatabase;
        ownerId = owner->objectId();
    }
    AcDbIdMapping mapping;
    // Only 0 keeps the target's definition on a name clash; any other value, negative ones
    // included, replaces it.
    return source->wblockCloneObjects(ids, ownerId, mapping, conflictOption == 0 ? AcDb::kDrcIgnore : AcDb::kDrcReplace);
}
