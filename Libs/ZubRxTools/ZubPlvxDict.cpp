#include "ZubPlvxDict.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"
#include "detail/ZubReportStatus.h"
#include "wincrt.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

constexpr const wchar_t* kProductDict = L"ARCH";
constexpr const wchar_t* kOldProductDict = L"ARCH_DICTS";

// Enters a new empty dictionary under `name` of `parent` (open for read or write). A parent open
// for read is upgraded for the change and downgraded again. The new dictionary is closed; one
// that cannot be added is deleted. Whether the entry was made.
bool addEmptyDict(AcDbDictionary* parent, const wchar_t* name) {
    const bool upgraded = !parent->isWriteEnabled();
    if (upgraded) {
        const Acad::ErrorStatus es = parent->upgradeOpen();
        if (es != Acad::eOk) {
            ZUB_REPORT_STATUS(es);
            return false;
        }
    }
    auto* dict = new AcDbDictionary();
    AcDbObjectId id;
    const bool added = parent->setAt(name, dict, id) == Acad::eOk;
    if (added)
        dict->close();
    else
        delete dict;
    if (upgraded) parent->downgradeOpen();
    return added;
}

// Entry `name` of `parent` opened in `mode` when it is a dictionary; empty otherwise.
ScopedObject<AcDbDictionary> openDictEntry(AcDbDictionary* parent, const wchar_t* name, AcDb::OpenMode mode) {
    AcDbObject* raw = nullptr;
    if (parent->getAt(name, raw, mode) != Acad::eOk || raw == nullptr) return nullptr;
    ScopedObject<AcDbObject> entry(raw);
    if (AcDbDictionary::cast(entry.get()) == nullptr) return nullptr;
    return ScopedObject<AcDbDictionary>(AcDbDictionary::cast(entry.release()));
}

// The old layout's "ARCH_DICTS" takes the key "ARCH" (the named-object dictionary, open for
// read, is upgraded for the rename and downgraded again).
void renameOldProductDict(AcDbDictionary* named) {
    if (named->has(kProductDict) || !named->has(kOldProductDict)) return;
    const Acad::ErrorStatus es = named->upgradeOpen();
    if (es != Acad::eOk) {
        ZUB_REPORT_STATUS(es);
        return;
    }
    named->setName(kOldProductDict, kProductDict);
    named->downgradeOpen();
}

}  // namespace

CString ZubRandomDictKey() {
    const long r1 = rand();
    const long r2 = rand();
    CString key;
    key.Format(L"%ld", r1 * 10000 + r2);
    return key;
}

AcDbDictionary* getPlvxDict(const wchar_t* dictName, AcDb::OpenMode mode, AcDbDatabase* pDb) {
    if (dictName == nullptr || *dictName == L'\0') return nullptr;
    if (pDb == nullptr) pDb = acdbHostApplicationServices()->workingDatabase();
    if (pDb == nullptr) return nullptr;
    const AcDb::OpenMode subMode = mode == AcDb::kForRead ? AcDb::kForRead : AcDb::kForWrite;

    ScopedObject<AcDbDictionary> product;
    {
        AcDbDictionary* raw = nullptr;
        if (pDb->getNamedObjectsDictionary(raw, AcDb::kForRead) != Acad::eOk || raw == nullptr) return nullptr;
        ScopedObject<AcDbDictionary> named(raw);
        renameOldProductDict(named.get());
        if (!named->has(kProductDict) && (subMode == AcDb::kForRead || !addEmptyDict(named.get(), kProductDict)))
            return nullptr;
        product = openDictEntry(named.get(), kProductDict, subMode);
    }
    if (!product) return nullptr;
    if (!product->has(dictName) && (subMode == AcDb::kForRead || !addEmptyDict(product.get(), dictName)))
        return nullptr;
    // The caller closes the dictionary it is handed.
    return openDictEntry(product.get(), dictName, subMode).release();
}

AcDbDictionary* getPlvxDict(const CString& dictName, AcDb::OpenMode mode, AcDbDatabase* pDb) {
    return getPlvxDict(dictName.GetString(), mode, pDb);
}

int addToPlvxDictUnique(AcDbObject* pObj, AcDbObjectId& id, const CString& dictName, CString& key,
                        AcDbDatabase* pDb) {
    id = AcDbObjectId::kNull;
    if (!ZUB_CHECK(pObj != nullptr)) return 0;
    if (pDb == nullptr) pDb = acdbHostApplicationServices()->workingDatabase();
    if (!ZUB_CHECK(pDb != nullptr)) return 0;
    const ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForWrite, pDb));
    if (!dict) {
        ZubInternalErrorText(0, __FILE__, __LINE__, dictName.GetString());
        return 0;
    }
    // A held key must not be passed to setAt: the dictionary would replace (and erase) the
    // object stored under it.
    CString candidate = key;
    while (candidate.IsEmpty() || dict->has(candidate.GetString())) candidate = ZubRandomDictKey();
    AcDbObjectId newId;
    Acad::ErrorStatus es = dict->setAt(candidate.GetString(), pObj, newId);
    if (es == Acad::eInvalidKey) {
        // The caller's key is not a valid key: one random key more, tried once.
        do {
            candidate = ZubRandomDictKey();
        } while (dict->has(candidate.GetString()));
        es = dict->setAt(candidate.GetString(), pObj, newId);
    }
    if (es != Acad::eOk) {
        ZUB_REPORT_STATUS(es);
        return 0;
    }
    key = candidate;
    id = newId;
    return 1;
}
