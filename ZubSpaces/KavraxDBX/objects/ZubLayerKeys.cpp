#include "ZubLayerKeys.h"

#include <string>

#include "AcDbDictionary.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "PDB_Error.h"
#include "ZubDbHelpers.h"
#include "ZubDocGuards.h"

namespace {

constexpr const wchar_t* kStandardStyle = L"Standard";

AcDbDatabase* drawingOrWorking(AcDbDatabase* pDb) { return pDb != nullptr ? pDb : ZUB_getPointerToCurrentDatabase(); }

// The name of the drawing's current layer-key style; "" without one.
CString currentStyleName(AcDbDatabase* db) {
    AecDbDrawingSetup* setup = nullptr;
    if (aecOpenDrawingSetup(db, setup, AcDb::kForRead) != Acad::eOk || setup == nullptr) return CString();
    CString name(setup->layerKeyStyleName());
    setup->close();
    return name;
}

// Makes `name` the current layer-key style; 1 with the previous name.
int setCurrentLayerKeyStyle(const CString& name, CString& previous, AcDbDatabase* db) {
    AecDbDrawingSetup* setup = nullptr;
    if (aecOpenDrawingSetup(db, setup, AcDb::kForWrite) != Acad::eOk || setup == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    previous = setup->layerKeyStyleName();
    const bool ok = setup->setLayerKeyStyleName(name) == Acad::eOk;
    setup->close();
    return ok ? 1 : 0;
}

// The drawing's current style name; a drawing that names none (or names a missing one) gets
// "Standard", made when missing, as its current style.
CString provideCurrentStyle(AcDbDatabase* db) {
    CString name = currentStyleName(db);
    AecDbLayerKeyStyle* style = nullptr;
    if (!name.IsEmpty() && aecOpenLayerKeyStyle(db, name, style, AcDb::kForRead) == Acad::eOk) {
        style->close();
        return name;
    }
    if (aecOpenLayerKeyStyle(db, kStandardStyle, style, AcDb::kForRead) == Acad::eOk) {
        style->close();
    } else {
        auto* made = new AecDbLayerKeyStyle();
        AcDbObjectId id;
        if (aecAddLayerKeyStyle(db, kStandardStyle, made, id) != Acad::eOk) {
            delete made;
            return CString();
        }
        made->close();
    }
    CString previous;
    return setCurrentLayerKeyStyle(kStandardStyle, previous, db) ? CString(kStandardStyle) : CString();
}

int findLayerIdByName(const CString& layerName, AcDbObjectId& layerId, AcDbDatabase* db) {
    AcDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return 0;
    const bool found = table->getAt(layerName, layerId) == Acad::eOk;
    table->close();
    return found && layerId.isValid() ? 1 : 0;
}

}  // namespace

int ZUB_createLayerKeyDef(const CString& key, AcDbDatabase* pDb, const CString& description,
                          const CString& layerName, int color, const CString& linetype, int lineWeight,
                          const CString& plotStyle, int plot) {
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (key.IsEmpty() || db == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    AcDbDictionary* dict = aecLayerKeyStyleDictionary(db, AcDb::kForRead, true);
    if (dict == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    dict->close();
    AecDbLayerKeyStyle* opened = nullptr;
    AcDbObjectPointer<AecDbLayerKeyStyle> style;
    const CString styleName = provideCurrentStyle(db);
    if (styleName.IsEmpty() || aecOpenLayerKeyStyle(db, styleName, opened, AcDb::kForRead) != Acad::eOk ||
        style.acquire(opened) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    if (style->findKey(key) != nullptr) return 1;
    AecDbLayerKey made;
    made.name = key.GetString();
    made.layer = layerName.IsEmpty() ? key.GetString() : layerName.GetString();
    made.description = description.GetString();
    if (!linetype.IsEmpty()) made.linetype = linetype.GetString();
    if (!plotStyle.IsEmpty()) made.plotStyle = plotStyle.GetString();
    made.plot = plot != 0;
    int added = 0;
    if (style->upgradeOpen() != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
    } else if (style->addKey(made) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
    } else {
        added = 1;
    }
    return added;
}

int ZUB_getLayerNameFromKey(const CString& key, CString& layerName, AcDbDatabase* pDb) {
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (key.IsEmpty() || db == nullptr) return 0;
    const CString styleName = currentStyleName(db);
    AecDbLayerKeyStyle* style = nullptr;
    if (styleName.IsEmpty() || aecOpenLayerKeyStyle(db, styleName, style, AcDb::kForRead) != Acad::eOk) return 0;
    const AecDbLayerKey* found = style->findKey(key);
    if (found != nullptr) layerName = found->layer.c_str();
    style->close();
    return found != nullptr ? 1 : 0;
}

int ZUB_createLayerFromDef(const CString& key, AcDbObjectId& layerId, AcDbDatabase* pDb) {
    layerId = AcDbObjectId::kNull;
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (key.IsEmpty() || db == nullptr) return 0;
    CString layerName;
    if (ZUB_getLayerNameFromKey(key, layerName, db) && findLayerIdByName(layerName, layerId, db)) return 1;
    layerId = AcDbObjectId::kNull;
    CString previous;
    setCurrentLayerKeyStyle(kStandardStyle, previous, db);
    int made = 0;
    AecDbLayerKeyStyle* style = nullptr;
    if (aecOpenLayerKeyStyle(db, kStandardStyle, style, AcDb::kForRead) == Acad::eOk) {
        made = style->provideLayer(key, layerId, true, true, db) == Acad::eOk ? 1 : 0;
        style->close();
    }
    CString ignored;
    setCurrentLayerKeyStyle(previous, ignored, db);
    return made;
}

void listLayerKeyDefs() {}

int setUnitToMeter(AcDbDatabase* pDb) {
    if (pDb == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    AecDbDrawingSetup* setup = nullptr;
    if (aecOpenDrawingSetup(pDb, setup, AcDb::kForWrite) != Acad::eOk || setup == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    setup->setUnitToMeter();
    setup->close();
    return 1;
}

namespace {

constexpr int kConfigCount = 6;
constexpr const wchar_t* kConfigNames[kConfigCount] = {L"Model",      L"Plan 1-50",  L"Plan 1-100",
                                                       L"Plan 1-200", L"Deckenplan", L"Plvx 3D"};

// Makes the configuration `name` whose plan view uses `setId`; 1 when made.
int createConfiguration(AcDbDatabase* db, const wchar_t* name, AcDbObjectId setId, AcDbObjectId modelSetId) {
    AcDbObjectId configId;
    if (aecAddDisplayConfig(db, name, configId) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    AecDbDispConfig* config = nullptr;
    if (acdbOpenObject(config, configId, AcDb::kForWrite) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    config->setFlag(true);
    while (!config->entries().empty()) config->removeEntry(config->entries().front().viewDirection);
    config->setEntry(AcGeVector3d(0, 0, 1), setId);
    config->setDefaultSet(modelSetId);
    config->setAlternateName((std::wstring(name) + L"AlternateName").c_str());
    config->setTransientName((std::wstring(name) + L"TransientName").c_str());
    config->close();
    return 1;
}

const wchar_t* configurationOfScale(int scaleIndex) {
    switch (scaleIndex) {
        case -1: return kConfigNames[5];
        case 8:
        case 9:
        case 11: return kConfigNames[1];
        case 12: return kConfigNames[2];
        case 13: return kConfigNames[3];
        default: return nullptr;
    }
}

}  // namespace

int setDisplayConfigurationByScale(AcDbDatabase* pDb, int scaleIndex, int keepCurrent) {
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (db == nullptr) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    AcDbObjectId sets[kConfigCount];
    for (int i = 0; i < 5; ++i) aecDisplaySetId(db, kConfigNames[i], sets[i]);
    if (sets[0].isNull()) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    sets[5] = sets[0];
    int answer = 1;
    bool created = false;
    for (int i = 1; i < kConfigCount; ++i) {
        if (sets[i].isNull()) continue;
        AcDbObjectId existing;
        if (aecDisplayConfigId(db, kConfigNames[i], existing) == Acad::eOk && !existing.isNull()) continue;
        if (createConfiguration(db, kConfigNames[i], sets[i], sets[0])) created = true;
        else answer = 0;
    }
    std::wstring current;
    if (aecCurrentDisplayConfig(db, current) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        return answer;
    }
    std::wstring wanted = keepCurrent != 0 && !created ? current : std::wstring();
    AcDbObjectId wantedId;
    if (wanted.empty() || aecDisplayConfigId(db, wanted.c_str(), wantedId) != Acad::eOk) {
        const wchar_t* byScale = configurationOfScale(scaleIndex);
        wanted = byScale != nullptr ? byScale : L"";
        if (wanted.empty() || aecDisplayConfigId(db, wanted.c_str(), wantedId) != Acad::eOk) return answer;
    }
    if (wanted == current) return answer;
    ZubLockDocument lock(db);
    if (aecSetCurrentDisplayConfig(db, wanted.c_str()) != Acad::eOk) {
        ZubInternalError(0, __FILE__, __LINE__);
        answer = 0;
    }
    return answer;
}
