// Least form of the display-configuration clean-up: nothing is repaired yet.
#include "MelvorDisplayConfig.h"

void cleanupDisplayConfigurations() {}
