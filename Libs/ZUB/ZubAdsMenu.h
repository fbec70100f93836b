// The product's option menus on the host's screen menu.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Calls the host's interpreted function "optionmenue" with the name as its only argument, then
// has the host show the screen-menu section "S=<name>". RTNORM.
DORVAN18_EXPORT int opt_menue(const ACHAR* name);
// Returns 0.
DORVAN18_EXPORT int ads_abort();
