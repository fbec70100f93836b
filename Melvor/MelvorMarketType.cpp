// Least form of the market-type command: it does nothing yet.
#include "MelvorCommands.h"

void marketTypeCommand() {}
