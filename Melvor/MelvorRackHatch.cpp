// Least form of the rack hatching commands: they do nothing yet.
#include "MelvorCommands.h"

void hatchRackCommand() {}
void explodeRackGroupCommand() {}
