/*
 * Manages the layer keys, unit setting and display configurations of a drawing. The layer-key
 * functions read the current style's name from the drawing setup, then open that style to find a
 * key, add one or turn one into a layer. The configuration function creates missing configurations
 * from existing display sets before it chooses the current one. A null drawing stands for the
 * working drawing, except in setUnitToMeter(), which refuses it. Holders close what was opened at
 * the end of their scope, so the inner blocks fix when an object is closed before the next step.
 */
#include "ZubLayerKeys.h"

#include <string>

#include "AcDbDictionary.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "ZubDbHelpers.h"
#include "ZubDocGuards.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kStandardStyle = L"Standard";

AcDbDatabase* drawingOrWorking(AcDbDatabase* pDb) { return pDb != nullptr ? pDb : ZUB_getPointerToCurrentDatabase(); }

// The drawing setup open in the mode, held; the holder is empty when it cannot be opened.
AcDbObjectPointer<AecDbDrawingSetup> openSetup(AcDbDatabase* db, AcDb::OpenMode mode) {
    AcDbObjectPointer<AecDbDrawingSetup> holder;
    AecDbDrawingSetup* setup = nullptr;
    // The holder takes the pointer only after a successful open, so callers can test it against
    // null instead of checking a status.
    if (aecOpenDrawingSetup(db, setup, mode) == Acad::eOk) holder.acquire(setup);
    return holder;
}

// The layer-key style `name` open in the mode, held; the holder is empty when it cannot be opened.
AcDbObjectPointer<AecDbLayerKeyStyle> openStyle(AcDbDatabase* db, const CString& name, AcDb::OpenMode mode) {
    AcDbObjectPointer<AecDbLayerKeyStyle> holder;
    AecDbLayerKeyStyle* style = nullptr;
    // An empty name counts as a missing style, which lets callers pass on the result of
    // currentStyleName() unchecked.
    if (!name.IsEmpty() && aecOpenLayerKeyStyle(db, name, style, mode) == Acad::eOk) holder.acquire(style);
    return holder;
}

// The name of the drawing's current layer-key style; "" without one.
CString currentStyleName(AcDbDatabase* db) {
    const AcDbObjectPointer<AecDbDrawingSetup> setup = openSetup(db, AcDb::kForRead);
    return setup != nullptr ? CString(setup->layerKeyStyleName()) : CString();
}

// Makes `name` the current layer-key style; 1 with the previous name, 0 (reported) when the
// drawing setup cannot be written.
int setCurrentLayerKeyStyle(const CString& name, CString& previous, AcDbDatabase* db) {
    const AcDbObjectPointer<AecDbDrawingSetup> setup = openSetup(db, AcDb::kForWrite);
    if (!ZUB_CHECK(setup != nullptr)) return 0;
    // Read before the change, so the caller can set the former style back.
    previous = setup->layerKeyStyleName();
    return setup->setLayerKeyStyleName(name) == Acad::eOk ? 1 : 0;
}

// The drawing's current style name; a drawing that names none (or names a missing one) gets
// "Standard", made when missing, as its current style. "" (reported) when that fails.
CString provideCurrentStyle(AcDbDatabase* db) {
    const CString name = currentStyleName(db);
    // The temporary holder closes the style at the end of the condition, so it is not still open
    // when later steps open it again.
    if (openStyle(db, name, AcDb::kForRead) != nullptr) return name;
    if (openStyle(db, kStandardStyle, AcDb::kForRead) == nullptr) {
        // Closed by the holder once the drawing holds it, deleted when it was refused.
        AcDbObjectPointer<AecDbLayerKeyStyle> made;
        made.create();
        AcDbObjectId id;
        if (!ZUB_CHECK(aecAddLayerKeyStyle(db, kStandardStyle, made, id) == Acad::eOk)) return CString();
    }
    CString previous;
    return setCurrentLayerKeyStyle(kStandardStyle, previous, db) ? CString(kStandardStyle) : CString();
}

// The table is closed on return, and a name that is found counts only if its id is valid as well.
int findLayerIdByName(const CString& layerName, AcDbObjectId& layerId, AcDbDatabase* db) {
    AcDbLayerTable* opened = nullptr;
    AcDbObjectPointer<AcDbLayerTable> table;
    if (db->getLayerTable(opened, AcDb::kForRead) != Acad::eOk || table.acquire(opened) != Acad::eOk) return 0;
    const bool found = table->getAt(layerName, layerId) == Acad::eOk;
    return found && layerId.isValid() ? 1 : 0;
}

}  // namespace

