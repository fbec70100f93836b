// The set-up program's window: a picture, while the machine's settings are copied to the user.
//
// Every paint copies the subtree m_strKeyPath from HKEY_LOCAL_MACHINE to HKEY_CURRENT_USER
// (RegistryCopy.h) and then (re)starts timer 1 of 2000 ms, whose procedure destroys the window:
// so the window closes 2000 ms after its last paint, and with it the program. Nothing is shown
// or reported to the user.
#pragma once

#include "afxwin.h"
#include "resource.h"

class CPellmoorDlg : public CDialog {
public:
    explicit CPellmoorDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_PELLMOOR_DIALOG };

    HICON m_hIcon;
    CString m_strKeyPath;  // the key path from the command line

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()
};

// The close timer's procedure: destroys the window when it is one of the framework's.
void CALLBACK CloseTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);
