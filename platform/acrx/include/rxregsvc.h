// The host's own registry key.
#pragma once

#include "adesk.h"

// The key of the running host below HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, naming its release
// and product: "Software\Autodesk\AutoCAD\R18.0\ACAD-8001:409". The text lives as long as the
// process.
const ACHAR* acrxProductKey();
