// The host command that adds a schedule table:
//   -AecTableAdd
//     "\nTable style: " (the whole line): a style the drawing lacks prints "\nNo table style
//     named "NAME"." and the command fails.
//     "\nLayer filter <*>: " (a wildcard pattern of layer names),
//     "\nAdd new objects automatically [Yes/No] <No>: ",
//     "\nScan external references [Yes/No] <No>: ",
//     "\nScan block references [Yes/No] <Yes>: ",
//     "\nUpdate automatically [Yes/No] <Yes>: " (answers may carry the "_" of global keywords),
//     then "\nSelect objects [ALL] <done>: " until Enter: ALL lists every model-space object on a
//     layer the filter matches that carries a property set.
// The table is placed at the origin of the world and counts the listed objects as its rows.
#include <stdexcept>
#include <cstdlib>
#include <string>

#include "AcDbBlockTable.h"
#include "AcDbObjectPointer.h"
#include "AecCommandDrawing.h"
#include "AecHostCommands.h"
#include "AecPropertySets.h"
#include "accmd.h"
#include "acedads.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "win/text.h"

namespace {

[[noreturn]] void fail(const std::wstring& message) {
    acutPrintf(L"\n%s", message.c_str());
    throw std::runtime_error(win::toUtf8(message));
}

// The answer at the prompt (Enter: empty); false when the command is cancelled.
bool answer(const ACHAR* prompt, std::wstring& value, bool wholeLine = false) {
    ACHAR buffer[ACED_MAX_INPUT] = {};
    if (acedGetString(wholeLine ? 1 : 0, prompt, buffer, ACED_MAX_INPUT) != RTNORM) return false;
    value = buffer;
    if (!value.empty() && value.front() == L'_') value.erase(0, 1);
    return true;
}

// A yes/no answer; false when the command is cancelled.
bool yesNo(const ACHAR* prompt, bool byDefault, bool& value) {
    std::wstring text;
    if (!answer(prompt, text)) return false;
    if (text.empty()) value = byDefault;
    else if (win::equalNoCase(text.c_str(), L"Y") || win::equalNoCase(text.c_str(), L"Yes")) value = true;
    else if (win::equalNoCase(text.c_str(), L"N") || win::equalNoCase(text.c_str(), L"No")) value = false;
    else fail(L"Answer Yes or No.");
    return true;
}

// The model-space objects on layers matching the filter that carry a property set.
Adesk::Int32 listedObjects(AcDbDatabase* db, const std::wstring& layerFilter) {
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
    AcDbBlockTableRecord* model = nullptr;
    const Acad::ErrorStatus es = table->getAt(L"*Model_Space", model, AcDb::kForRead);
    table->close();
    if (es != Acad::eOk) return 0;
    Adesk::Int32 rows = 0;
    for (const AcDbObjectId& id : model->entityIds()) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk || aecPropertySetsOf(entity.object()).empty()) continue;
        ACHAR* layer = entity->layer();
        if (layer != nullptr && acutWcMatch(layer, layerFilter.c_str()) == RTNORM) ++rows;
        std::free(layer);
    }
    model->close();
    return rows;
}

void tableAdd() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring styleName;
    if (!answer(L"\nTable style: ", styleName, true)) return;
    AcDbObjectId styleId;
    if (aecFindStyle(db, kAecTableStyles, styleName.c_str(), styleId) != Acad::eOk)
        fail(L"No table style named \"" + styleName + L"\".");
    std::wstring layerFilter;
    if (!answer(L"\nLayer filter <*>: ", layerFilter)) return;
    if (layerFilter.empty()) layerFilter = L"*";
    bool addNew = false, scanXrefs = false, scanBlocks = true, update = true;
    if (!yesNo(L"\nAdd new objects automatically [Yes/No] <No>: ", false, addNew) ||
        !yesNo(L"\nScan external references [Yes/No] <No>: ", false, scanXrefs) ||
        !yesNo(L"\nScan block references [Yes/No] <Yes>: ", true, scanBlocks) ||
        !yesNo(L"\nUpdate automatically [Yes/No] <Yes>: ", true, update))
        return;
    Adesk::Int32 rows = 0;
    for (;;) {
        std::wstring choice;
        if (!answer(L"\nSelect objects [ALL] <done>: ", choice)) return;
        if (choice.empty()) break;
        if (!win::equalNoCase(choice.c_str(), L"ALL")) fail(L"Only ALL selects the objects of a table.");
        rows = listedObjects(db, layerFilter);
    }
    auto* table = new AecDbScheduleTable();
    table->setStyle(styleId);
    table->setRows(rows);
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecPostToDatabase(table, db, id); es != Acad::eOk)
        fail(L"The table could not be added (status " + std::to_wstring(es) + L").");
    acutPrintf(L"\nTable of %d object(s) added.", static_cast<int>(rows));
}

}  // namespace

bool aecRegisterTableCommands(AcEdCommandStack* stack, const ACHAR* group) {
    if (stack == nullptr) return false;
    const int rc = stack->addCommand(group, L"-AecTableAdd", L"-AecTableAdd", ACRX_CMD_MODAL, tableAdd);
    return rc == kAcEdCmdOk || rc == kAcEdCmdDuplicateKey;
}
