// Least form of the furniture evaluation commands: they do nothing yet.
#include "MelvorCommands.h"

void blockColourCommand() {}
void exportFurnitureCommand() {}
void evaluateSelectionCommand() {}
void evaluateSingleCommand() {}
void countParkingCommand() {}
