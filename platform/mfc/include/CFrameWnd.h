// Frame windows: the host's main window is one. Headless it holds its title and receives the
// messages sent or posted to it; docking and layout are recorded calls.
#pragma once

#include "CWnd.h"

class CFrameWnd : public CWnd {
public:
    void RecalcLayout(BOOL bNotify = TRUE);
    void EnableDocking(DWORD dwDockStyle);
    int layoutCount() const { return layouts_; }

private:
    int layouts_ = 0;
};

class CMDIFrameWnd : public CFrameWnd {};
