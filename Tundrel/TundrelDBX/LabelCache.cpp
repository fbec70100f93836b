/*
 * Holds what label drawing needs from the current drawing in one shared cache: the representation
 * ids, the unit factor, the model space id and the settings of the three opening kinds.
 * prepareDrawing compares the drawing with the cached one and reloads on a change, so drawing code
 * calls it before reading the cache. ResetLabelCaches forgets the drawing, which forces that
 * reload the next time.
 */
#include "LabelCache.h"

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDrawingSetup.h"
#include "DispLookup.h"

void TundrelLabelCache::clearRepIds() {
    for (AcDbObjectId* id : {&windowInsertRep, &doorInsertRep, &assemblyInsertRep, &windowFormulaRep, &assemblyFormulaRep})
        id->setNull();
}

TundrelLabelCache& labelCache() {
    // Built on the first call and shared by all callers from then on.
    static TundrelLabelCache cache;
    return cache;
}

// The kind is used as an index without a check and must be 0, 1 or 2. The pointer leads into the
// cache, so a later read changes what it shows.
BDP_Settings* pGetBdpSettings(int kind) { return &labelCache().settings[kind]; }

void ReadBdpSettingsFromDwg(AcDbDatabase* database) {
    for (int kind = 0; kind < 3; ++kind) labelCache().settings[kind].ReadFromDict(kind, database);
}

double unitsPerMillimetreOfCode(int unitCode) { return aecUnitsPerMillimetre(unitCode); }

double GetUnitsPerMillimetre(AcDbDatabase* database) {
    AecDbDrawingSetup* setup = nullptr;
    // A drawing without a setup is in the setup's standard unit.
    int unitCode = AecDbDrawingSetup().lengthUnit();
    // The setup is held by a temporary and closed again at the end of this statement.
    if (aecOpenDrawingSetup(database, setup, AcDb::kForRead) == Acad::eOk) unitCode = tundrel::heldOpen(setup)->lengthUnit();
    return unitsPerMillimetreOfCode(unitCode);
}

void SetLabelDatabase(AcDbDatabase* database) {
    TundrelLabelCache& cache = labelCache();
    cache.drawing = database;
    // The ids belong to the previous drawing and would be meaningless in this one; null makes
    // lookUpCarrierReps search again.
    cache.clearRepIds();
    cache.unitsPerMillimetre = GetUnitsPerMillimetre(database);
    if (database != nullptr) {
        AcDbObjectPointer<AcDbBlockTable> blocks(database->blockTableId(), AcDb::kForRead);
        if (blocks.openStatus() == Acad::eOk) blocks->getAt(L"*Model_Space", cache.modelSpaceId);
    }
    for (int kind = 0; kind < 3; ++kind) cache.settings[kind].m_bValid = cache.settings[kind].ReadFromDict(kind, database);
}

void ResetLabelCaches(bool keepSettings) {
    TundrelLabelCache& cache = labelCache();
    cache.clearRepIds();
    // No drawing matches null, so the next prepareDrawing loads everything anew, the settings
    // included, even when they are kept here.
    cache.drawing = nullptr;
    if (keepSettings) return;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    for (int kind = 0; kind < 3; ++kind) {
        BDP_Settings& settings = cache.settings[kind];
        settings.m_bValid = settings.ReadFromDict(kind, database);
        // Settings that were read but are inactive or name no set pass false, which detaches the
        // reactor for that kind.
        if (settings.m_bValid)
            modifyBdpAppendReactor(database, settings.m_bActive && !settings.m_strPropSetName.empty(), kind);
    }
}

namespace archplan {

bool prepareDrawing(AcDbDatabase* database) {
    if (database == nullptr) return false;
    if (labelCache().drawing != database) SetLabelDatabase(database);
    return labelCache().unitsPerMillimetre != 0.0;
}

void lookUpCarrierReps(AcDbDatabase* database, AcRxClass* objectClass, AcDbObjectId& insertId, AcDbObjectId* formulaId) {
    // Skips the search once every id asked for is known. An id that stayed null is searched for
    // again at the next call.
    if (!insertId.isNull() && (formulaId == nullptr || !formulaId->isNull())) return;
    std::vector<std::wstring> names{L"Arch Einbau"};
    if (formulaId != nullptr) names.emplace_back(L"Arch Formeln");
    AcDbObjectIdArray ids;
    CollectRepsByName(database, objectClass, names, ids);
    // The ids come back in the order of the names, so the first is the insert representation and
    // the second the formula one.
    insertId = ids.length() > 0 ? ids[0] : AcDbObjectId();
    if (formulaId != nullptr) *formulaId = ids.length() > 1 ? ids[1] : AcDbObjectId();
}

}  // namespace archplan
