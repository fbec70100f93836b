// The module state of DorvanUI.arx that its parts share.
#pragma once

#include "wintypes.h"

// DorvanUI's own module handle, set when the module is mapped.
HINSTANCE DorvanUIInstance();

// The folder of DorvanUI's module file in Windows form, without trailing backslash; empty when
// it cannot be determined. Found once and then kept; an empty result is asked again next time.
const wchar_t* GetModuleFolder();
