// The export and area-table commands. This version offers neither the export of the drawing for
// other programs nor the furniture table with its dialog: both commands say so.
#include "MelvorCommands.h"
#include "acedprint.h"

void exportTfeCommand() { acutPrintf(L"\nThe export of the drawing is not available in this version.\n"); }
void partialAreaTableCommand() { acutPrintf(L"\nThe furniture table is not available in this version.\n"); }
