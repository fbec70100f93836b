// Least form of the plot-script command: it does nothing yet.
#include "MelvorCommands.h"

void makePlotCommand() {}
