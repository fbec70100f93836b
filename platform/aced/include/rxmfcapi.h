// The host's main window: a headless frame made on first use, titled as the host. Prompts move
// the focus to it when they take an answer (as a user who picks in the drawing does).
#pragma once

#include "CFrameWnd.h"

CMDIFrameWnd* acedGetAcadFrame();
// The frame's handle (made on first use as well).
HWND adsw_acadMainWnd();
// The host's own resource module (the running program), which its dialogs take their resources
// from; never null.
HINSTANCE acedGetAcadResourceInstance();
