// The plot-script command. This version cannot write plot scripts: the command says so.
#include "MelvorCommands.h"
#include "acedprint.h"

void makePlotCommand() { acutPrintf(L"\nThe plot script is not available in this version.\n"); }
