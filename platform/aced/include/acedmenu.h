// Menu requests to the host: acedMenuCmd.
//
// Headless there is no screen menu to switch; the platform keeps every request it was given, in
// order, so that a test (or the host's log) can see what a module asked the menus to show.
#pragma once

#include <string>
#include <vector>

#include "adscodes.h"
#include "adsdef.h"

// Asks the menus to show a section, as "S=NAME" (screen menu), "P1=NAME" (a pull-down menu) or
// several of them separated by "$". RTNORM, or RTERROR for a null or empty text.
int acedMenuCmd(const ACHAR* str);

namespace aced::menu {

// The texts handed to acedMenuCmd since the last clear, in order.
const std::vector<std::wstring>& requests();
void clearRequests();

}  // namespace aced::menu
