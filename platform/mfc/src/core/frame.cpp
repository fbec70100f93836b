/*
 * Counts layout requests without arranging anything; docking requests do nothing.
 */
#include "CFrameWnd.h"

void CFrameWnd::RecalcLayout(BOOL) { ++layouts_; }

void CFrameWnd::EnableDocking(DWORD) {}
