/*
 * Hands a fixed table of command names, numbers, handlers and flags to the AEC framework, one
 * addCommand call per row, from the first row to the last. The handlers are free functions
 * declared in the two command headers, so a new command needs a declaration there and a row in the
 * table. No handler runs here; the framework receives their addresses.
 */
#include "MelvorCmd.h"

#include <array>

#include "MelvorCommands.h"
#include "MelvorConvertSpaces.h"

namespace {

// One row of the table. Rows are filled by position, so a field moved or inserted here changes
// what each row means. The table's length is written out: a 38th row does not compile until it is
// raised, and a length above the number of rows leaves null names and handlers that would be
// registered too.
struct Command {
    const wchar_t* globalName;
    int number;
    AcRxFunctionPtr handler;
    Adesk::Int32 flags;  // 2: takes the selection made before the command started; 0: plain
};

// In the order of registration; the numbers are the commands' identities, not ascending.
const std::array<Command, 37> kCommands = {{
    {L"ARCH_CR_TFE", 1, exportTfeCommand, 0},
    {L"ARCH_CR_SUBSP", 2, createSubspaceCommand, 0},
    {L"ARCH_COL_INDEX", 3, listAreaOutlineCommand, 0},
    {L"ARCH_ASSG_SP", 5, assignAreaCommand, 0},
    {L"ARCH_START_TREE", 6, startTreeCommand, 0},
    {L"ARCH_END_TREE", 7, endTreeCommand, 0},
    {L"ARCH_PA_SPLIT", 9, splitPartialAreaCommand, 0},
    {L"ARCH_PA_MOD_BORDER", 103, modifyBorderCommand, 0},
    {L"ARCH_PA_DEL_BORDER", 104, deleteBorderCommand, 0},
    {L"ARCH_PA_DO_TABLE", 123, partialAreaTableCommand, 0},
    {L"ARCH_MULTIBLOCK", 137, multiBlockCommand, 0},
    {L"ARCH_BLOCKCOL", 138, blockColourCommand, 0},
    {L"ARCH_EXPFURN", 141, exportFurnitureCommand, 0},
    {L"ARCH_MAKEPLOT", 142, makePlotCommand, 0},
    {L"ARCH_EVAL_SEL", 143, evaluateSelectionCommand, 2},
    {L"ARCH_EVAL_SINGLE", 144, evaluateSingleCommand, 0},
    {L"ARCH_COUNT_PARK", 145, countParkingCommand, 0},
    {L"ARCH_MARKET_TYPE", 79, marketTypeCommand, 0},
    {L"ARCH_HATCH_RACK", 80, hatchRackCommand, 0},
    {L"ARCH_GROUP_RACKS", 81, groupRacksCommand, 0},
    {L"ARCH_GROUP_RACKS_TEXT", 82, groupRacksTextCommand, 0},
    {L"ARCH_EXPLODE_GROUP", 83, explodeRackGroupCommand, 0},
    {L"ARCH_XREF_MGR", 89, xrefManagerCommand, 0},
    {L"ARCH_XREF_CFG", 90, xrefConfigCommand, 0},
    {L"ARCH_XREF_LAYER", 91, xrefLayerCommand, 0},
    {L"ARCH_CLEANUP_DISPLAY", 92, cleanupDisplayCommand, 0},
    {L"KAV_RIN_ACA", 93, createSpacesCommand, 0},
    {L"KAV_RIN_TABLE", 94, roomTableCommand, 0},
    {L"ARCH_CONV_SPACES", 95, convertSpacesCommand, 0},
    {L"ARCH_MODIFY_SPACE", 96, modifySpaceCommand, 2},
    {L"ARCH_SPACE_MAKEASSO", 97, makeSpacesAssociativeCommand, 0},
    {L"ARCH_TABLE_CS", 98, costCentreTableCommand, 0},
    {L"ARCH_PA_GROUPS", 10, areaGroupsCommand, 0},
    {L"ARCH_PA_AREA_HATCH", 11, areaHatchCommand, 0},
    {L"ARCH_PA_BORDER_VIS", 12, borderVisibilityCommand, 0},
    {L"ARCH_PA_ANNOTATION", 13, annotationCommand, 0},
    {L"ARCH_PA_DISP_MODE", 14, displayModeCommand, 0},
}};

}  // namespace

MelvorCmd::~MelvorCmd() = default;

Acad::ErrorStatus MelvorCmd::registerCommands() {
    Acad::ErrorStatus result = Acad::eOk;
    // The loop has no early exit, so a refused row does not keep the later commands from being
    // registered.
    for (const Command& c : kCommands) result = addCommand(c.globalName, c.number, c.handler, c.flags);
    return result;
}
