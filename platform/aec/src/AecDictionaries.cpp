/*
 * Looks up, creates and fills dictionaries that hang below a drawing's named-object dictionary. A
 * name reaches its entry through namedDictionary, which opens the container by way of
 * subDictionary, and then findNoCase, which matches the entry. addTo runs that lookup first and
 * opens the container for writing only once the name proves free.
 */
#include "AecDictionaries.h"

#include "win/text.h"

namespace aecdb {

AcDbObjectId subDictionary(AcDbDictionary* dictionary, const ACHAR* key, bool create) {
    AcDbObjectId id;
    if (dictionary->getAt(key, id) == Acad::eOk) return id;
    id.setNull();
    // An already writable dictionary skips the upgrade; a refused upgrade returns the null id, as
    // a missing entry does.
    if (!create || (!dictionary->isWriteEnabled() && dictionary->upgradeOpen() != Acad::eOk)) return id;
    auto made = std::make_unique<AcDbDictionary>();
    if (dictionary->setAt(key, made.get(), id) != Acad::eOk) return AcDbObjectId();
    // After setAt succeeds the database owns the object, so the pointer is released and closed,
    // not deleted.
    made.release()->close();
    return id;
}

AcDbDictionary* namedDictionary(AcDbDatabase* db, const ACHAR* key, AcDb::OpenMode mode, bool create) {
    if (db == nullptr) return nullptr;
    AcDbDictionary* rawNod = nullptr;
    if (db->getNamedObjectsDictionary(rawNod, AcDb::kForRead) != Acad::eOk) return nullptr;
    Opened<AcDbDictionary> nod(rawNod);
    const AcDbObjectId id = subDictionary(nod.get(), key, create);
    // Closes the parent before the child opens, so the caller has just the returned dictionary to
    // close.
    nod.reset();
    if (id.isNull()) return nullptr;
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, id, mode) != Acad::eOk) return nullptr;
    return dictionary;
}

AcDbObjectId findNoCase(const AcDbDictionary* dictionary, const ACHAR* name) {
    AcDbObjectId id;
    if (dictionary == nullptr || name == nullptr || *name == 0) return id;
    // The direct lookup comes first; the scan over the entries runs when it fails.
    if (dictionary->getAt(name, id) == Acad::eOk) return id;
    id.setNull();
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    for (; it && !it->done(); it->next())
        if (win::equalNoCase(it->name(), name) && !it->objectId().isErased()) return it->objectId();
    return id;
}

Acad::ErrorStatus findIn(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name, AcDbObjectId& id) {
    id.setNull();
    Opened<AcDbDictionary> dictionary(namedDictionary(db, dictionaryName, AcDb::kForRead, false));
    if (!dictionary) return Acad::eKeyNotFound;
    id = findNoCase(dictionary.get(), name);
    return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

Acad::ErrorStatus addTo(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name, AcDbObject* object,
                        AcDbObjectId& id) {
    std::unique_ptr<AcDbObject> owned(object);
    id.setNull();
    if (name == nullptr || *name == 0) return Acad::eInvalidInput;
    AcDbObjectId existing;
    // findIn has closed its read-open dictionary by the time it returns, so the write open below
    // does not collide with it.
    if (findIn(db, dictionaryName, name, existing) == Acad::eOk) return Acad::eDuplicateKey;
    Opened<AcDbDictionary> dictionary(namedDictionary(db, dictionaryName, AcDb::kForWrite, true));
    if (!dictionary) return Acad::eNoDatabase;
    if (Acad::ErrorStatus es = dictionary->setAt(name, owned.get(), id); es != Acad::eOk) return es;
    owned.release()->close();
    return Acad::eOk;
}

}  // namespace aecdb
