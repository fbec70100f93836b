// The per-user set-up program: started with the product's settings key as its only argument, it
// copies that key's machine-wide settings to the user (PellmoorDlg.h) and ends.
#pragma once

#include "afxwin.h"

class CPellmoorApp : public CWinApp {
public:
    // Runs the window with the key path of the command line (its first parameter that does not
    // begin with "/" or "-"); FALSE, so that the program ends with the window.
    BOOL InitInstance() override;
};
