// Least form of the export and area-table commands: they do nothing yet.
#include "MelvorCommands.h"

void exportTfeCommand() {}
void partialAreaTableCommand() {}
