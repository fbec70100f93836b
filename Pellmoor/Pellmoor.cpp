/*
 * The window does its work while it is painted, so the key path is set before DoModal, and the
 * program ends once that call returns.
 */
#include "Pellmoor.h"

#include "PellmoorDlg.h"
#include "afxcmn.h"

CPellmoorApp theApp;

BOOL CPellmoorApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    CPellmoorDlg dlg;
    m_pMainWnd = &dlg;
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    dlg.m_strKeyPath = commandLine.m_strFileName;
    dlg.DoModal();
    m_pMainWnd = nullptr;  // the window's object goes with this function
    return FALSE;
}
