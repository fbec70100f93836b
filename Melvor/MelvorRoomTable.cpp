// The room and cost-centre table commands.
#include "MelvorCommands.h"

#include "acedprint.h"

// The room table and the cost-centre table are not part of this version yet: the commands say so.
void roomTableCommand() { acutPrintf(L"\nThe room table is not available in this version.\n"); }
void costCentreTableCommand() { acutPrintf(L"\nThe cost-centre table is not available in this version.\n"); }
