// The probe's command for the room outlines traced from wall lines, registered in the probe's
// group.
#pragma once
#include "adsdef.h"

void registerRoomLibCommands(const ACHAR* group);
