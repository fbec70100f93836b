// The label cache: what the plan labels need of the drawing drawn last, kept for the whole
// module: the drawing, its units per millimetre, its model-space block, the ids of the
// installation and formula representations of the three opening kinds (filled lazily by the
// plan representations) and the label settings of the three kinds (0 window, 1 door, 2 window
// assembly).
#pragma once

#include "AcDbObjectId.h"
#include "BDP_Settings.h"
#include "TundrelClass.h"

struct TUNDRELDBX_EXPORT TundrelLabelCache {
    AcDbDatabase* drawing = nullptr;
    AcDbObjectId windowInsertRep, doorInsertRep, assemblyInsertRep;
    AcDbObjectId windowFormulaRep, assemblyFormulaRep;
    double unitsPerMillimetre = 1.0;
    AcDbObjectId modelSpaceId;
    // The angle of the current UCS x axis, written by the label core on each draw.
    double ucsAngle = 0.0;
    BDP_Settings settings[3];

    void clearRepIds();
};
TUNDRELDBX_EXPORT TundrelLabelCache& labelCache();

// The cached label settings of a kind (0 to 2; not checked).
TUNDRELDBX_EXPORT BDP_Settings* pGetBdpSettings(int kind) __asm__("pGetBdpSettings");
// Reads the three kinds' settings from the drawing (kinds 0, 1, 2); the results are not kept.
TUNDRELDBX_EXPORT void ReadBdpSettingsFromDwg(AcDbDatabase* database) __asm__("ReadBdpSettingsFromDwg");
// Makes the cache belong to the drawing: representation ids cleared, units and model space
// looked up, the three settings read (each result its valid flag).
TUNDRELDBX_EXPORT void SetLabelDatabase(AcDbDatabase* database);
// Drawing units per millimetre by the drawing's AEC length unit code.
TUNDRELDBX_EXPORT double GetUnitsPerMillimetre(AcDbDatabase* database);
// Units per millimetre of an AEC length unit code (1 for codes outside the table).
TUNDRELDBX_EXPORT double unitsPerMillimetreOfCode(int unitCode);
// Clears the representation ids and the cached drawing. Unless `keepSettings`, reads the three
// settings from the working drawing and attaches each kind's append reaction when its settings
// loaded, are active and name a property set (detaches it otherwise).
TUNDRELDBX_EXPORT void ResetLabelCaches(bool keepSettings);

namespace archplan {

// Makes the label cache belong to the drawing (when it does not); false when the drawing is
// missing or has no drawing units per millimetre.
bool prepareDrawing(AcDbDatabase* database);

// Looks the representations named "Arch Einbau" and (when `formulaId` is given) "Arch Formeln"
// up for the object class when a cached id is null; a name not found stays null, so the next
// draw looks again.
void lookUpCarrierReps(AcDbDatabase* database, AcRxClass* objectClass, AcDbObjectId& insertId, AcDbObjectId* formulaId);

}  // namespace archplan
