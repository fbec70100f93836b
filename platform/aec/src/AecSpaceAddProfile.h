// The settings of the space command in the user's profile of the host (HKEY_CURRENT_USER):
// "Software\Autodesk\AutoCAD\R18.0" names the current product in "CurVer"; the product's
// "Profiles" key names the current profile in its default value; that profile's
// "Dialogs\AecArchX60-SpaceAdd" holds the command's settings, among them "SpaceTagName".
#pragma once

#include <string>

namespace aecprofile {

// Makes what is missing: "CurVer" = the product of acrxProductKey ("ACAD-8001:409"), the
// current profile "<<Unnamed Profile>>" and the settings key with "Associative" 1, "CreateType"
// 3, "GeometryType" 0, "AllowOverlapping" 0 and "SpaceTagName" "". Values that exist are kept.
// False when the registry refuses.
bool provideSpaceAddSettings();
// "SpaceTagName" of the current profile; empty when there is none.
std::wstring spaceTagName();
// Writes "SpaceTagName" (the settings key is made when missing); false when it cannot.
bool setSpaceTagName(const std::wstring& name);

}  // namespace aecprofile
