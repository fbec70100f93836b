/*
 * Starts the program: the framework calls InitInstance on the one global application object, which
 * runs the dialog until it closes.
 */
#include "Lingvet.h"

#include "LingvetDlg.h"
#include "afxcmn.h"

CLingvetApp theApp;

BOOL CLingvetApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CLingvetDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;  // the dialog's object goes with this function
    return FALSE;
}
