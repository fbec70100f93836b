// The host's dockable control bar: a child window of the main frame with a title, docked on one
// of the sides it allows. The derived bar makes its controls in CreateControlBar; a size change of
// the bar tells it SizeChanged with its client rectangle; the close button asks OnClosing and then
// destroys the bar. Scripts address a shown bar as `@dialog dock "<title>"`.
#pragma once

#include "CFrameWnd.h"

#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L

#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E

class CAdUiDockControlBar : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    // Creates the bar as a child of the parent (the main frame) with the title; the bar's own
    // controls are made by CreateControlBar, and when that fails the bar goes and FALSE returns.
    virtual BOOL Create(CWnd* pParent, LPCWSTR lpszTitle, UINT nID = 0,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT,
                        const RECT& rect = RECT{0, 0, 200, 200});
    // The sides (CBRS_ALIGN_*) the bar may dock on.
    void EnableDocking(DWORD dwDockStyle) { docking_ = dwDockStyle & CBRS_ALIGN_ANY; }
    DWORD dockingSides() const { return docking_; }
    // Shows the bar docked where it was docked last; the first time on the side given
    // (AFX_IDW_DOCKBAR_*), when the bar may dock there.
    void RestoreControlBar(UINT nDockBarID = AFX_IDW_DOCKBAR_LEFT);
    // The side the bar is docked on (AFX_IDW_DOCKBAR_*); 0 while floating or not yet docked.
    UINT dockedSide() const { return docked_; }
    // The shown bar of the main frame with that title; null when there is none.
    static CAdUiDockControlBar* findShown(const wchar_t* title);

protected:
    virtual BOOL CreateControlBar(void* lpCreateStruct);
    // The bar's client rectangle after a size change.
    virtual void SizeChanged(CRect* lpRect, BOOL bFloating, int flags);
    // The user closes the bar; false keeps it.
    virtual bool OnClosing();

    void OnSize(UINT nType, int cx, int cy);
    void OnSysCommand(UINT nID, LPARAM lParam);

private:
    DWORD docking_ = 0;
    UINT docked_ = 0;
};
