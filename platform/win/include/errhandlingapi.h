// The calling thread's last-error code.
#pragma once

#include "wintypes.h"
#include "winerror.h"

DWORD GetLastError();
void SetLastError(DWORD code);
