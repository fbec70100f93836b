// Stands in for the maker's outside spaces module in the tests of KavrinCommon18. Its room
// usages are plain records of the dictionary "KAVRIN18_RAUMARTEN" of a drawing's named-object
// dictionary, named by their keys; the standard room usage "Standard" is made on first demand.
// It exports the three lookups under their plain names.
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbXrecord.h"
#include "KavrinCommon18.h"

namespace {

constexpr const ACHAR* kUsages = L"KAVRIN18_RAUMARTEN";
constexpr const ACHAR* kStandardUsage = L"Standard";

AcDbDatabase* drawing(AcDbDatabase* pDb) {
    return pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
}

// The usages dictionary of the drawing; made when `create` is set. The caller closes it.
AcDbDictionary* usages(AcDbDatabase* pDb, bool create) {
    AcDbDatabase* db = drawing(pDb);
    AcDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, create ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObject* found = nullptr;
    AcDbDictionary* dict = nullptr;
    if (nod->getAt(kUsages, found, create ? AcDb::kForWrite : AcDb::kForRead) == Acad::eOk) {
        dict = AcDbDictionary::cast(found);
    } else if (create) {
        dict = new AcDbDictionary();
        AcDbObjectId id;
        if (nod->setAt(kUsages, dict, id) != Acad::eOk) {
            delete dict;
            dict = nullptr;
        }
    }
    nod->close();
    return dict;
}

}  // namespace

extern "C" KAVRIN18_EXPORT int Exp_getRaumartIdFromName(CString& name, AcDbObjectId& id, AcDbDatabase* pDb) {
    AcDbDictionary* dict = usages(pDb, false);
    if (dict == nullptr) return 0;
    AcDbObjectId found;
    const bool ok = !name.IsEmpty() && dict->getAt(name.GetString(), found) == Acad::eOk;
    dict->close();
    if (!ok) return 0;
    id = found;
    return 1;
}

extern "C" KAVRIN18_EXPORT int Exp_getIdStandardRaumart(AcDbObjectId& id, AcDbDatabase* pDb) {
    AcDbDictionary* dict = usages(pDb, true);
    if (dict == nullptr) return 0;
    AcDbObjectId found;
    if (dict->getAt(kStandardUsage, found) != Acad::eOk) {
        auto* record = new AcDbXrecord();
        if (dict->setAt(kStandardUsage, record, found) != Acad::eOk) {
            delete record;
            dict->close();
            return 0;
        }
        record->close();
    }
    dict->close();
    id = found;
    return 1;
}

extern "C" KAVRIN18_EXPORT int Exp_getcStrVorgabeRaumart(AcDbObjectId& id, CString& name) {
    AcDbXrecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk || record == nullptr) return 0;
    const AcDbObjectId owner = record->ownerId();
    record->close();
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, owner, AcDb::kForRead) != Acad::eOk || dict == nullptr) return 0;
    std::wstring key;
    const bool ok = dict->nameAt(id, key) == Acad::eOk;
    dict->close();
    if (!ok) return 0;
    name = key.c_str();
    return 1;
}
