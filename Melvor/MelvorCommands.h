// The command handlers of Melvor, each run by the host when its command starts.
#pragma once

// Partial-area editing.
void createSubspaceCommand();     // ARCH_CR_SUBSP
void listAreaOutlineCommand();    // ARCH_COL_INDEX
void assignAreaCommand();         // ARCH_ASSG_SP
void splitPartialAreaCommand();   // ARCH_PA_SPLIT
void modifyBorderCommand();       // ARCH_PA_MOD_BORDER
void deleteBorderCommand();       // ARCH_PA_DEL_BORDER
// Export and area tables.
void exportTfeCommand();          // ARCH_CR_TFE
void partialAreaTableCommand();   // ARCH_PA_DO_TABLE
// The area tree.
void startTreeCommand();          // ARCH_START_TREE
void endTreeCommand();            // ARCH_END_TREE
void areaGroupsCommand();         // ARCH_PA_GROUPS
void areaHatchCommand();          // ARCH_PA_AREA_HATCH
void borderVisibilityCommand();   // ARCH_PA_BORDER_VIS
void annotationCommand();         // ARCH_PA_ANNOTATION
void displayModeCommand();        // ARCH_PA_DISP_MODE
// Retail edition.
void multiBlockCommand();         // ARCH_MULTIBLOCK
void blockColourCommand();        // ARCH_BLOCKCOL
void exportFurnitureCommand();    // ARCH_EXPFURN
void evaluateSelectionCommand();  // ARCH_EVAL_SEL
void evaluateSingleCommand();     // ARCH_EVAL_SINGLE
void countParkingCommand();       // ARCH_COUNT_PARK
void makePlotCommand();           // ARCH_MAKEPLOT
void hatchRackCommand();          // ARCH_HATCH_RACK
void explodeRackGroupCommand();   // ARCH_EXPLODE_GROUP
void groupRacksCommand();         // ARCH_GROUP_RACKS
void groupRacksTextCommand();     // ARCH_GROUP_RACKS_TEXT
void marketTypeCommand();         // ARCH_MARKET_TYPE
void xrefManagerCommand();        // ARCH_XREF_MGR
void xrefConfigCommand();         // ARCH_XREF_CFG
void xrefLayerCommand();          // ARCH_XREF_LAYER
void cleanupDisplayCommand();     // ARCH_CLEANUP_DISPLAY
void createSpacesCommand();       // KAV_RIN_ACA
void modifySpaceCommand();        // ARCH_MODIFY_SPACE
void makeSpacesAssociativeCommand();  // ARCH_SPACE_MAKEASSO
void roomTableCommand();          // KAV_RIN_TABLE
void costCentreTableCommand();    // ARCH_TABLE_CS
