// The Windows API as far as the system calls it.
#pragma once

#include "wintypes.h"
#include "winerror.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "winreg.h"
#include "fileapi.h"
#include "winbase.h"
#include "wincrt.h"
#include "winuser.h"
#include "winresource.h"
#include "winkeys.h"
#include "wintimers.h"
#include "winhelp.h"
