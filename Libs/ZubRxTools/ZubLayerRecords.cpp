#include "ZubLayerRecords.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "ArchLayerConfig.h"
#include "CString.h"
#include "PDB_Error.h"
#include "ZubDocGuards.h"
#include "ZubEditionFlags.h"
#include "ZubWessicBinding.h"
#include "adscodes.h"
#include "detail/ZubReportStatus.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

constexpr Adesk::UInt16 kColorByLayer = 256;
enum class LockState { kUnlocked = 0, kLocked = 1 };

// The function that makes missing layers, handed over at start-up.
ZubLayerMaker g_makeLayer = nullptr;

// Makes `database` the working database for the scope, so that the helpers that work on the
// working drawing (the layer maker and the line type lookup) act on it; the previous one comes
// back on every way out.
class WorkingDatabaseScope {
public:
    explicit WorkingDatabaseScope(AcDbDatabase* database)
        : saved_(acdbHostApplicationServices()->workingDatabase()) {
        if (database != nullptr) acdbHostApplicationServices()->setWorkingDatabase(database);
    }
    ~WorkingDatabaseScope() { acdbHostApplicationServices()->setWorkingDatabase(saved_); }
    WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
    WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

private:
    AcDbDatabase* saved_;
};

// Reads the lock state and, when `wanted` is given and differs, sets it. 1 when the layer could
// be opened.
int lockState(AcDbObjectId id, int& state, const LockState* wanted) {
    AcDbLayerTableRecord* raw = nullptr;
    if (id.isNull() || !openLayer(raw, id, AcDb::kForRead, 0)) return 0;
    ScopedObject<AcDbLayerTableRecord> layer(raw);
    state = layer->isLocked() ? 1 : 0;
    if (wanted == nullptr || state == static_cast<int>(*wanted)) return 1;
    const Acad::ErrorStatus es = layer->upgradeOpen();
    if (es != Acad::eOk) {
        ZUB_REPORT_STATUS(es);
        return 1;
    }
    layer->setIsLocked(*wanted == LockState::kLocked);
    return 1;
}

// The id of `name` in the layer table of `database`; null when missing (a missing database or
// table is reported).
AcDbObjectId findLayer(AcDbDatabase* database, const ACHAR* name) {
    AcDbObjectId id;
    AcDbLayerTable* raw = nullptr;
    if (database == nullptr || name == nullptr || database->getLayerTable(raw, AcDb::kForRead) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return id;
    }
    ScopedObject<AcDbLayerTable> table(raw);
    if (table->getAt(name, id, false) != Acad::eOk) id.setNull();
    return id;
}

}  // namespace

int openLayer(AcDbLayerTableRecord*& layer, AcDbObjectId id, AcDb::OpenMode mode, int openErased) {
    layer = nullptr;
    if (id.isNull()) return 0;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, mode, openErased != 0) != Acad::eOk || object == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    AcDbLayerTableRecord* record = AcDbLayerTableRecord::cast(object);
    if (record == nullptr) {
        object->close();
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    layer = record;
    return 1;
}

Adesk::UInt16 getColorFromLayer(AcDbObjectId id) {
    AcDbLayerTableRecord* raw = nullptr;
    if (!openLayer(raw, id, AcDb::kForRead, 0)) {
        ZubInternalError(0, __FILE__, __LINE__);
        return kColorByLayer;
    }
    ScopedObject<AcDbLayerTableRecord> layer(raw);
    return layer->color().colorIndex();
}

int getlayerVisibility(AcDbObjectId id, AcDb::Visibility& visibility) {
    AcDbLayerTableRecord* raw = nullptr;
    if (id.isNull() || !openLayer(raw, id, AcDb::kForRead, 0)) return 0;
    ScopedObject<AcDbLayerTableRecord> layer(raw);
    visibility = layer->isOff() || layer->isFrozen() ? AcDb::kInvisible : AcDb::kVisible;
    return 1;
}

int lockLayer(AcDbObjectId id, int& previousState) {
    const LockState wanted = LockState::kLocked;
    return lockState(id, previousState, &wanted);
}

int unlockLayer(AcDbObjectId id, int& previousState) {
    const LockState wanted = LockState::kUnlocked;
    return lockState(id, previousState, &wanted);
}

int isLayerLocked(AcDbObjectId id, int& state) { return lockState(id, state, nullptr); }

