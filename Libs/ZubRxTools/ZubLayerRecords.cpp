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
#include "detail/ZubCheck.h"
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
// The layer of the name (a null id when the drawing has none); false, reported, when the layer
// table cannot be read.
bool findLayer(AcDbDatabase* database, const ACHAR* name, AcDbObjectId& id) {
    id.setNull();
    AcDbLayerTable* raw = nullptr;
    if (!ZUB_CHECK(database != nullptr && name != nullptr && database->getLayerTable(raw, AcDb::kForRead) == Acad::eOk))
        return false;
    ScopedObject<AcDbLayerTable> table(raw);
    if (table->getAt(name, id, false) != Acad::eOk) id.setNull();
    return true;
}

}  // namespace

int openLayer(AcDbLayerTableRecord*& layer, AcDbObjectId id, AcDb::OpenMode mode, int openErased) {
    layer = nullptr;
    if (id.isNull()) return 0;
    AcDbObject* raw = nullptr;
    if (!ZUB_CHECK(acdbOpenAcDbObject(raw, id, mode, openErased != 0) == Acad::eOk && raw != nullptr)) return 0;
    ScopedObject<AcDbObject> object(raw);
    if (!ZUB_CHECK(AcDbLayerTableRecord::cast(raw) != nullptr)) return 0;
    // The caller closes the record it is handed.
    layer = AcDbLayerTableRecord::cast(object.release());
    return 1;
}

Adesk::UInt16 getColorFromLayer(AcDbObjectId id) {
    AcDbLayerTableRecord* raw = nullptr;
    if (!ZUB_CHECK(openLayer(raw, id, AcDb::kForRead, 0))) return kColorByLayer;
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
    if (!ZUB_CHECK(database != nullptr && database->getLayerTable(rawTable, AcDb::kForRead) == Acad::eOk)) return 0;
    ScopedObject<AcDbLayerTable> table(rawTable);
    AcDbLayerTableIterator* rawIterator = nullptr;
    if (!ZUB_CHECK(table->newIterator(rawIterator, true, true) == Acad::eOk && rawIterator != nullptr)) return 0;
    std::unique_ptr<AcDbLayerTableIterator> iterator(rawIterator);
    int found = 0;
    for (; !iterator->done(); iterator->step(true, true)) {
        AcDbLayerTableRecord* rawLayer = nullptr;
        if (!ZUB_CHECK(iterator->getRecord(rawLayer, AcDb::kForRead) == Acad::eOk && rawLayer != nullptr)) return 0;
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
    if (!ZUB_CHECK(database != nullptr)) return 0;
    if (linetypeId.isNull()) {
        AcDbLinetypeTable* rawLinetypes = nullptr;
        if (!ZUB_CHECK(database->getLinetypeTable(rawLinetypes, AcDb::kForRead) == Acad::eOk)) return 0;
        ScopedObject<AcDbLinetypeTable> linetypes(rawLinetypes);
        if (!ZUB_CHECK(linetypes->getAt(L"CONTINUOUS", linetypeId) == Acad::eOk)) return 0;
    }
    AcDbLayerTable* rawTable = nullptr;
    if (!ZUB_CHECK(database->getLayerTable(rawTable, AcDb::kForWrite) == Acad::eOk)) return 0;
    ScopedObject<AcDbLayerTable> table(rawTable);
    auto record = std::make_unique<AcDbLayerTableRecord>();
    AcCmColor layerColor;
    layerColor.setColorIndex(color);
    record->setColor(layerColor);
    if (!ZUB_CHECK(record->setName(name) == Acad::eOk)) return 0;
    record->setLinetypeObjectId(linetypeId);
    AcDbObjectId newId;
    if (!ZUB_CHECK(table->add(newId, record.get()) == Acad::eOk)) return 0;
    table.reset();
    record.release()->close();
    id = newId;
    return 1;
}

void SetLayerMaker(ZubLayerMaker makeLayer) { g_makeLayer = makeLayer; }

int ZUB_GetLayerIdFromLayerName(AcDbObjectId& id, const ACHAR* name, const int& create, AcDbDatabase* database) {
    id.setNull();
    if (database == nullptr) database = GetCurrentDataBase();
    if (!ZUB_CHECK(database != nullptr && name != nullptr)) return 0;
    if (!findLayer(database, name, id)) return 0;
    if (!id.isNull()) return 1;
    if (!ZUB_CHECK(create != 0)) return 0;

    // The layer keys and the layer maker work on the working drawing: make it the drawing asked for
    // while the layer is made, so that it is made (and its key looked up) where it is looked up
    // again, not in whichever drawing is current.
    bool keysFailed = false;
    int made = RTERROR;
    {
        WorkingDatabaseScope scope(database);
        if (GetIsBDPinDBX()) {
            const ArchLayerConfig config(database);
            const CString key = config.GetKeyFromLayer(name);
            keysFailed = !ZUB_CHECK(!key.IsEmpty() && zub::wessic::addNewLayer(key, database) != 0);
        }
        // The layer maker reports its own failures.
        if (ZUB_CHECK(g_makeLayer != nullptr)) made = g_makeLayer(name, 0);
    }
    if (keysFailed && made != RTNORM) return 0;
    if (!findLayer(database, name, id)) return 0;
    if (!id.isNull()) return 1;
    // A failure to make the layer has been reported where it happened; a layer said to be made
    // that cannot be found is a failure of its own.
    if (made == RTNORM) ZubInternalError(0, __FILE__, __LINE__);
    return 0;
}

int ZUB_GetLayerNameFromLayerId(CString& name, AcDbObjectId id) {
    name = L"0";
    if (id.isNull()) return 1;
    AcDbLayerTableRecord* raw = nullptr;
    if (!ZUB_CHECK(acdbOpenObject(raw, id, AcDb::kForRead) == Acad::eOk && raw != nullptr)) return 0;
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
