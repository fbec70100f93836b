// Icons of windows and the system's icon sizes, headless.
//
// Icons are not drawn here (an icon handle only names its resource, see CImageList.h), so
// DrawIcon draws nothing. Windows are not minimised by a user here: a window counts as minimised
// while its style holds WS_MINIMIZE.
#pragma once

#include "wintypes.h"

#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXSMICON 49
#define SM_CYSMICON 50

#define ICON_SMALL 0
#define ICON_BIG 1

// Icons are 32 x 32 pixels, small icons 16 x 16; 0 for every other index.
int GetSystemMetrics(int nIndex);

BOOL IsIconic(HWND hWnd);

// TRUE for an icon handle (LoadIcon) and a device context, FALSE otherwise; draws nothing.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
