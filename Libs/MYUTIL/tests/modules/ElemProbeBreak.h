// The probe's command for the wall break, registered in the probe's group.
#pragma once
#include "adsdef.h"

void registerBreakCommands(const ACHAR* group);
