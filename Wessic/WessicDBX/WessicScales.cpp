#include "WessicScales.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbXrecord.h"
#include "AecDrawingSetup.h"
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

// Stores a new entry (40, scale) under `name` in the store open for write; a record there under
// that name is replaced.
int storeEntry(AcDbDictionary* store, const CString& name, double scale) {
    auto record = std::make_unique<AcDbXrecord>();
    AcDbObjectId id;
    if (store->setAt(name.GetString(), record.get(), id) != Acad::eOk) return 0;
    record.release()->close();
    AcDbXrecord* raw = nullptr;
    if (acdbOpenObject(raw, id, AcDb::kForWrite) != Acad::eOk) return 0;
    ScopedObject<AcDbXrecord> opened(raw);
    ScopedChain items(acutBuildList(kScaleGroup, scale, RTNONE));
    return items && opened->setFromRbChain(*items) == Acad::eOk ? 1 : 0;
}

}  // namespace

double scaleFromConfigurationName(const CString& configurationName) {
    static constexpr int kScales[] = {1000, 500, 200, 100, 50, 25, 20, 10, 5};
    for (int scale : kScales) {
        const CString dash = L"1-" + CString(std::to_wstring(scale).c_str());
        const CString colon = L"1:" + CString(std::to_wstring(scale).c_str());
        if (configurationName.Find(dash.GetString()) >= 0 || configurationName.Find(colon.GetString()) >= 0)
            return scale;
    }
    return 1.0;
}

int ArchGetScaleForGonfig(const CString& configurationName, double& scale) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return 0;
    if (ScopedObject<AcDbDictionary> store{getPlvxDict(kScaleStore, AcDb::kForRead, db)}) {
        if (readEntry(store.get(), configurationName, scale)) return 1;
        if (store->upgradeOpen() != Acad::eOk) return 0;
        scale = scaleFromConfigurationName(configurationName);
        return storeEntry(store.get(), configurationName, scale);
    }
    ScopedObject<AcDbDictionary> store(getPlvxDict(kScaleStore, AcDb::kForWrite, db));
    if (!store) return 0;
    scale = scaleFromConfigurationName(configurationName);
    return storeEntry(store.get(), configurationName, scale);
}

int ArchSetScaleForGonfig(const CString& configurationName, double& scale) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return 0;
    ScopedObject<AcDbDictionary> store(getPlvxDict(kScaleStore, AcDb::kForWrite, db));
    if (!store) return 0;
    double stored = 0.0;
    if (readEntry(store.get(), configurationName, stored) && stored == scale) return 1;
    return storeEntry(store.get(), configurationName, scale);
}

double ArchGetCurrentScaleADT() {
    double scale = 1.0;
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return scale;
    AecDbDrawingSetup* raw = nullptr;
    if (aecOpenDrawingSetup(db, raw, AcDb::kForRead) != Acad::eOk) return scale;
    const CString name(raw->displayConfigurationName());
    raw->close();
    if (name.IsEmpty()) return scale;
    ArchGetScaleForGonfig(name, scale);
    return scale;
}
