// Least form of the retail space commands: they do nothing yet.
#include "MelvorCommands.h"

void createSpacesCommand() {}
void modifySpaceCommand() {}
void makeSpacesAssociativeCommand() {}
