// Least form of the rack grouping commands: they do nothing yet.
#include "MelvorCommands.h"

void groupRacksCommand() {}
void groupRacksTextCommand() {}
