// The host's colour palette: the RGB value of an AutoCAD colour index.
#pragma once

#include "adesk.h"

// 0x00BBGGRR (a Windows COLORREF) of index 1 to 255; 0 (by block) and 256 (by layer) give the
// foreground colour white, every other index black.
Adesk::UInt32 acedGetRGB(int colorIndex);
