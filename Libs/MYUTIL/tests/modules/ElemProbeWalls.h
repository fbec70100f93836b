// The probe's commands for wall lines with their 3D faces, registered in the probe's group.
#pragma once
#include "adsdef.h"

void registerWallCommands(const ACHAR* group);
