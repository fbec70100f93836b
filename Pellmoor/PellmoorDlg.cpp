/*
 * Does the copy inside the paint handler and lets a timer close the window, so painting drives the
 * program to its end.
 */
#include "PellmoorDlg.h"

#include "RegistryCopy.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kCloseAfterMilliseconds = 2000;

}  // namespace

BEGIN_MESSAGE_MAP(CPellmoorDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CPellmoorDlg::CPellmoorDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_hIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr) {}

BOOL CPellmoorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

void CPellmoorDlg::OnPaint() {
    if (IsIconic()) {
        // The paint DC validates the window; without that WM_PAINT would come again at once, and
        // each one copies.
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect rect;
        GetClientRect(&rect);
        // Half of the space left, rounded up: a width of 37 and an icon of 32 give 3.
        const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
    // The window stays unresponsive while the copy runs; only then does the close timer start.
    (void)CopyRegistryTree(m_strKeyPath, m_strKeyPath, true);
    // Setting the same id again replaces the pending timer, so a repaint puts the closing off.
    SetTimer(kCloseTimer, kCloseAfterMilliseconds, CloseTimerProc);
}

HCURSOR CPellmoorDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CALLBACK CloseTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    if (CWnd* window = CWnd::FromHandle(hWnd)) window->DestroyWindow();
}
