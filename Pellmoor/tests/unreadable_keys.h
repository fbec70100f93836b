// Keys that cannot be opened, for tests of a copy that meets them: while a name is set, every
// RegOpenKeyExW of a path that ends with it fails with ERROR_ACCESS_DENIED, as for a key whose
// rights the user lacks. The test program's own RegOpenKeyExW stands in front of the registry's.
#pragma once

#include <string>

void setUnreadableKey(std::wstring name);  // empty: every key opens as usual