// Makes sure a current style exists, then adds the key to it unless it is there. An existing key
// gives 1 and is not compared or changed, so repeated calls do not overwrite it.
int ZUB_createLayerKeyDef(const CString& key, AcDbDatabase* pDb, const CString& description,
                          const CString& layerName, int color, const CString& linetype, int lineWeight,
                          const CString& plotStyle, int plot) {
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (!ZUB_CHECK(!key.IsEmpty() && db != nullptr)) return 0;
    {
        // Opened only to see that the dictionary can be reached; the block closes it before any
        // style is opened.
        AcDbDictionary* opened = aecLayerKeyStyleDictionary(db, AcDb::kForRead, true);
        AcDbObjectPointer<AcDbDictionary> dict;
        if (!ZUB_CHECK(dict.acquire(opened) == Acad::eOk)) return 0;
    }
    // A style that could not be provided has been reported.
    const CString styleName = provideCurrentStyle(db);
    if (styleName.IsEmpty()) return 0;
    // Opened for read first and upgraded further down only if a key has to be added, so an
    // existing key needs no write access.
    const AcDbObjectPointer<AecDbLayerKeyStyle> style = openStyle(db, styleName, AcDb::kForRead);
    if (!ZUB_CHECK(style != nullptr)) return 0;
    if (style->findKey(key) != nullptr) return 1;
    AecDbLayerKey made;
    made.name = key.GetString();
    // Without a layer name the key serves as one: key "ROOM" with "" maps to layer "ROOM".
    made.layer = layerName.IsEmpty() ? key.GetString() : layerName.GetString();
    made.description = description.GetString();
    // An empty linetype or plot style leaves the default of the new key record.
    if (!linetype.IsEmpty()) made.linetype = linetype.GetString();
    if (!plotStyle.IsEmpty()) made.plotStyle = plotStyle.GetString();
    made.plot = plot != 0;
    if (!ZUB_CHECK(style->upgradeOpen() == Acad::eOk)) return 0;
    return ZUB_CHECK(style->addKey(made) == Acad::eOk) ? 1 : 0;
}

// layerName is written only on success; with no current style or no such key it keeps its old
// value.
int ZUB_getLayerNameFromKey(const CString& key, CString& layerName, AcDbDatabase* pDb) {
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (key.IsEmpty() || db == nullptr) return 0;
    const AcDbObjectPointer<AecDbLayerKeyStyle> style = openStyle(db, currentStyleName(db), AcDb::kForRead);
    if (style == nullptr) return 0;
    const AecDbLayerKey* found = style->findKey(key);
    if (found == nullptr) return 0;
    layerName = found->layer.c_str();
    return 1;
}

// Tries the short way first: the key's layer name from the current style, then an existing layer
// of that name. Failing that, the "Standard" style is made current for a moment and asked to
// provide the layer.
int ZUB_createLayerFromDef(const CString& key, AcDbObjectId& layerId, AcDbDatabase* pDb) {
    layerId = AcDbObjectId::kNull;
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (key.IsEmpty() || db == nullptr) return 0;
    CString layerName;
    if (ZUB_getLayerNameFromKey(key, layerName, db) && findLayerIdByName(layerName, layerId, db)) return 1;
    // The failed search may have written to layerId, so it is cleared again before the second
    // attempt.
    layerId = AcDbObjectId::kNull;
    CString previous;
    setCurrentLayerKeyStyle(kStandardStyle, previous, db);
    int made = 0;
    {
        // Closed before the former current style is set back.
        const AcDbObjectPointer<AecDbLayerKeyStyle> style = openStyle(db, kStandardStyle, AcDb::kForRead);
        if (style != nullptr) made = style->provideLayer(key, layerId, true, true, db) == Acad::eOk ? 1 : 0;
    }
    CString ignored;
    // Runs whether or not a layer was provided, so a failure there does not skip the change back.
    setCurrentLayerKeyStyle(previous, ignored, db);
    return made;
}

void listLayerKeyDefs() {}

int setUnitToMeter(AcDbDatabase* pDb) {
    if (!ZUB_CHECK(pDb != nullptr)) return 0;
    const AcDbObjectPointer<AecDbDrawingSetup> setup = openSetup(pDb, AcDb::kForWrite);
    if (!ZUB_CHECK(setup != nullptr)) return 0;
    setup->setUnitToMeter();
    return 1;
}

