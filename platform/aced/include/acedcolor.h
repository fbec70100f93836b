// The host's colour palette: the RGB value of an AutoCAD colour index.
#pragma once

#include "adesk.h"

// 0x00BBGGRR (a Windows COLORREF) of index 1 to 255; 0 (by block) and 256 (by layer) give the
// foreground colour white, every other index black.
Adesk::UInt32 acedGetRGB(int colorIndex);

// The colours of the host's windows (a subset of its colour options), each 0x00BBGGRR: the
// model space's background (black unless set), the layouts' background (white) and the command
// line's text and background (black on white).
struct AcColorSettings {
    Adesk::UInt32 dwGfxModelBkColor;
    Adesk::UInt32 dwGfxLayoutBkColor;
    Adesk::UInt32 dwTextForeColor;
    Adesk::UInt32 dwTextBkColor;
};
// The current colours; false without a place to put them.
bool acedGetCurrentColors(AcColorSettings* pColorSettings);
// New current colours (the user's choice in the options); false without settings.
bool acedSetCurrentColors(AcColorSettings* pColorSettings);
