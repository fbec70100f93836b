// The room and cost-centre table commands: KAV_RIN_TABLE writes the room book of the drawing's
// rooms and spaces with its furniture blocks into a spreadsheet; ARCH_TABLE_CS gives every space
// a cost centre and inserts the cost-centre schedule table.
#include <vector>

#include "AcApDocManager.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecPropertySets.h"
#include "MakeExlProt.h"
#include "MelvorCommands.h"
#include "MelvorDisplay.h"
#include "MelvorFurniture.h"
#include "MelvorGeometry.h"
#include "MelvorSpaceProfile.h"
#include "MelvorTemplateImport.h"
#include "QuorvelSpacePrefs.h"
#include "acedads.h"
#include "acedcmd.h"
#include "acedprint.h"
#include "afxmsgbox.h"
#include "comutil.h"

namespace {

// Runs two commands over the rooms and spaces of the whole drawing. The first collects rooms and
// furniture blocks and hands them to a protocol object that writes the spreadsheet. The second
// makes sure the table style is there, gives spaces without a cost centre the default from the
// property definition, and only then starts the host's table command, so that the table meets
// filled values. Both stop early when something they need is missing; what was changed up to then
// stays in the drawing.
constexpr const wchar_t* kCostCenterTable = L"CostCenterTable";

// The default of the property "COSTCENTER" of the definition "Spaces"; false when the drawing
// lacks either.
bool costCentreDefault(AcDbDatabase* db, _variant_t& value) {
    AcDbObjectId defId;
    if (aecFindStyle(db, kAecPropertySetDefs, L"Spaces", defId) != Acad::eOk) return false;
    AcDbObjectPointer<AecDbPropertySetDef> def(defId, AcDb::kForRead);
    if (def.openStatus() != Acad::eOk) return false;
    const AecPropertyDef* property = def->findProperty(L"COSTCENTER");
    if (property == nullptr) return false;
    // The default is taken as text, so the variant holds a string.
    value = _variant_t(property->defaultText.c_str());
    return true;
}

// Gives the spaces whose cost centre cannot be read the default and returns them.
AcDbObjectIdArray defaultUndefinedCostCentres(const _variant_t& defaultValue) {
    AcDbObjectIdArray defaulted, spaces;
    // "_X" searches the whole drawing, not just what is visible or selected.
    if (selectEntityIds(L"_X", L"AEC_SPACE", spaces) != RTNORM) return defaulted;
    for (const AcDbObjectId& spaceId : spaces) {
        AcDbObjectId setId;
        CString name;
        {
            AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForRead);
            // Spaces without the property set "Spaces" are left out. The name is kept for the
            // message, because the space is closed again before its set is opened.
            if (space.openStatus() != Acad::eOk || !findPropertySet(space.object(), L"Spaces", setId)) continue;
            name = space->name();
        }
        AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
        Adesk::Int32 id = 0;
        if (set.openStatus() != Acad::eOk || set->propertyNameToId(L"COSTCENTER", id) != Acad::eOk) continue;
        _variant_t value;
        // A value counts as undefined when the set holds none of its own or it cannot be read; an
        // own value that can be read stays, even an empty one.
        if (set->hasOwnValue(id) && set->getValue(id, value) == Acad::eOk) continue;
        acutPrintf(L"\nCostCenter value undefined in space: %s, set to default!", name.GetString());
        // The set is opened for reading and upgraded only when a value has to be written. The
        // space enters the returned list only after the value is stored.
        if (set->upgradeOpen() != Acad::eOk || set->setValue(id, defaultValue) != Acad::eOk) continue;
        defaulted.append(spaceId);
    }
    return defaulted;
}

}  // namespace

void roomTableCommand() {
    ZUB_CExlProtokoll protocol(0);
    protocol.setExcelUebersichtsskizze(1);
    protocol.setExcelNachvollziehbareBerechnung(0);
    protocol.setExcelOptionsACA(true, true, true, L"ROOM_NR", L"Spaces", L"ROOM_NR");
    AcDbObjectIdArray rooms;
    // Without any room the command ends here, before the evaluation kind is changed and the
    // furniture lists are cleared.
    if (selectEntityIds(L"_X", L"ARCH_SPACE,AEC_SPACE", rooms) != RTNORM || rooms.isEmpty()) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    QuorvelSpacePrefs::setIntMember(QuorvelSpacePrefs::kEvaluationKind, 0, db);
    // The furniture functions share lists that outlast a single call: they are cleared first,
    // filled by the collecting call and read back as block ids. Without the clearing, blocks of an
    // earlier run could get into the table.
    clearFurnitureBlockLists();
    CStringList furnitureTypes;
    CStringArray attributeTags;
    collectFurnitureBlocks(furnitureTypes, attributeTags, AcDbObjectId(), nullptr);
    AcDbObjectIdArray blocks;
    getFurnitureBlockIds(blocks);
    // The collected blocks and rooms are handed over first; printing comes last and works on what
    // the protocol object then holds.
    protocol.startProtokollierung(blocks, rooms, true);
    protocol.printToExcel(nullptr);
}

void costCentreTableCommand() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    AcDbObjectId stylesId;
    if (aecProvideTableStyles(db, stylesId) != Acad::eOk) {
        AfxMessageBox(L"Table-style dictionary could not be opened!");
        return;
    }
    AcDbObjectId styleId;
    if (aecFindStyle(db, kAecTableStyles, kCostCenterTable, styleId) != Acad::eOk) {
        // The style is imported from the template drawing only when this drawing lacks it; an
        // existing style of that name is used as it is.
        CString templatePath;
        getTemplateDrawingPath(templatePath);
        importTemplateDefinitions(db, templatePath, false, false, false, true);
        // The import has told why the style is still missing.
        if (aecFindStyle(db, kAecTableStyles, kCostCenterTable, styleId) != Acad::eOk) return;
    }
    _variant_t defaultValue;
    // Ends without a message when the drawing has no definition "Spaces", or the definition has no
    // property "COSTCENTER".
    if (!costCentreDefault(db, defaultValue)) return;
    const AcDbObjectIdArray defaulted = defaultUndefinedCostCentres(defaultValue);
    const AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    // The file name must contain a dot, as in "plan.dwg". The check comes after the cost centres
    // are filled in, so these stay even when no table is made.
    if (document == nullptr || CString(document->fileName()).Find(L'.') < 0) {
        AfxMessageBox(L"The name of the drawing could not be identified!");
        return;
    }
    // The strings answer the prompts of the command in their order, so adding or dropping one
    // shifts all that follow. The underscore makes the keywords independent of the host's
    // language, the empty string is an Enter that ends the selection after "_ALL", and the 0
    // closes the argument list.
    if (acedCommand(RTSTR, L"-AecTableAdd", RTSTR, kCostCenterTable, RTSTR, L"*", RTSTR, L"_N", RTSTR, L"_N", RTSTR,
                    L"_Y", RTSTR, L"_Y", RTSTR, L"_ALL", RTSTR, L"", 0) != RTNORM) {
        AfxMessageBox(L"Table could not be created!");
        return;
    }
    for (const AcDbObjectId& id : defaulted) {
        AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForWrite);
        // A translation by zero leaves the space where it is but passes it through a change while
        // open for writing. The cost centre itself was stored in the property set, which is a
        // separate object.
        if (space.openStatus() == Acad::eOk) space->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, 0.0)));
    }
}
