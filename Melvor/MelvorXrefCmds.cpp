// Least form of the drawing-manager commands: they do nothing yet.
#include "MelvorCommands.h"

void xrefManagerCommand() {}
void xrefConfigCommand() {}
void xrefLayerCommand() {}
void cleanupDisplayCommand() {}
