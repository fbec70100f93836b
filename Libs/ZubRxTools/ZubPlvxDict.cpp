#include "ZubPlvxDict.h"

#include <cstdlib>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "PDB_Error.h"

namespace {

constexpr const wchar_t* kProductDict = L"ARCH";
// Enough attempts to find a free random key in any real dictionary; a dictionary that refuses
// them all is treated as failing instead of looping for ever.
constexpr int kMaxKeyAttempts = 10000;

// Entry `name` of `parent` open in `mode`; for write access created when missing. Closes nothing.
AcDbDictionary* openSubDict(AcDbDictionary* parent, const wchar_t* name, AcDb::OpenMode mode) {
    AcDbObject* entry = nullptr;
    if (parent->getAt(name, entry, mode) == Acad::eOk) {
        if (auto* dict = AcDbDictionary::cast(entry)) return dict;
        entry->close();
        return nullptr;
    }
    if (mode == AcDb::kForRead) return nullptr;
    auto* dict = new AcDbDictionary();
    AcDbObjectId id;
    if (parent->setAt(name, dict, id) != Acad::eOk) {
        delete dict;
        return nullptr;
    }
    return dict;
}

}  // namespace

CString ZubRandomDictKey() {
    const long r1 = std::rand() & 0x7FFF;
    const long r2 = std::rand() & 0x7FFF;
    CString key;
    key.Format(L"%ld", r1 * 10000 + r2);
    return key;
}

AcDbDictionary* getPlvxDict(const wchar_t* dictName, AcDb::OpenMode mode, AcDbDatabase* pDb) {
    if (dictName == nullptr || *dictName == L'\0') return nullptr;
    if (pDb == nullptr) pDb = acdbHostApplicationServices()->workingDatabase();
    if (pDb == nullptr) return nullptr;
    const AcDb::OpenMode subMode = mode == AcDb::kForRead ? AcDb::kForRead : AcDb::kForWrite;
    AcDbDictionary* named = nullptr;
    if (pDb->getNamedObjectsDictionary(named, subMode) != Acad::eOk || named == nullptr) return nullptr;
    AcDbDictionary* product = openSubDict(named, kProductDict, subMode);
    named->close();
    if (product == nullptr) return nullptr;
    AcDbDictionary* kind = openSubDict(product, dictName, subMode);
    product->close();
    return kind;
}

AcDbDictionary* getPlvxDict(const CString& dictName, AcDb::OpenMode mode, AcDbDatabase* pDb) {
    return getPlvxDict(dictName.GetString(), mode, pDb);
}

int addToPlvxDictUnique(AcDbObject* pObj, AcDbObjectId& id, const CString& dictName, CString& key,
                        AcDbDatabase* pDb) {
    if (pObj == nullptr) return 0;
    AcDbDictionary* dict = getPlvxDict(dictName, AcDb::kForWrite, pDb);
    if (dict == nullptr) {
        ZubInternalErrorText(0, __FILE__, __LINE__, dictName.GetString());
        return 0;
    }
    int result = 0;
    for (int attempt = 0; attempt < kMaxKeyAttempts; ++attempt) {
        if (key.IsEmpty() || dict->has(key.GetString())) {
            key = ZubRandomDictKey();
            continue;
        }
        if (dict->setAt(key.GetString(), pObj, id) == Acad::eOk) {
            result = 1;
            break;
        }
        key = ZubRandomDictKey();
    }
    dict->close();
    return result;
}
