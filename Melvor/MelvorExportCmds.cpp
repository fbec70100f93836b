// The export and area-table commands: the furniture table of the area group selected in the area
// tree. This version does not offer the export of the drawing for other programs: that command
// says so.
#include "MelvorApp.h"
#include "MelvorAreaTreeNodes.h"
#include "MelvorCommands.h"
#include "MelvorFurnitureTable.h"
#include "acedprint.h"
#include "afxmsgbox.h"

void exportTfeCommand() { acutPrintf(L"\nThe export of the drawing is not available in this version.\n"); }

void partialAreaTableCommand() {
    AcDbObjectId group;
    if (!getSelectedTreeObject(group)) {
        AfxMessageBox(melvorText(124), MB_OK);
        return;
    }
    buildAreaTable(group, false, false, nullptr);
}
