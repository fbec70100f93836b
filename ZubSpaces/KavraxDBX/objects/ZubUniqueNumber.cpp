#include "ZubUniqueNumber.h"

#include <climits>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHandle.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "ZubPlvxDict.h"
#include "ZubSpacesUtil.h"
#include "adsdef.h"

namespace {

constexpr const wchar_t* kAreaKeys = L"AREA_KEYS";
constexpr int kNumberCode = 90;

struct ReleaseChain {
    void operator()(resbuf* chain) const {
        if (chain != nullptr) acutRelRb(chain);
    }
};
using Chain = std::unique_ptr<resbuf, ReleaseChain>;

constexpr const wchar_t* kNoHandle = L"NULL_HANDLE";

// The data of the Xrecord `id` when it begins with a number item; null otherwise.
Chain numberChain(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbXrecord> record(id, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) return nullptr;
    resbuf* data = nullptr;
    if (record->rbChain(&data) != Acad::eOk) return nullptr;
    Chain chain(data);
    if (chain == nullptr || chain->restype != kNumberCode) return nullptr;
    return chain;
}

bool readNumber(const AcDbObjectId& id, int& number) {
    const Chain chain = numberChain(id);
    if (chain == nullptr) return false;
    number = static_cast<int>(chain->resval.rlong);
    return true;
}

// Adds an Xrecord holding `data` under `key` of the dictionary open for write (an entry of the
// key is replaced); false (and nothing added) when it cannot be set or added.
bool addRecord(AcDbDictionary* dict, const CString& key, const resbuf& data) {
    AcDbObjectPointer<AcDbXrecord> record;
    record.create();
    AcDbObjectId id;
    return record->setFromRbChain(data) == Acad::eOk && dict->setAt(key, record, id) == Acad::eOk;
}

bool addNumber(AcDbDictionary* dict, const CString& key, int number) {
    const Chain data(acutBuildList(kNumberCode, number, 0));
    return data != nullptr && addRecord(dict, key, *data);
}

// Removes the entry `key` and erases its record.
void removeEntry(AcDbDictionary* dict, const CString& key) {
    AcDbObjectId id;
    if (dict->remove(key, id) != Acad::eOk) return;
    AcDbObjectPointer<AcDbObject> record(id, AcDb::kForWrite);
    if (record.openStatus() == Acad::eOk) record->erase();
}

// Whether the working drawing has no live object of the handle text: its number is free. An
// object that is open elsewhere is not gone.
bool isGone(const wchar_t* key) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return true;
    AcDbObjectId id;
    if (db->getAcDbObjectId(id, false, AcDbHandle(key)) != Acad::eOk) return true;
    return id.isNull() || id.isErased();
}

// The number of `handle` in the prefix dictionary `prefixId`, handed out when it has none.
int numberUnder(const AcDbObjectId& prefixId, const CString& handle) {
    AcDbObjectPointer<AcDbDictionary> numbers(prefixId, AcDb::kForRead);
    if (numbers.openStatus() != Acad::eOk) return -1;
    AcDbObjectId own;
    if (numbers->getAt(handle, own) == Acad::eOk) {
        int number = 0;
        if (!readNumber(own, number)) return -1;
        // Numbers start at 1: an object that was given 0 gets a number below.
        if (number >= 1) return number;
    }
    bool failed = false;
    int highest = 0, freeNumber = INT_MAX;
    CString freeKey;
    const std::unique_ptr<AcDbDictionaryIterator> it(numbers->newIterator());
    for (; it != nullptr && !it->done(); it->next()) {
        int number = 0;
        if (!readNumber(it->objectId(), number)) {
            failed = true;
            continue;
        }
        if (number > highest) highest = number;
        if (number >= 1 && number < freeNumber && handle != it->name() && isGone(it->name())) {
            freeNumber = number;
            freeKey = it->name();
        }
    }
    if (failed || numbers->upgradeOpen() != Acad::eOk) return -1;
    int number = 0;
    if (!freeKey.IsEmpty()) {
        removeEntry(numbers, freeKey);
        number = freeNumber;
    } else {
        if (highest == INT_MAX) return -1;
        number = highest + 1;
    }
    return addNumber(numbers, handle, number) ? number : -1;
}

}  // namespace

int getUniqueNumberFromString(const CString& prefix, const AcDbObject* object) {
    if (object == nullptr || object->objectId().isNull()) return -1;
    // A key "*" or "*X" would be made anonymous (a new prefix on every request).
    if (prefix.IsEmpty() || prefix[0] == L'*') return -1;
    bool created = false;
    AcDbDictionary* opened = getPlvxDict(kAreaKeys, AcDb::kForRead, nullptr);
    if (opened == nullptr) {
        opened = getPlvxDict(kAreaKeys, AcDb::kForWrite, nullptr);
        created = true;
    }
    AcDbObjectPointer<AcDbDictionary> keys;
    if (keys.acquire(opened) != Acad::eOk) return -1;
    const CString handle = ZUB_GetcStrHandle(object);
    AcDbObjectId prefixId;
    if (keys->getAt(prefix, prefixId) == Acad::eOk) {
        keys.close();
        return numberUnder(prefixId, handle);
    }
    if (!created && keys->upgradeOpen() != Acad::eOk) return -1;
    AcDbObjectPointer<AcDbDictionary> numbers;
    numbers.create();
    if (keys->setAt(prefix, numbers, prefixId) != Acad::eOk) return -1;
    keys.close();
    return addNumber(numbers, handle, 1) ? 1 : -1;
}

int swapObjectsForUniqueNumber(const CString& prefix, const AcDbObjectId& from, const AcDbObjectId& to) {
    AcDbObjectPointer<AcDbDictionary> keys;
    AcDbDictionary* opened = getPlvxDict(kAreaKeys, AcDb::kForRead, nullptr);
    if (keys.acquire(opened) != Acad::eOk) return 0;
    if (from.isErased() || to.isErased()) return 0;
    const CString fromKey = ZUB_GetcStrHandle(from), toKey = ZUB_GetcStrHandle(to);
    if (fromKey == kNoHandle || toKey == kNoHandle) return 0;
    AcDbObjectId prefixId, recordId;
    if (keys->getAt(prefix, prefixId) != Acad::eOk) return 0;
    keys.close();
    AcDbObjectPointer<AcDbDictionary> numbers(prefixId, AcDb::kForRead);
    if (numbers.openStatus() != Acad::eOk || numbers->getAt(fromKey, recordId) != Acad::eOk) return 0;
    const Chain data = numberChain(recordId);
    if (data == nullptr || fromKey == toKey) return 0;
    if (numbers->upgradeOpen() != Acad::eOk || !addRecord(numbers, toKey, *data)) return 0;
    removeEntry(numbers, fromKey);
    return 1;
}