int getVisibleLayerIds(AcDbObjectIdArray& ids, int maxCount, AcDbDatabase* database) {
    if (database == nullptr) database = GetCurrentDataBase();
    AcDbLayerTable* rawTable = nullptr;
    if (database == nullptr || database->getLayerTable(rawTable, AcDb::kForRead) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    ScopedObject<AcDbLayerTable> table(rawTable);
    AcDbLayerTableIterator* rawIterator = nullptr;
    if (table->newIterator(rawIterator, true, true) != Acad::eOk || rawIterator == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    std::unique_ptr<AcDbLayerTableIterator> iterator(rawIterator);
    int found = 0;
    for (; !iterator->done(); iterator->step(true, true)) {
        AcDbLayerTableRecord* rawLayer = nullptr;
        if (iterator->getRecord(rawLayer, AcDb::kForRead) != Acad::eOk || rawLayer == nullptr) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        ScopedObject<AcDbLayerTableRecord> layer(rawLayer);
        if (layer->isOff() || layer->isFrozen()) continue;
        ids.append(layer->objectId());
        if (maxCount > 0 && ++found >= maxCount) return 1;
    }
    return maxCount > 0 ? 0 : 1;
}

int addLayerRecord(const ACHAR* name, AcDbObjectId& id, Adesk::UInt16 color, AcDbObjectId linetypeId,
                   AcDbDatabase* database) {
    id.setNull();
    if (database == nullptr) database = GetCurrentDataBase();
    if (database == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    if (linetypeId.isNull()) {
        AcDbLinetypeTable* rawLinetypes = nullptr;
        if (database->getLinetypeTable(rawLinetypes, AcDb::kForRead) != Acad::eOk) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        ScopedObject<AcDbLinetypeTable> linetypes(rawLinetypes);
        if (linetypes->getAt(L"CONTINUOUS", linetypeId) != Acad::eOk) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
    }
    AcDbLayerTable* rawTable = nullptr;
    if (database->getLayerTable(rawTable, AcDb::kForWrite) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    ScopedObject<AcDbLayerTable> table(rawTable);
    auto record = std::make_unique<AcDbLayerTableRecord>();
    AcCmColor layerColor;
    layerColor.setColorIndex(color);
    record->setColor(layerColor);
    if (record->setName(name) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    record->setLinetypeObjectId(linetypeId);
    AcDbObjectId newId;
    if (table->add(newId, record.get()) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    table.reset();
    record.release()->close();
    id = newId;
    return 1;
}

void SetLayerMaker(ZubLayerMaker makeLayer) { g_makeLayer = makeLayer; }

int ZUB_GetLayerIdFromLayerName(AcDbObjectId& id, const ACHAR* name, const int& create, AcDbDatabase* database) {
    id.setNull();
    if (database == nullptr) database = GetCurrentDataBase();
    id = findLayer(database, name);
    if (!id.isNull()) return 1;
    if (create == 0 || database == nullptr || name == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }

    // The layer keys and the layer maker work on the working drawing: make it the drawing asked for
    // while the layer is made, so that it is made (and its key looked up) where it is looked up
    // again, not in whichever drawing is current.
    bool keysFailed = false;
    int made = 0;
    {
        WorkingDatabaseScope scope(database);
        if (GetIsBDPinDBX()) {
            const ArchLayerConfig config(database);
            const CString key = config.GetKeyFromLayer(name);
            if (key.IsEmpty() || zub::wessic::addNewLayer(key, database) == 0) {
                ZubInternalError(0, __FILE__, __LINE__);
                keysFailed = true;
            }
        }
        made = g_makeLayer != nullptr ? g_makeLayer(name, 0) : RTERROR;
    }
    if (made != RTNORM) ZubInternalError(0, __FILE__, __LINE__);
    if (keysFailed && made != RTNORM) return 0;
    const int noCreate = 0;
    return ZUB_GetLayerIdFromLayerName(id, name, noCreate, database);
}

int ZUB_GetLayerNameFromLayerId(CString& name, AcDbObjectId id) {
    name = L"0";
    if (id.isNull()) return 1;
    AcDbLayerTableRecord* raw = nullptr;
    if (acdbOpenObject(raw, id, AcDb::kForRead) != Acad::eOk || raw == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    ScopedObject<AcDbLayerTableRecord> layer(raw);
    const ACHAR* layerName = nullptr;
    if (layer->getName(layerName) != Acad::eOk || layerName == nullptr) return 0;
    name = layerName;
    return 1;
}

ACHAR* trimBlanks(ACHAR* text) {
    if (text == nullptr) return nullptr;
    ACHAR* start = text;
    while (*start == L' ') ++start;
    ACHAR* out = text;
    while (*start != L'\0') *out++ = *start++;
    *out = L'\0';
    while (out > text && out[-1] == L' ') *--out = L'\0';
    return text;
}
