// Least form of the multi-block insertion command: it does nothing yet.
#include "MelvorCommands.h"

void multiBlockCommand() {}
