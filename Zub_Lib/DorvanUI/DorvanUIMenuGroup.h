// The product's menu group, loaded into the host through its automation objects.
#pragma once

#include "CString.h"

// Loads the customisation file as a menu group unless the host has a group of the upper-cased
// menu name already (compared as the host reports names); puts the new group's pop-up menus at
// the end of the menu bar and shows its toolbars (for "Holdrak_BD" only its two tool-set
// toolbars, hiding the others). True when the group was there or has been loaded and set up;
// false for a name of more than 80 characters or a failing automation call (nothing done before
// is undone).
bool LoadProductMenuGroup(const CString& menuName, const CString& menuPath);
