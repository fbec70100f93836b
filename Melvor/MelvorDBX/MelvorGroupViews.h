// The display views that can show area groups and a group's own visibility of display components
// in them, as the spaces application calls them through this module.
#pragma once

#include "MelvorDisplay.h"