namespace {

constexpr int kConfigCount = 6;
// The first five names also serve as names of display sets. The last has no set looked up for it
// and uses that of "Model".
constexpr const wchar_t* kConfigNames[kConfigCount] = {L"Model",      L"Plan 1-50",  L"Plan 1-100",
                                                       L"Plan 1-200", L"Deckenplan", L"Plvx 3D"};

// Makes the configuration `name` whose plan view uses `setId`; 1 when made.
int createConfiguration(AcDbDatabase* db, const wchar_t* name, AcDbObjectId setId, AcDbObjectId modelSetId) {
    AcDbObjectId configId;
    if (!ZUB_CHECK(aecAddDisplayConfig(db, name, configId) == Acad::eOk)) return 0;
    AcDbObjectPointer<AecDbDispConfig> config(configId, AcDb::kForWrite);
    if (!ZUB_CHECK(config.openStatus() == Acad::eOk)) return 0;
    config->setFlag(true);
    while (!config->entries().empty()) config->removeEntry(config->entries().front().viewDirection);
    // The entries were removed one by one above, so this is the only view direction with a set of
    // its own; the default set is given separately.
    config->setEntry(AcGeVector3d(0, 0, 1), setId);
    config->setDefaultSet(modelSetId);
    config->setAlternateName((std::wstring(name) + L"AlternateName").c_str());
    config->setTransientName((std::wstring(name) + L"TransientName").c_str());
    return 1;
}

// Several indices share a configuration: 8, 9 and 11 all give "Plan 1-50". An index not listed,
// such as 10, gives null, and the caller then leaves the current configuration as it is.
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

// First creates the missing configurations, then picks the wanted one and makes it current. The
// answer drops to 0 when a creation or the switch fails; finding no configuration to switch to
// does not lower it.
int setDisplayConfigurationByScale(AcDbDatabase* pDb, int scaleIndex, int keepCurrent) {
    AcDbDatabase* db = drawingOrWorking(pDb);
    if (!ZUB_CHECK(db != nullptr)) return 0;
    AcDbObjectId sets[kConfigCount];
    for (int i = 0; i < 5; ++i) aecDisplaySetId(db, kConfigNames[i], sets[i]);
    // The "Model" set is required because it is the default set of each configuration made here
    // and the plan set of the last one.
    if (!ZUB_CHECK(!sets[0].isNull())) return 0;
    sets[5] = sets[0];
    int answer = 1;
    bool created = false;
    // Starts at 1, so a "Model" configuration is not created here. An entry without a display set
    // is skipped, and an existing configuration is left unaltered.
    for (int i = 1; i < kConfigCount; ++i) {
        if (sets[i].isNull()) continue;
        AcDbObjectId existing;
        if (aecDisplayConfigId(db, kConfigNames[i], existing) == Acad::eOk && !existing.isNull()) continue;
        // A failure is remembered in the answer, but the remaining configurations are still tried.
        if (createConfiguration(db, kConfigNames[i], sets[i], sets[0])) created = true;
        else answer = 0;
    }
    std::wstring current;
    if (!ZUB_CHECK(aecCurrentDisplayConfig(db, current) == Acad::eOk)) return answer;
    // keepCurrent counts only if nothing was created in this call. With keepCurrent 1, a new
    // configuration and scale index 12, the choice falls to "Plan 1-100".
    std::wstring wanted = keepCurrent != 0 && !created ? current : std::wstring();
    AcDbObjectId wantedId;
    // The scale decides when there is no name to keep or the kept name has no configuration in the
    // drawing.
    if (wanted.empty() || aecDisplayConfigId(db, wanted.c_str(), wantedId) != Acad::eOk) {
        const wchar_t* byScale = configurationOfScale(scaleIndex);
        wanted = byScale != nullptr ? byScale : L"";
        if (wanted.empty() || aecDisplayConfigId(db, wanted.c_str(), wantedId) != Acad::eOk) return answer;
    }
    // Nothing to switch, so the document is not locked; the lock covers just the one call that
    // changes the current configuration.
    if (wanted == current) return answer;
    ZubLockDocument lock(db);
    if (!ZUB_CHECK(aecSetCurrentDisplayConfig(db, wanted.c_str()) == Acad::eOk)) answer = 0;
    return answer;
}
