// Least form of the area tree commands: they do nothing yet.
#include "MelvorCommands.h"

void startTreeCommand() {}
void endTreeCommand() {}
void areaGroupsCommand() {}
void areaHatchCommand() {}
void borderVisibilityCommand() {}
void annotationCommand() {}
void displayModeCommand() {}
