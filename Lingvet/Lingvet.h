// The translation text converter: a program with one dialog (LingvetDlg.h).
#pragma once

#include "afxwin.h"

class CLingvetApp : public CWinApp {
public:
    // Runs the dialog as the main window; FALSE, so that the program ends with it.
    BOOL InitInstance() override;
};
