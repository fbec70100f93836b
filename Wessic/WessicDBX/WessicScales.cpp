#include "WessicScales.h"

#include <cwctype>
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbXrecord.h"
#include "WessicDisplayReps.h"
#include "ZubDbHelpers.h"
#include "ZubPlvxDict.h"
#include "adscodes.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"
#include "ZubDocGuards.h"

namespace {

constexpr const wchar_t* kScaleStore = L"ARCH_ADT_CFG_EXT";
constexpr short kScaleGroup = 40;

using zub::detail::ScopedChain;
using zub::detail::ScopedObject;

// The scale of the entry `name` of the open store: true when it is an extended record whose
// first item is group 40.
bool readEntry(AcDbDictionary* store, const CString& name, double& scale) {
    AcDbObject* raw = nullptr;
    if (store->getAt(name.GetString(), raw, AcDb::kForRead) != Acad::eOk) return false;
    ScopedObject<AcDbObject> object(raw);
    const AcDbXrecord* record = AcDbXrecord::cast(object.get());
    if (record == nullptr) return false;
    resbuf* chain = nullptr;
    if (record->rbChain(&chain) != Acad::eOk || chain == nullptr) return false;
    ScopedChain items(chain);
    if (items->restype != kScaleGroup) return false;
    scale = items->resval.rreal;
    return true;
}

// Sets the entry `name` of the store to (40, scale): 1 when it is an extended record and took the
// value.
int overwriteEntry(AcDbDictionary* store, const CString& name, double scale) {
    AcDbObject* raw = nullptr;
    if (store->getAt(name.GetString(), raw, AcDb::kForWrite) != Acad::eOk) return 0;
    ScopedObject<AcDbObject> object(raw);
    AcDbXrecord* record = AcDbXrecord::cast(object.get());
    ScopedChain items(acutBuildList(kScaleGroup, scale, RTNONE));
    return record != nullptr && items && record->setFromRbChain(*items) == Acad::eOk ? 1 : 0;
}

// Stores a new entry (40, scale) under `name` in the store open for write; a record there under
// that name is replaced.
int storeEntry(AcDbDictionary* store, const CString& name, double scale) {
    auto record = std::make_unique<AcDbXrecord>();
    AcDbObjectId id;
    if (store->setAt(name.GetString(), record.get(), id) != Acad::eOk) return 0;
    record.release()->close();
    return overwriteEntry(store, name, scale);
}

// Stores a new entry (40, scale) under `name`, the store (and "ARCH") made when missing.
int storeNewEntry(AcDbDatabase* db, const CString& name, double scale) {
    ScopedObject<AcDbDictionary> store(getPlvxDict(kScaleStore, AcDb::kForWrite, db));
    return store ? storeEntry(store.get(), name, scale) : 0;
}

// Whether "1-" or "1:" and digits stand at `at` in the name; the number the digits make, read
// whole, in `value`.
bool readScalePattern(const std::wstring& name, std::size_t at, double& value) {
    if (name[at] != L'1' || at + 2 >= name.size() || (name[at + 1] != L'-' && name[at + 1] != L':') ||
        !std::iswdigit(name[at + 2]))
        return false;
    value = 0.0;
    for (std::size_t i = at + 2; i < name.size() && std::iswdigit(name[i]); ++i) value = value * 10.0 + (name[i] - L'0');
    return true;
}

}  // namespace

double scaleFromConfigurationName(const CString& configurationName) {
    static constexpr int kScales[] = {1000, 500, 200, 100, 50, 25, 20, 10, 5};
    const std::wstring name(configurationName.GetString());
    // The table in its order, each pattern counting only where no further digit follows it.
    for (int scale : kScales) {
        for (std::size_t at = 0; at < name.size(); ++at) {
            double value = 0.0;
            if (readScalePattern(name, at, value) && value == scale) return scale;
        }
    }
    // Any other scale pattern is read whole.
    for (std::size_t at = 0; at < name.size(); ++at) {
        double value = 0.0;
        if (readScalePattern(name, at, value) && value > 0.0) return value;
    }
    return 1.0;
}

int ArchGetScaleForGonfig(const CString& configurationName, double& scale) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return 0;
    if (ScopedObject<AcDbDictionary> store{getPlvxDict(kScaleStore, AcDb::kForRead, db)};
        store && readEntry(store.get(), configurationName, scale))
        return 1;
    scale = scaleFromConfigurationName(configurationName);
    return storeNewEntry(db, configurationName, scale);
}

int ArchSetScaleForGonfig(const CString& configurationName, double& scale) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return 0;
    double stored = 0.0;
    if (ScopedObject<AcDbDictionary> store{getPlvxDict(kScaleStore, AcDb::kForRead, db)};
        store && readEntry(store.get(), configurationName, stored))
        return stored == scale ? 1 : overwriteEntry(store.get(), configurationName, scale);   // the same value writes nothing
    return storeNewEntry(db, configurationName, scale);
}

double ArchGetCurrentScaleADT() {
    double scale = 1.0;
    if (ZUB_getPointerToCurrentDatabase() == nullptr) return scale;
    const CString name = ArchGetCurrDispConfName();
    if (name.IsEmpty()) return scale;
    ArchGetScaleForGonfig(name, scale);
    return scale;
}
