// Icons of windows and the system's icon sizes (winicons.h).
#include "winicons.h"

#include "CImageList.h"
#include "core/window_tree.h"
#include "gdi_objects.h"

// Any index not listed gives 0, so a caller that needs another metric must first add a case here.
int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

BOOL IsIconic(HWND hWnd) {
    const afx::core::Window* w = afx::core::find(hWnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Nothing is painted: the result only tells whether there is a device context and whether the icon
// has a non-zero id.
BOOL DrawIcon(HDC hDC, int, int, HICON hIcon) { return hDC && IconResourceId(hIcon) != 0 ? TRUE : FALSE; }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
