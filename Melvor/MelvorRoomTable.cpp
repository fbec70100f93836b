// Least form of the room and cost-centre table commands: they do nothing yet.
#include "MelvorCommands.h"

void roomTableCommand() {}
void costCentreTableCommand() {}
